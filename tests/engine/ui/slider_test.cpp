// Sliders dragged by a finger and set from code.
#include <vector>

#include "ui_test_world.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace Korvane::Test {
namespace {

class SliderUse : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    world.AddSystem(&input);
    world.CreateObject("EventSystem")->AddComponent<EventSystem>();
    slider = UiKit::CreateSlider(Root(), "Volume", 0.f, 1.f, 0.5f);
    // 640 x 120 at the centre of the 1080-wide reference screen: x 220..860; the value runs over the
    // handle centre's travel, 34 units in from each end.
    UiKit::RectOf(*slider)->Place(Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(640, 120));
    slider->OnValueChanged.Add([this](float v) { changes.push_back(v); });
  }
  void TearDown() override {
    world.RemoveSystem(&input);
    UiTest::TearDown();
  }
  static float XAt(float t) { return 220 + 34 + t * (640 - 68); }

  InputSystem input;
  Slider* slider = nullptr;
  std::vector<float> changes;
};

TEST_F(SliderUse, DragFollowsTheFingerAndRaisesEachChange) {
  input.InjectBegan(0, Vector2(XAt(0.2f), 960));
  Frames(1);
  EXPECT_NEAR(slider->Value(), 0.2f, 1e-4f);
  input.InjectMoved(0, Vector2(XAt(0.75f), 960));
  Frames(1);
  EXPECT_NEAR(slider->Value(), 0.75f, 1e-4f);
  // Straying off the slider keeps the drag; past the end clamps.
  input.InjectMoved(0, Vector2(2000, 1400));
  Frames(1);
  EXPECT_EQ(slider->Value(), 1.f);
  input.InjectEnded(0, Vector2(2000, 1400));
  Frames(1);
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_NEAR(changes[0], 0.2f, 1e-4f);
  EXPECT_NEAR(changes[1], 0.75f, 1e-4f);
  EXPECT_EQ(changes[2], 1.f);
  // The handle follows the value.
  RectTransform* handle = UiKit::RectOf(*slider)->Object().Find("Fill Area/Handle")->GetComponent<RectTransform>();
  EXPECT_NEAR(handle->ScreenPosition().x, XAt(1.f), 0.01f);
}

TEST_F(SliderUse, SettingFromCodeRaisesOnlyWhenTheValueChanges) {
  slider->SetValue(0.3f);
  slider->SetValue(0.3f);
  slider->SetValue(7.f);  // clamped to the range
  slider->SetValueWithoutNotify(0.1f);
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0], 0.3f);
  EXPECT_EQ(changes[1], 1.f);
  EXPECT_EQ(slider->Value(), 0.1f);
  RectTransform* fill = UiKit::RectOf(*slider)->Object().Find("Fill Area/Fill")->GetComponent<RectTransform>();
  EXPECT_NEAR(fill->AnchorMax().x, 0.1f, 1e-6f);
}

TEST_F(SliderUse, RangeAndWholeNumbers) {
  slider->SetRange(10.f, 0.f);  // given the wrong way round
  EXPECT_EQ(slider->MinValue(), 0.f);
  EXPECT_EQ(slider->MaxValue(), 10.f);
  slider->SetWholeNumbers(true);
  slider->SetValue(3.6f);
  EXPECT_EQ(slider->Value(), 4.f);
  EXPECT_NEAR(slider->NormalizedValue(), 0.4f, 1e-6f);
  input.InjectBegan(0, Vector2(XAt(0.71f), 960));
  Frames(1);
  EXPECT_EQ(slider->Value(), 7.f);
}

TEST_F(SliderUse, NonInteractableSliderIgnoresTheFinger) {
  slider->SetInteractable(false);
  input.InjectBegan(0, Vector2(XAt(0.9f), 960));
  Frames(1);
  input.InjectMoved(0, Vector2(XAt(0.1f), 960));
  Frames(1);
  EXPECT_EQ(slider->Value(), 0.5f);
  EXPECT_TRUE(changes.empty());
}

}  // namespace
}  // namespace Korvane::Test

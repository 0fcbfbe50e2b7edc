// Buttons worked by injected touches through the input stream, as a finger would.
#include "ui_raster.h"
#include "ui_test_world.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiRenderer.h"

namespace Korvane::Test {
namespace {

// Sends touches through an InputSystem registered with the world, so they reach the button by way
// of the EventSystem, and counts the clicks that come out. Touches are injected between frames and
// take effect when the next frame runs, which is why each injection is followed by Frames. The
// input system is a member of the fixture and must be removed from the world before the base class
// tears down. Later tests reuse the setup for cancelled touches, several fingers, changing
// listeners and the drawn looks.
class ButtonTouch : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    world.AddSystem(&input);
    world.CreateObject("EventSystem")->AddComponent<EventSystem>();
    button = UiKit::CreateButton(Root(), "Play", "PLAY");
    UiKit::RectOf(*button)->Place(Vector2(0.5f, 0), Vector2(0, 200), Vector2(400, 160));  // x 340..740, y 200..360
    button->OnClick.Add([this] { ++clicks; });
  }
  void TearDown() override {
    world.RemoveSystem(&input);
    UiTest::TearDown();
  }
  // Gives each phase a frame of its own, so the press, the move and the release are handled one
  // after another.
  void Tap(const Vector2& down, const Vector2& up) {
    input.InjectBegan(0, down);
    Frames(1);
    input.InjectMoved(0, up);
    Frames(1);
    input.InjectEnded(0, up);
    Frames(1);
  }

  InputSystem input;
  Button* button = nullptr;
  int clicks = 0;
  // The middle of the button: (340 + 740) / 2 = 540 and (200 + 360) / 2 = 280. The outside point
  // lies 240 above its top edge.
  const Vector2 centre{540, 280};
  const Vector2 outside{540, 600};
};

TEST_F(ButtonTouch, TapOnTheButtonClicksOnceAndTheGameStillSeesTheTouch) {
  input.InjectBegan(0, centre);
  Frames(1);
  EXPECT_TRUE(button->IsPressed());
  // Pressing alone does not click; the click comes with the release.
  EXPECT_EQ(clicks, 0);
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(EventSystem::Current()->IsPointerOverInterface(Input::GetTouch(0).fingerId));
  input.InjectEnded(0, centre);
  Frames(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button->IsPressed());
  // A lifted touch is still listed during the frame that handles its end, so game code can see the
  // Ended phase.
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Frames(2);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(EventSystem::Current()->IsPointerOverInterface(0));  // lifted: over nothing
}

// The first two flags choose where the finger goes down and comes up, the other three what happens
// in between or instead of the release, and clicks is the count expected.
struct TapCase {
  const char* name;
  bool startOutside, endOutside, disable, dropReceiver, cancel;
  int clicks;
};

class ButtonTaps : public ButtonTouch, public ::testing::WithParamInterface<TapCase> {};

TEST_P(ButtonTaps, ClickOnlyWhenPressedAndReleasedOverAnInteractableButton) {
  const TapCase& c = GetParam();
  input.InjectBegan(0, c.startOutside ? outside : centre);
  Frames(1);
  // Applied after the press has been handled, so these cases test a button that changes under a
  // finger already holding it.
  if (c.disable) button->SetInteractable(false);
  if (c.dropReceiver) canvas->Receiver()->SetEnabled(false);
  input.InjectMoved(0, c.endOutside ? outside : centre);
  Frames(1);
  // A cancelled touch ends the press as well, but must not count as a release over the button.
  if (c.cancel) input.InjectCancelled(0);
  else input.InjectEnded(0, c.endOutside ? outside : centre);
  Frames(1);
  EXPECT_EQ(clicks, c.clicks);
  EXPECT_FALSE(button->IsPressed());
}

INSTANTIATE_TEST_SUITE_P(Taps, ButtonTaps,
                         ::testing::Values(TapCase{"OnTheButton", false, false, false, false, false, 1},
                                           TapCase{"ReleasedOutside", false, true, false, false, false, 0},
                                           TapCase{"SlidOntoIt", true, false, false, false, false, 0},
                                           TapCase{"MadeNonInteractable", false, false, true, false, false, 0},
                                           TapCase{"ReceiverDisabled", false, false, false, true, false, 0},
                                           TapCase{"Cancelled", false, false, false, false, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ButtonTouch, SlidingOffAndBackOnStillClicks) {
  input.InjectBegan(0, centre);
  Frames(1);
  input.InjectMoved(0, outside);
  Frames(1);
  // Held means that the finger which pressed the button is still down; pressed also needs that
  // finger to be over it. Sliding off drops the second and keeps the first.
  EXPECT_TRUE(button->IsHeld());
  EXPECT_FALSE(button->IsPressed());
  // x becomes 640, away from the first point but still inside the right edge at 740.
  input.InjectMoved(0, centre + Vector2(100, 0));
  Frames(1);
  EXPECT_TRUE(button->IsPressed());
  input.InjectEnded(0, centre + Vector2(100, 0));
  Frames(1);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTouch, ListenersComeAndGoAtRunTime) {
  int second = 0;
  int token = button->OnClick.Add([&] { ++second; });
  Tap(centre, centre);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(second, 1);
  button->OnClick.Remove(token);
  // A listener that removes itself while the click is raised is called this once.
  int once = 0, onceToken = 0;
  // onceToken is captured by reference because Add returns its value after the lambda has been
  // made; by the time of a click it holds the real token.
  onceToken = button->OnClick.Add([&] {
    ++once;
    button->OnClick.Remove(onceToken);
  });
  Tap(centre, centre);
  Tap(centre, centre);
  // Three taps in all. The second listener was removed after the first tap and the self-removing
  // one was added after it, so each of those counts one.
  EXPECT_EQ(clicks, 3);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(once, 1);
}

TEST_F(ButtonTouch, OnlyOneEventSystemHandlesTouches) {
  EventSystem* second = world.CreateObject("SecondEventSystem")->AddComponent<EventSystem>();
  input.InjectBegan(0, centre);
  Frames(1);
  EXPECT_EQ(EventSystem::Current()->TargetOf(0), button);
  // Both systems are enabled here, and if both handled the touch, one tap could click twice.
  EXPECT_EQ(second->TargetOf(0), nullptr);  // idle: the press belongs to the first one alone
  input.InjectEnded(0, centre);
  Frames(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_NE(EventSystem::Current(), second);
  EventSystem::Current()->SetEnabled(false);  // the other one takes over
  EXPECT_EQ(EventSystem::Current(), second);
  Tap(centre, centre);
  EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTouch, TwoFingersDoNotStealEachOthersPress) {
  input.InjectBegan(0, centre);
  Frames(1);
  // Begins away from the button, so this finger has no press of its own to complete there.
  input.InjectBegan(1, outside);
  Frames(1);
  input.InjectEnded(1, centre);  // lifted over the button, but it never pressed it
  Frames(1);
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(button->IsPressed());
  input.InjectEnded(0, centre);
  Frames(1);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTouch, DestroyedWhilePressedIsForgotten) {
  input.InjectBegan(0, centre);
  Frames(1);
  // Takes effect by the end of the next frame, so the release arrives when the button is already
  // gone.
  world.Destroy(&button->Object());
  Frames(1);
  input.InjectEnded(0, centre);
  Frames(1);  // the event system must not call the freed button
  EXPECT_EQ(clicks, 0);
}

// The looks: pressed darkens and shrinks the whole button; disabled greys it out.
TEST_F(ButtonTouch, PressedAndDisabledLooks) {
  // Half the size the layout is given for, so every edge halves, 340..740 becoming 170..370.
  // Touches and pixel reads below use these screen coordinates.
  SetScreen(540, 960);  // button at x 170..370, y 100..180
  // Draws onto a raster with no background colour given, so the alpha checks below can tell the
  // button from empty space.
  auto draw = [&] {
    UiDrawList list;
    UiRenderer::BuildFrame(world, list);
    UiRaster r(540, 960);
    r.Draw(list);
    return r;
  };
  UiRaster normal = draw();
  Color base = normal.Pixel(200, 140);
  EXPECT_NEAR(base.r, UiKit::PRIMARY.r, 0.02f);
  EXPECT_NEAR(base.b, UiKit::PRIMARY.b, 0.02f);
  // About 98 pixels from the middle of a button 100 wide on each side, so even a slight shrink
  // uncovers this pixel.
  EXPECT_GT(normal.Pixel(172, 140).a, 0.9f);  // just inside the left edge

  input.InjectBegan(0, Vector2(270, 140));
  Frames(10);  // the look fades in over a few frames of real time
  EXPECT_FLOAT_EQ(button->PressedAmount(), 1.f);
  UiRaster pressed = draw();
  Color dark = pressed.Pixel(200, 140);
  EXPECT_NEAR(dark.r, base.r * Selectable::PRESSED_BRIGHTNESS, 0.02f);
  EXPECT_LT(pressed.Pixel(172, 140).a, 0.1f);  // the shrunk button no longer reaches its edge
  // Lets the pressed look fade out again, so that it does not mix with the disabled look measured
  // next.
  input.InjectEnded(0, Vector2(270, 140));
  Frames(10);

  button->SetInteractable(false);
  Frames(10);
  UiRaster disabled = draw();
  Color grey = disabled.Pixel(200, 140);
  EXPECT_LT(grey.a, 0.7f);
  // Compares the gap between red and blue, which is zero for pure grey, with a quarter of the gap
  // in the normal look.
  EXPECT_LT(std::fabs(grey.r - grey.b), 0.25f * std::fabs(base.r - base.b));  // little colour left
}

}  // namespace
}  // namespace Korvane::Test

// Which element a touch lands on, and the pointer-over-interface test the game's controls ask.
#include "ui_test_world.h"
#include "engine/ui/EventSystem.h"

namespace Korvane::Test {
namespace {

class HitTesting : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    events = world.CreateObject("EventSystem")->AddComponent<EventSystem>();
    // The base canvas has a panel over the lower half; a popup canvas above it covers the middle.
    lowPanel = UiKit::CreatePanel(Root(), "LowPanel");
    UiKit::RectOf(*lowPanel)->SetAnchors(Vector2(0, 0), Vector2(1, 0.5f));
    UiKit::RectOf(*lowPanel)->SetSizeDelta(Vector2(0, 0));
    popup = UiKit::CreateCanvas(world, "Popup", 10);
    popupPanel = UiKit::CreatePanel(popup->Object(), "PopupPanel");
    UiKit::RectOf(*popupPanel)->Place(Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(600, 600));
  }
  Graphic* Hit(float x, float y) { return EventSystem::Raycast(world, Vector2(x, y)); }

  EventSystem* events = nullptr;
  Image* lowPanel = nullptr;
  Canvas* popup = nullptr;
  Image* popupPanel = nullptr;
};

TEST_F(HitTesting, TopmostReceivingCanvasWins) {
  EXPECT_EQ(Hit(540, 900), popupPanel);  // both cover it; the popup sorts above
  EXPECT_EQ(Hit(540, 300), lowPanel);
  EXPECT_EQ(Hit(540, 1500), nullptr);    // above the low panel, outside the popup
}

TEST_F(HitTesting, DisabledReceiverOrHiddenCanvasLetsTouchesThrough) {
  popup->Receiver()->SetEnabled(false);
  EXPECT_EQ(Hit(540, 900), lowPanel);
  EXPECT_FALSE(popup->ReceivesTouches());
  popup->Receiver()->SetEnabled(true);
  popup->Hide();
  EXPECT_EQ(Hit(540, 900), lowPanel);
  popup->Show();
  canvas->Receiver()->SetEnabled(false);
  EXPECT_EQ(Hit(540, 300), nullptr);
  EXPECT_EQ(Hit(540, 900), popupPanel);
}

TEST_F(HitTesting, CanvasWithoutReceiverTakesNoTouches) {
  Canvas* bare = UiKit::CreateCanvas(world, "Bare", 20, false);
  Image* top = UiKit::CreatePanel(bare->Object(), "Top");
  UiKit::RectOf(*top)->Stretch();
  EXPECT_EQ(Hit(540, 900), popupPanel);
}

TEST_F(HitTesting, NonTargetsAndInactiveElementsAreSkipped) {
  popupPanel->SetRaycastTarget(false);
  EXPECT_EQ(Hit(540, 900), lowPanel);
  popupPanel->SetRaycastTarget(true);
  popupPanel->SetEnabled(false);
  EXPECT_EQ(Hit(540, 900), lowPanel);
  popupPanel->SetEnabled(true);
  popupPanel->Object().SetActive(false);
  EXPECT_EQ(Hit(540, 900), lowPanel);
}

TEST_F(HitTesting, ChildrenAreTestedBeforeTheirParent) {
  Image* badge = UiKit::CreatePanel(popupPanel->Object(), "Badge");
  UiKit::RectOf(*badge)->Place(Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(100, 100));
  EXPECT_EQ(Hit(540, 960), badge);
  EXPECT_EQ(Hit(540, 1200), popupPanel);
  // A text label does not take touches unless asked, so it never hides the button under it.
  Text* label = UiKit::CreateLabel(badge->Object(), "Label", "7");
  EXPECT_EQ(Hit(540, 960), badge);
  label->SetRaycastTarget(true);
  EXPECT_EQ(Hit(540, 960), label);
}

TEST_F(HitTesting, PointerOverInterfaceFollowsTheFingerAndTheReceivers) {
  events->HandleTouch(3, UiTouchPhase::Began, Vector2(540, 900));
  events->HandleTouch(5, UiTouchPhase::Began, Vector2(540, 1500));
  EXPECT_TRUE(events->IsPointerOverInterface(3));
  EXPECT_FALSE(events->IsPointerOverInterface(5));
  EXPECT_FALSE(events->IsPointerOverInterface(9));  // no such finger
  // The lift frame still answers for the lifted position, so a tracked finger sees its own end.
  events->HandleTouch(3, UiTouchPhase::Ended, Vector2(540, 300));
  EXPECT_TRUE(events->IsPointerOverInterface(3));
  canvas->Receiver()->SetEnabled(false);
  EXPECT_FALSE(events->IsPointerOverInterface(3));
}

TEST_F(HitTesting, EventSystemExistsOnlyWhileEnabled) {
  EXPECT_EQ(EventSystem::Current(), events);
  events->SetEnabled(false);
  EXPECT_FALSE(EventSystem::Exists());
  events->SetEnabled(true);
  EXPECT_TRUE(EventSystem::Exists());
}

}  // namespace
}  // namespace Korvane::Test

/*
 * Builds one fixed screen under the given root and hands back pointers to the parts that tests
 * press or change. Positions, colours and object names are all relied on elsewhere: the picture
 * tests sample pixels at places worked out from these numbers and find elements by name, so a
 * change here usually needs one there.
 */
#include "test_canvas.h"

#include "engine/scene/SceneObject.h"

namespace Korvane::Test {

// Everything placed in reference units on the 1080 x 1920 screen.
Shot BuildTestCanvas(SceneObject& root) {
  using namespace UiKit;
  Shot shot;
  Image* back = CreatePanel(root, "Background", Color::Hex(0x3B4150), 0);
  // Negative insets push each edge 4 units past the root, so the backdrop covers the screen right
  // up to its borders.
  RectOf(*back)->Stretch(-4, -4, -4, -4);
  RectOf(*back)->SetIgnoreSafeArea(true);
  // Keeps touches on empty space from landing on the backdrop.
  back->SetRaycastTarget(false);
  Image* sky = CreatePanel(root, "Sky", Color::Hex(0x9ED3F5), 0);
  RectOf(*sky)->SetAnchors(Vector2(0, 0.78f), Vector2(1, 1));
  // With no size added, the sky is exactly its anchor span, the top 22 % of the screen.
  RectOf(*sky)->SetSizeDelta(Vector2(0, 0));
  RectOf(*sky)->SetIgnoreSafeArea(true);
  sky->SetRaycastTarget(false);

  // Texts at three sizes.
  Text* score = CreateLabel(root, "Score", "12,345", 132);
  RectOf(*score)->Place(Vector2(0.5f, 1), Vector2(0, -150), Vector2(900, 170));
  score->SetShadow(Color(0, 0, 0, 0.35f), Vector2(0, -8));
  Text* best = CreateLabel(root, "Best", "BEST  9,870 m", 60, Color::Hex(0xFFC83D));
  RectOf(*best)->Place(Vector2(0.5f, 1), Vector2(0, -330), Vector2(900, 90));
  Text* hint = CreateLabel(root, "Hint", "Swipe to change lanes, swipe up to jump, tap to fire your ability.", 36,
                           SECONDARY_TEXT, true);
  RectOf(*hint)->Place(Vector2(0.5f, 1), Vector2(0, -440), Vector2(820, 110));
  hint->SetWrap(true);

  // Gauge with its percentage.
  Image* panel = CreatePanel(root, "Panel", PANEL);
  RectOf(*panel)->Place(Vector2(0.5f, 0.5f), Vector2(0, 170), Vector2(984, 420));
  Image* gaugeFill = CreateRadialGauge(panel->Object(), "Gauge", 0.62f);
  // The call returns the fill image, whose parent is the gauge itself; placing the fill would not
  // move the whole gauge.
  SceneObject& gauge = *gaugeFill->Object().Parent();
  // The centre comes to (246, 1130) units, which is (123, 565) in the 540 x 960 picture, where the
  // look test samples around it.
  gauge.GetComponent<RectTransform>()->Place(Vector2(0, 0.5f), Vector2(48, 0), Vector2(300, 300));
  // A fixed string, not tied to the fill: changing the gauge's amount leaves it at 62%.
  Text* pct = CreateLabel(gauge, "Percent", "62%", 64);
  RectOf(*pct)->Stretch();
  Text* music = CreateLabel(panel->Object(), "Music", "MUSIC", 44, SECONDARY_TEXT, false);
  RectOf(*music)->Place(Vector2(0, 1), Vector2(400, -70), Vector2(300, 60));
  music->SetAlignment(TextAnchor::MiddleLeft);
  Text* musicPct = CreateLabel(panel->Object(), "MusicPercent", "70%", 44, Color::White(), false);
  RectOf(*musicPct)->Place(Vector2(1, 1), Vector2(-48, -70), Vector2(200, 60));
  musicPct->SetAlignment(TextAnchor::MiddleRight);
  Slider* slider = CreateSlider(panel->Object(), "MusicSlider", 0, 1, 0.7f);
  shot.slider = slider;
  shot.score = score;
  shot.gauge = gaugeFill;
  RectOf(*slider)->Place(Vector2(0, 0.5f), Vector2(388, -20), Vector2(548, 120));

  // Buttons: normal, pressed (held by a finger), disabled, secondary.
  Button* play = CreateButton(root, "Play", "PLAY");
  RectOf(*play)->Place(Vector2(0.5f, 0), Vector2(-246, 480), Vector2(444, 150));
  // Starts out like any other button; the pressed look appears once a test holds a finger on it.
  shot.pressed = CreateButton(root, "Retry", "RETRY");
  RectOf(*shot.pressed)->Place(Vector2(0.5f, 0), Vector2(246, 480), Vector2(444, 150));
  Button* locked = CreateButton(root, "Locked", "LOCKED");
  RectOf(*locked)->Place(Vector2(0.5f, 0), Vector2(-246, 280), Vector2(444, 150));
  // Done before any frame has run, so the button has to be grey from its first drawing.
  locked->SetInteractable(false);
  Button* garage = CreateButton(root, "Garage", "GARAGE", ButtonStyle::Secondary);
  RectOf(*garage)->Place(Vector2(0.5f, 0), Vector2(246, 280), Vector2(444, 150));
  Button* settings = CreateButton(root, "Settings", "\xE2\x9C\x93", ButtonStyle::Secondary, 64);
  // The tall-screen test expects this inset to equal UiKit::EDGE_MARGIN, so the two must change
  // together.
  RectOf(*settings)->Place(Vector2(1, 1), Vector2(-48, -48), Vector2(120, 120));
  return shot;
}

}  // namespace Korvane::Test

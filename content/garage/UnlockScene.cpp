/*
 * Builds the objects behind a garage unlock and connects them: a roller door moved by two
 * timelines, a popup with two offers, and a prize screen with three cards. BuildUnlockSequence is
 * the entry point and hands the pieces to the unlock manager and the main screen. The popup's pay
 * buttons call the main screen; the opening timeline drops the door, signals the manager while the
 * view is blocked and lifts it again; tapping a card plays its sound and reveals it. Timelines and
 * animation clips find their targets by object name, so the names used in the builders and in the
 * curves must stay in step.
 */
#include <string>

#include "content/audio/GarageSynth.h"
#include "content/garage/GarageArt.h"
#include "content/garage/GarageIcons.h"
#include "content/garage/GarageScreens.h"
#include "content/garage/UnlockContent.h"
#include "engine/anim/Animator.h"
#include "engine/anim/TimelinePlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "engine/ui/UiKit.h"
#include "game/garage/ButtonSpriteMode.h"
#include "game/garage/GarageDoor.h"
#include "game/garage/GarageMainUI.h"
#include "game/garage/UnlockManager.h"
#include "game/garage/UnlockPopupUI.h"
#include "game/garage/UnlockSlot.h"
#include "game/garage/UnlockedUI.h"
#include "game/fx/Rotator.h"
#include "game/skins/CustomPart.h"

namespace Korvane::Content {
namespace {

using UiKit::ButtonStyle;
using UiKit::RectOf;

// ---- the door ----

constexpr float DOOR_Z = 5.2f;         // between the camera and the turntable
constexpr float DOOR_WIDTH = 9.f;
constexpr float DOOR_HEIGHT = 7.2f;
constexpr float DOOR_UP = 9.f;         // raised out of the camera's view
constexpr float SLAT = 0.45f;

// The mesh's origin is at the door's foot, so a local Y of 0 means shut and DOOR_UP means raised;
// the timelines' curves depend on this.
MeshPtr DoorMesh() {
  MeshBuilder b;
  // 7.2 / 0.45 gives 16 slats. The cast drops any fraction, so a height that is not a whole number
  // of slats would leave the top of the door short.
  const int slats = static_cast<int>(DOOR_HEIGHT / SLAT);
  for (int i = 0; i < slats; ++i) {
    const float y = SLAT * (static_cast<float>(i) + 0.5f);
    // Each slat: a face and a darker groove under it, so the door reads as rolled steel.
    b.SetColor(i % 2 ? Color::Hex(0x8A94A6) : Color::Hex(0x8290A3));
    b.Box(Vector3(0, y + 0.03f, 0), Vector3(DOOR_WIDTH, SLAT - 0.08f, 0.12f));
    b.SetColor(Color::Hex(0x4A5264));
    b.Box(Vector3(0, y - SLAT * 0.5f + 0.03f, -0.02f), Vector3(DOOR_WIDTH, 0.07f, 0.1f));
  }
  // The bottom rail in hazard stripes and a handle, so the door's edge reads as it lifts.
  for (int k = 0; k < 18; ++k) {
    // Eighteen stripes of 9 / 18 = 0.5 units have their centres from -4.25 to 4.25, which fills
    // the door's width from edge to edge.
    b.SetColor(k % 2 ? Color::Hex(0x1E2230) : Color::Hex(0xFFC83D));
    b.Box(Vector3(-DOOR_WIDTH * 0.5f + DOOR_WIDTH / 18.f * (static_cast<float>(k) + 0.5f), 0.12f, 0.08f),
          Vector3(DOOR_WIDTH / 18.f, 0.24f, 0.06f));
  }
  b.SetColor(Color::Hex(0x2A3040));
  b.Box(Vector3(0, 0.62f, 0.1f), Vector3(1.1f, 0.12f, 0.1f));
  return b.Build("GarageDoor");
}

// The door falls in 0.42 s, bounces to 0.18, stays shut from 0.58 to 1.25 s and is up again at
// 2.45 s. The curve starts and ends at DOOR_UP, the height BuildDoor gives the door, so playing it
// causes no jump at either end.
TimelineAssetPtr OpenGarageTimeline() {
  auto t = std::make_shared<TimelineAsset>("OpenGarage");
  auto clip = std::make_shared<AnimationClip>("DoorOpen");
  clip->AddCurve("", TransformChannel::PositionY,
                 AnimationCurve::Smooth({{0.f, DOOR_UP}, {0.42f, 0.f}, {0.5f, 0.18f}, {0.58f, 0.f}, {1.25f, 0.f},
                                         {1.4f, 0.25f}, {2.45f, DOOR_UP}}));
  clip->SetLength(2.5f);
  // The track finds the door by its object name under the player's binding root; renaming the
  // object in BuildDoor would leave the track without its target.
  t->AddAnimationTrack("GarageDoor", clip);
  t->AddSignal(0.0, GarageDoor::ROLL, 0, "GarageDoor");
  // The prize takes its place while the door is down.
  t->AddSignal(0.8, UnlockManager::SHOW_UNLOCKED_OUT_OF_GARAGE);
  // The second roll sound starts with the lift, at the curve's 1.25 s key; if that key moves, this
  // time has to move with it.
  t->AddSignal(1.25, GarageDoor::ROLL, 0, "GarageDoor");
  // Runs slightly past the 2.5 s clip, so the door's last key at 2.45 s is reached before the
  // timeline ends.
  t->SetDuration(2.55);
  return t;
}

// Despite its name this too ends with the door raised: it drops, hides the change back to the
// normal garage view, and lifts. It is shut for a shorter time than in the opening timeline, from
// 0.58 to 0.95 s.
TimelineAssetPtr CloseGarageTimeline() {
  auto t = std::make_shared<TimelineAsset>("CloseGarage");
  auto clip = std::make_shared<AnimationClip>("DoorClose");
  clip->AddCurve("", TransformChannel::PositionY,
                 AnimationCurve::Smooth({{0.f, DOOR_UP}, {0.42f, 0.f}, {0.5f, 0.18f}, {0.58f, 0.f}, {0.95f, 0.f},
                                         {1.1f, 0.25f}, {2.0f, DOOR_UP}}));
  clip->SetLength(2.05f);
  t->AddAnimationTrack("GarageDoor", clip);
  t->AddSignal(0.0, GarageDoor::ROLL, 0, "GarageDoor");
  // Must stay between 0.58 and 0.95 s, while the door is down, or the player would see the
  // vehicles change.
  t->AddSignal(0.7, UnlockManager::SELECT_UNLOCKED_VEHICLE);
  t->AddSignal(0.95, GarageDoor::ROLL, 0, "GarageDoor");
  t->SetDuration(2.1);
  return t;
}

// The door hangs under the unlock manager's object, which is also the timelines' binding root, and
// starts raised so the garage is in view until a timeline plays.
void BuildDoor(World& world, SceneObject& garage) {
  SceneObject* door = world.CreateObject("GarageDoor", &garage);
  door->SetLocalPosition(Vector3(0, DOOR_UP, DOOR_Z));
  door->AddComponent<MeshFilter>()->SetSharedMesh(DoorMesh());
  door->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Create("Standard", "GarageDoor"));
  auto* source = door->AddComponent<AudioSource>();
  source->SetOutputGroup(AudioGroup::SFX);
  door->AddComponent<GarageDoor>()->rollClip = GarageSynth::DoorRollClip();
}

// ---- the popup ----

Text* LabelOf(Button& button) {
  SceneObject* o = button.Object().Find("Label");
  return o ? o->GetComponent<Text>() : nullptr;
}

// Pictures take no raycasts, so one lying on a button or a card does not catch the tap meant for
// it. The centred pivot keeps a picture in place when an animation scales or turns it.
Image* Picture(SceneObject& parent, const char* name, const SpritePtr& sprite, const Color& tint, Vector2 anchor,
               Vector2 offset, Vector2 size) {
  Image* img = UiKit::CreatePanel(parent, name, tint, 0.f);
  img->SetSprite(sprite);
  img->SetRaycastTarget(false);
  RectOf(*img)->Place(anchor, offset, size);
  RectOf(*img)->SetPivot(Vector2(0.5f));
  return img;
}

// Anchor and pivot are both the panel's top right corner, so the offset of -30 leaves a gap of 30
// units on each side whatever the button's size.
Button* CloseButton(SceneObject& panel) {
  Button* close = UiKit::CreateButton(panel, "Close", "X", ButtonStyle::Secondary, 60.f);
  RectOf(*close)->Place(Vector2(1, 1), Vector2(-30, -30), Vector2(UiKit::MIN_TOUCH_SIZE));
  RectOf(*close)->SetPivot(Vector2(1, 1));
  return close;
}

// y is the button's centre as a fraction of the panel's height. On the 1180 unit panel, 0.47 and
// 0.24 put the two offers at about 555 and 283, which leaves some 41 units between buttons 230
// high.
Button* OfferButton(SceneObject& panel, const char* name, GarageIcons::Icon icon, const Color& iconTint,
                    const char* what, float y) {
  Button* b = UiKit::CreateButton(panel, name, "0", ButtonStyle::Primary, 72.f);
  RectOf(*b)->Place(Vector2(0.5f, y), Vector2(0), Vector2(820, 230));
  RectOf(*b)->SetPivot(Vector2(0.5f));
  if (Text* t = LabelOf(*b)) {
    // The inset of 250 keeps the text clear of the icon, which covers about 45 to 185 of the
    // button's 820 units. The caption gets 230 - 92 - 16 = 122 units of height and the line below,
    // inset by 26 and 146, gets 58, so they do not overlap.
    RectOf(*t)->Stretch(250, 92, 40, 16);
    t->SetAlignment(TextAnchor::MiddleLeft);
  }
  Picture(b->Object(), "Icon", GarageIcons::Get(icon), iconTint, Vector2(0.14f, 0.5f), Vector2(0), Vector2(140));
  Text* sub = UiKit::CreateLabel(b->Object(), "What", what, 32.f, UiKit::DARK, false);
  RectOf(*sub)->Stretch(250, 26, 30, 146);
  sub->SetAlignment(TextAnchor::MiddleLeft);
  return b;
}

// Builds the popup hidden. Its own component gets the manager, the buttons and the cost texts,
// while a press on a pay button goes straight to the main screen, which has to outlive the canvas
// because the handlers hold a reference to it.
UnlockPopupUI* BuildPopup(World& world, UnlockManager& unlock, GarageMainUI& main) {
  Canvas* canvas = UiKit::CreateCanvas(world, "UnlockPopupUI", 20);
  SceneObject& root = canvas->Object();
  Image* shade = UiKit::CreatePanel(root, "Shade", Color::Hex(0x1E2230, 0.72f), 0.f);
  RectOf(*shade)->Stretch(0, 0, 0, 0);
  // Lets the shade reach the physical edges of the screen, while the panel's content keeps to the
  // safe area.
  RectOf(*shade)->SetIgnoreSafeArea(true);
  Image* panel = UiKit::CreatePanel(root, "Panel", Color::Hex(0x262C3C, 0.97f));
  RectOf(*panel)->Place(Vector2(0.5f, 0.5f), Vector2(0), Vector2(960, 1180));
  SceneObject& p = panel->Object();
  Picture(p, "Garage", GarageIcons::Get(GarageIcons::Icon::Unlock), UiKit::PRIMARY, Vector2(0.5f, 0.88f), Vector2(0),
          Vector2(170));
  Text* title = UiKit::CreateLabel(p, "Title", "OPEN THE GARAGE", 76.f);
  RectOf(*title)->Place(Vector2(0.5f, 0.75f), Vector2(0), Vector2(900, 110));
  Text* hint = UiKit::CreateLabel(p, "Hint", "Three prizes behind the door, drawn by rarity", 36.f,
                                  UiKit::SECONDARY_TEXT, false);
  RectOf(*hint)->Place(Vector2(0.5f, 0.67f), Vector2(0), Vector2(900, 60));
  auto* popup = root.AddComponent<UnlockPopupUI>();
  popup->unlockManager = &unlock;
  popup->cashUnlockButton = OfferButton(p, "PayCash", GarageIcons::Icon::Cash, Color::Hex(0x2E9E5E),
                                        "Parts, colours or cash", 0.47f);
  popup->goldUnlockButton = OfferButton(p, "PayGold", GarageIcons::Icon::Gold, Color::Hex(0xB8860B),
                                        "Every rarity, or a new car", 0.24f);
  // The captions were created as "0"; these pointers give the popup access to the texts that stand
  // for the costs.
  popup->cashUnlockCostText = LabelOf(*popup->cashUnlockButton);
  popup->goldUnlockCostText = LabelOf(*popup->goldUnlockButton);
  popup->cashUnlockButton->OnClick.Add([&main] { main.TryUnlockGarageWithCash(); });
  popup->goldUnlockButton->OnClick.Add([&main] { main.TryUnlockGarageWithGold(); });
  CloseButton(p)->OnClick.Add([popup] { popup->Hide(); });
  canvas->Hide();
  return popup;
}

// ---- the prize screen ----

// Closed: the cover wobbles a little, inviting a tap. Unlock: the card turns edge-on, the cover
// drops away, the card turns back with a bounce, and the clip's end tells the slot.
AnimatorControllerPtr SlotController() {
  // Built on the first call and shared by all three cards; what differs between cards is the
  // Unlock parameter on each one's own Animator.
  static const AnimatorControllerPtr controller = [] {
    auto closed = std::make_shared<AnimationClip>("Closed", true);
    // These constant curves undo what Reveal leaves behind. Reveal ends with the cover scaled to
    // 0, so without them a card returning to Closed would stay uncovered.
    closed->AddCurve("Card", TransformChannel::ScaleX, AnimationCurve::Constant(1.f));
    closed->AddCurve("Card", TransformChannel::ScaleY, AnimationCurve::Constant(1.f));
    closed->AddCurve("Card/Cover", TransformChannel::ScaleX, AnimationCurve::Constant(1.f));
    closed->AddCurve("Card/Cover", TransformChannel::ScaleY, AnimationCurve::Constant(1.f));
    closed->AddCurve("Card", TransformChannel::EulerZ,
                     AnimationCurve::Smooth({{0.f, 0.f}, {0.3f, 2.5f}, {0.9f, -2.5f}, {1.2f, 0.f}}));
    closed->SetLength(1.2f);
    auto reveal = std::make_shared<AnimationClip>("Reveal");
    reveal->AddCurve("Card", TransformChannel::ScaleX,
                     AnimationCurve::Smooth({{0.f, 1.f}, {0.16f, 0.02f}, {0.34f, 1.18f}, {0.46f, 0.96f}, {0.55f, 1.f}}));
    reveal->AddCurve("Card", TransformChannel::ScaleY,
                     AnimationCurve::Smooth({{0.f, 1.f}, {0.16f, 1.08f}, {0.34f, 1.12f}, {0.55f, 1.f}}));
    // Overrides the tilt of up to 2.5 degrees that the wobble may have reached at the moment of
    // the tap.
    reveal->AddCurve("Card", TransformChannel::EulerZ, AnimationCurve::Constant(0.f));
    // The cover vanishes in one step at 0.16 s, exactly when the card's ScaleX is down to 0.02, so
    // the swap is not seen. Moving one of these keys means moving the other.
    reveal->AddCurve("Card/Cover", TransformChannel::ScaleX, AnimationCurve::Steps({{0.f, 1.f}, {0.16f, 0.f}}));
    reveal->AddCurve("Card/Cover", TransformChannel::ScaleY, AnimationCurve::Steps({{0.f, 1.f}, {0.16f, 0.f}}));
    // Fires at the clip's very end, after the last scale key at 0.55 s, so the slot hears of it
    // once the card is at rest.
    reveal->AddEvent(0.56f, UnlockSlot::ON_UNLOCK_ANIMATION_END);
    reveal->SetLength(0.56f);
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter(UnlockSlot::UNLOCK, AnimatorParameterType::Bool);
    AnimatorLayer& base = c->AddLayer("Base");
    AnimatorState& idle = base.AddState("Closed", closed);
    AnimatorState& open = base.AddState("Reveal", reveal);
    base.AddTransition(idle, open).WhenTrue(UnlockSlot::UNLOCK);
    // The way back to the covered card: once the parameter is cleared, the same slot can be used
    // for another prize.
    base.AddTransition(open, idle).WhenFalse(UnlockSlot::UNLOCK);
    return AnimatorControllerPtr(c);
  }();
  return controller;
}

// The three cards drop in one after another; the clip's end lets them take taps.
AnimatorControllerPtr IntroController() {
  static const AnimatorControllerPtr controller = [] {
    auto intro = std::make_shared<AnimationClip>("Intro");
    for (int i = 0; i < 3; ++i) {
      // Must match the object names BuildSlot gives, Slot1 to Slot3, which are children of the
      // object carrying this Animator.
      const std::string path = "Slot" + std::to_string(i + 1);
      const float at = 0.12f * static_cast<float>(i);
      // Each card stays at scale 0 until its turn, then overshoots to 1.12 and settles. The third
      // starts at 0.24 s and rests at 0.24 + 0.34 = 0.58 s.
      AnimationCurve pop = AnimationCurve::Smooth({{0.f, 0.f}, {at, 0.f}, {at + 0.22f, 1.12f}, {at + 0.34f, 1.f}});
      intro->AddCurve(path, TransformChannel::ScaleX, pop);
      intro->AddCurve(path, TransformChannel::ScaleY, pop);
    }
    intro->AddCurve("Title", TransformChannel::ScaleX, AnimationCurve::Smooth({{0.f, 0.6f}, {0.25f, 1.06f}, {0.35f, 1.f}}));
    intro->AddCurve("Title", TransformChannel::ScaleY, AnimationCurve::Smooth({{0.f, 0.6f}, {0.25f, 1.06f}, {0.35f, 1.f}}));
    // Has to come after the last card has settled at 0.58 s; with a longer stagger or a further
    // card this time and the clip's length must grow too.
    intro->AddEvent(0.72f, UnlockedUI::ON_INTRO_ENDED);
    intro->SetLength(0.72f);
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter(UnlockedUI::INTRO, AnimatorParameterType::Bool);
    AnimatorLayer& base = c->AddLayer("Base");
    AnimatorState& idle = base.AddState("Idle");
    AnimatorState& play = base.AddState("Intro", intro);
    base.AddTransition(idle, play).WhenTrue(UnlockedUI::INTRO);
    return AnimatorControllerPtr(c);
  }();
  return controller;
}

// The glow behind a rare prize turns slowly and breathes.
AnimatorControllerPtr GlowController() {
  static const AnimatorControllerPtr controller = [] {
    auto spin = std::make_shared<AnimationClip>("Glow", true);
    // The empty path means the Animator's own object. One full turn takes 8 s, and since -360
    // degrees looks the same as 0 the loop has no visible seam.
    spin->AddCurve("", TransformChannel::EulerZ, AnimationCurve::Linear({{0.f, 0.f}, {8.f, -360.f}}));
    // Four breaths of 2 s fit the 8 s loop, and the first and last keys are both 1, so the size
    // does not jump when it restarts.
    AnimationCurve breathe = AnimationCurve::Smooth({{0.f, 1.f}, {1.f, 1.12f}, {2.f, 1.f}, {3.f, 1.12f}, {4.f, 1.f},
                                                     {5.f, 1.12f}, {6.f, 1.f}, {7.f, 1.12f}, {8.f, 1.f}});
    spin->AddCurve("", TransformChannel::ScaleX, breathe);
    spin->AddCurve("", TransformChannel::ScaleY, breathe);
    spin->SetLength(8.f);
    auto c = std::make_shared<AnimatorController>();
    c->AddLayer("Base").AddState("Glow", spin);
    return AnimatorControllerPtr(c);
  }();
  return controller;
}

// index counts from 1, which puts the cards at x = -330, 0 and 330. Being 300 wide, they leave
// gaps of 30 and cover -480 to 480 in all. The children's names and order matter: the clips find
// Card and Card/Cover by path, and later children are drawn over earlier ones.
UnlockSlot* BuildSlot(SceneObject& parent, int index, AudioSource& sounds) {
  // Three cards across with the edge margins kept clear.
  const float x = 330.f * static_cast<float>(index - 2);
  RectTransform* root = UiKit::CreateRect(parent, "Slot" + std::to_string(index));
  root->Place(Vector2(0.5f, 0.56f), Vector2(x, 0), Vector2(300, 620));
  root->SetPivot(Vector2(0.5f));
  SceneObject& o = root->Object();
  // The whole card takes the tap.
  Image* hit = o.AddComponent<Image>();
  // Invisible but still a raycast target, which gives the button a surface to be tapped on over
  // the whole 300 by 620 area.
  hit->SetColor(Color::Clear());
  auto* button = o.AddComponent<Button>();
  button->SetGreysWhenDisabled(false);
  auto* animator = o.AddComponent<Animator>();
  auto* slot = o.AddComponent<UnlockSlot>();

  // Created before the card so that it is drawn behind it; at 560 units against the card's 296 its
  // rays show all round.
  Image* glow = Picture(o, "Glow", GarageArt::GlowRays(), Color::White(), Vector2(0.5f, 0.62f), Vector2(0), Vector2(560));
  glow->Object().AddComponent<Animator>()->SetController(GlowController());
  slot->rarityGlow = glow;

  RectTransform* cardRect = UiKit::CreateRect(o, "Card");
  cardRect->Place(Vector2(0.5f, 0.62f), Vector2(0), Vector2(296, 296));
  cardRect->SetPivot(Vector2(0.5f));
  SceneObject& card = cardRect->Object();
  Image* back = UiKit::CreatePanel(card, "Back", Color::Hex(0x1E2230, 0.95f), 40.f);
  RectOf(*back)->Stretch(0, 0, 0, 0);
  back->SetRaycastTarget(false);
  // Has no sprite yet, because the prize is not known when the screen is built.
  slot->iconImage = Picture(card, "Icon", nullptr, Color::White(), Vector2(0.5f, 0.54f), Vector2(0), Vector2(200));
  slot->reflectionImage = Picture(card, "Reflection", GarageArt::Sheen(), Color::White(), Vector2(0.5f, 0.54f),
                                  Vector2(0), Vector2(200));
  slot->frameImage = Picture(card, "Frame", GarageArt::NeutralFrame(), Color::White(), Vector2(0.5f), Vector2(0),
                             Vector2(296));
  Text* value = UiKit::CreateLabel(card, "Value", "", 60.f);
  RectOf(*value)->Place(Vector2(0.5f, 0.f), Vector2(0, 52), Vector2(300, 80));
  slot->valueText = value;
  // Last child of the card, so it hides the icon, frame and value until the reveal clip scales it
  // to 0.
  Picture(card, "Cover", GarageArt::CardCover(), Color::White(), Vector2(0.5f), Vector2(0), Vector2(296));

  Text* name = UiKit::CreateLabel(o, "Name", "", 40.f);
  RectOf(*name)->Place(Vector2(0.5f, 0.f), Vector2(0, 150), Vector2(320, 70));
  slot->unlockedNameText = name;
  Text* car = UiKit::CreateLabel(o, "Vehicle", "", 32.f, UiKit::SECONDARY_TEXT);
  RectOf(*car)->Place(Vector2(0.5f, 0.f), Vector2(0, 98), Vector2(320, 50));
  slot->vehicleNameText = car;
  slot->defaultBackground = GarageArt::ColourChip();
  slot->defaultFrame = GarageArt::NeutralFrame();
  animator->SetController(SlotController());

  button->OnClick.Add([slot, &sounds] {
    // The sound is chosen from the prize before the reveal starts. A slot without a part, or a
    // part without a rarity, gets the ordinary clip; the rare one is for rarities that
    // UnlockSlot::Glows accepts.
    const CustomPart* part = slot->UnlockedPart();
    const bool rare = part && part->Rarity() && UnlockSlot::Glows(*part->Rarity());
    sounds.PlayOneShot(rare ? GarageSynth::RareRevealClip() : GarageSynth::RevealClip());
    slot->Unlock();
  });
  // These three lie outside the card, where the cover cannot hide them, so they start inactive;
  // otherwise they would give the prize away before the tap.
  name->Object().SetActive(false);
  car->Object().SetActive(false);
  glow->Object().SetActive(false);
  return slot;
}

// Builds the screen hidden, with its back button and car name inactive. The slots are made before
// the intro controller is set, so the objects its paths name already exist.
UnlockedUI* BuildPrizeScreen(World& world, GarageMainUI& main) {
  Canvas* canvas = UiKit::CreateCanvas(world, "UnlockedUI", 15);
  SceneObject& root = canvas->Object();
  // One source serves the whole screen: the slots' tap handlers keep a reference to it, and
  // BuildUnlockSequence fetches it from this object for the fanfare.
  auto* sounds = root.AddComponent<AudioSource>();
  sounds->SetOutputGroup(AudioGroup::SFX);
  Image* shade = UiKit::CreatePanel(root, "Shade", Color::Hex(0x1E2230, 0.62f), 0.f);
  RectOf(*shade)->Stretch(0, 0, 0, 0);
  RectOf(*shade)->SetIgnoreSafeArea(true);
  Text* title = UiKit::CreateLabel(root, "Title", "TAP TO REVEAL", 84.f, UiKit::PRIMARY);
  RectOf(*title)->Place(Vector2(0.5f, 1.f), Vector2(0, -300), Vector2(1000, 130));
  Text* carName = UiKit::CreateLabel(root, "CarName", "", 64.f);
  RectOf(*carName)->Place(Vector2(0.5f, 1.f), Vector2(0, -420), Vector2(1000, 100));
  carName->Object().SetActive(false);
  RectOf(*title)->SetPivot(Vector2(0.5f));
  auto* animator = root.AddComponent<Animator>();
  auto* ui = root.AddComponent<UnlockedUI>();
  ui->titleText = title;
  ui->shade = shade;
  ui->slot1 = BuildSlot(root, 1, *sounds);
  ui->slot2 = BuildSlot(root, 2, *sounds);
  ui->slot3 = BuildSlot(root, 3, *sounds);
  Button* back = UiKit::CreateButton(root, "Back", "COLLECT", ButtonStyle::Primary, 64.f);
  RectOf(*back)->Place(Vector2(0.5f, 0.f), Vector2(0, UiKit::EDGE_MARGIN + 120), Vector2(640, 200));
  // Collecting is left to the main screen; the handler keeps a reference to it, so it must outlive
  // this canvas.
  back->OnClick.Add([&main] { main.OnUnlockBackButtonClicked(); });
  ui->backButton = &back->Object();
  ui->vehicleNameText = carName;
  back->Object().SetActive(false);
  animator->SetController(IntroController());
  canvas->Hide();
  return ui;
}

}  // namespace

void BuildUnlockSequence(World& world, UnlockManager& unlock, SceneObject& vehicles, GarageMainUI& main) {
  SceneObject& garage = unlock.Object();
  BuildDoor(world, garage);
  auto* director = garage.AddComponent<TimelinePlayer>();
  // Track and signal targets are looked up from here, which is why the door is built as a child of
  // this same object.
  director->SetBindingRoot(&garage);
  unlock.openGarage = OpenGarageTimeline();
  unlock.closeGarage = CloseGarageTimeline();
  // Both point into storage that lasts as long as the process, so the pointers stay valid, but the
  // offers hold the file's values only after LoadUnlockOptions has succeeded.
  unlock.cashUnlockOption = &CashUnlockOption();
  unlock.goldUnlockOption = &GoldUnlockOption();
  unlock.vehiclesParent = &vehicles;
  // A won car turns slowly where the turntable stands, to a fanfare, while the door is up.
  SceneObject* stand = world.CreateObject("UnlockStand");
  // The stand is created without a parent, apart from the garage and the vehicles, so its turning
  // moves only what is placed under it.
  auto* turn = stand->AddComponent<Rotator>();
  turn->axis = Vector3(0, 1, 0);
  turn->speed = 35.f;
  unlock.vehiclesUnlockParent = stand;
  main.unlockPopupUI = BuildPopup(world, unlock, main);
  main.unlockedUI = BuildPrizeScreen(world, main);
  // Needs main.unlockedUI, so it has to follow the BuildPrizeScreen call.
  auto* fanfare = main.unlockedUI->Object().GetComponent<AudioSource>();
  // The handler may be called with null, when no car was won, and then stays silent.
  unlock.OnOpenGarageComplete.Add([fanfare](GarageVehicle* won) {
    if (won && fanfare) fanfare->PlayOneShot(GarageSynth::RareRevealClip());
  });
}

}  // namespace Korvane::Content

/*
 * Builds the garage's customise screen as one canvas and wires it to its controller. The noise,
 * the CustomiseUI and the audio player go on the canvas root before the widgets that use them,
 * because swatches and click handlers keep raw pointers to them. Widgets are then laid out from
 * the top down and stored in the controller's fields and lists, where list order follows screen
 * order. At the end the controller is handed to GarageMainUI and the screen is left closed.
 */
#include <string>

#include "content/audio/GarageSynth.h"
#include "content/garage/GarageArt.h"
#include "content/garage/GarageIcons.h"
#include "content/garage/GarageScreens.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/World.h"
#include "engine/ui/UiKit.h"
#include "game/garage/CustomiseAreaButton.h"
#include "game/garage/CustomiseAudioPlayer.h"
#include "game/garage/CustomiseUI.h"
#include "game/garage/GarageMainUI.h"
#include "game/garage/HighlightBackground.h"
#include "game/garage/Swatch.h"
#include "game/garage/SwatchNoise.h"
#include "game/garage/UnlockManager.h"
#include "game/garage/VehicleSelection.h"

namespace Korvane::Content {
namespace {

using UiKit::ButtonStyle;
using UiKit::RectOf;

// Visible height of the bottom panel. The area buttons, targets, item name and grid are placed by
// subtracting from it, so they move together when it changes; the page row is measured from the
// bottom edge and stays put.
constexpr float PANEL_HEIGHT = 1100.f;
constexpr float NOISE_SECONDS = 0.09f;  // fast enough to read as moving static

// "Toggled" swells the chosen swatch or area button a little.
AnimatorControllerPtr ToggleController() {
  // Built once and shared by the swatches and the area buttons. Both therefore answer to the same
  // Swatch::TOGGLED parameter.
  static const AnimatorControllerPtr controller = [] {
    // A pose is a constant scale, so the clips contain no motion of their own. The swelling comes
    // from the 0.1 s cross-fade between the two states, passing about 1.05 halfway.
    auto pose = [](const char* name, float scale) {
      auto clip = std::make_shared<AnimationClip>(name, true);
      clip->AddCurve("", TransformChannel::ScaleX, AnimationCurve::Constant(scale));
      clip->AddCurve("", TransformChannel::ScaleY, AnimationCurve::Constant(scale));
      clip->SetLength(1.f);
      return clip;
    };
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter(Swatch::TOGGLED, AnimatorParameterType::Bool);
    AnimatorLayer& base = c->AddLayer("Base");
    AnimatorState& off = base.AddState("Off", pose("Off", 1.f));
    AnimatorState& on = base.AddState("On", pose("On", 1.1f));
    base.AddTransition(off, on).WhenTrue(Swatch::TOGGLED).CrossFade(0.1f);
    base.AddTransition(on, off).WhenFalse(Swatch::TOGGLED).CrossFade(0.1f);
    return AnimatorControllerPtr(c);
  }();
  return controller;
}

Image* Picture(SceneObject& parent, const char* name, const SpritePtr& sprite, const Color& tint, float size) {
  Image* img = UiKit::CreatePanel(parent, name, tint, 0.f);
  img->SetSprite(sprite);
  // Pictures sit on top of buttons; without this they would take the touches meant for the button
  // below.
  img->SetRaycastTarget(false);
  RectOf(*img)->Place(Vector2(0.5f), Vector2(0), Vector2(size));
  RectOf(*img)->SetPivot(Vector2(0.5f));
  return img;
}

// Makes one swatch: a rounded back that takes the clicks, with icon, reflection, frame and lock
// stacked over it in that order. Everything scales with size: at 150 the corner radius is 30, the
// icon 120, the frame 150 and the lock 63.
Swatch* BuildSwatch(SceneObject& parent, const std::string& name, Vector2 anchor, Vector2 at, float size,
                    SwatchNoise& noise) {
  Image* back = UiKit::CreatePanel(parent, name, Color::Hex(0x141821, 0.9f), size * 0.2f);
  RectOf(*back)->Place(anchor, at, Vector2(size));
  RectOf(*back)->SetPivot(Vector2(0.5f));
  SceneObject& o = back->Object();
  auto* button = o.AddComponent<Button>();
  // A disabled swatch keeps its true colours, which greying would falsify.
  button->SetGreysWhenDisabled(false);
  o.AddComponent<Animator>()->SetController(ToggleController());
  auto* swatch = o.AddComponent<Swatch>();
  swatch->iconImage = Picture(o, "Icon", GarageArt::ColourChip(), Color::White(), size * 0.8f);
  swatch->reflectionImage = Picture(o, "Reflection", GarageArt::Sheen(), Color::White(), size * 0.8f);
  swatch->frameImage = Picture(o, "Frame", GarageArt::NeutralFrame(), Color::White(), size);
  Image* lock = Picture(o, "Lock", GarageIcons::Get(GarageIcons::Icon::Lock), Color(1, 1, 1, 0.55f), size * 0.42f);
  // The lock starts hidden; the swatch gets the pointer so that it can be shown later.
  lock->SetEnabled(false);
  swatch->lockImage = lock;
  // The defaults are the same sprites the icon and frame start with, so falling back to them
  // restores the look the swatch was built with.
  swatch->defaultBackground = GarageArt::ColourChip();
  swatch->defaultFrame = GarageArt::NeutralFrame();
  // A raw pointer: the noise component has to outlive the swatch. It sits on the canvas root,
  // above the swatches in the same hierarchy.
  swatch->noise = &noise;
  return swatch;
}

HighlightBackground* Highlight(SceneObject& parent, const char* name, float size, float radius) {
  Image* img = UiKit::CreatePanel(parent, name, UiKit::PRIMARY, radius);
  img->SetRaycastTarget(false);
  // The same bottom-centre anchor and centred pivot as the swatches and area buttons, under the
  // same parent, so a highlight can take over the anchored position of one unchanged.
  RectOf(*img)->Place(Vector2(0.5f, 0.f), Vector2(0), Vector2(size));
  RectOf(*img)->SetPivot(Vector2(0.5f));
  img->SetEnabled(false);
  return img->Object().AddComponent<HighlightBackground>();
}

Text* Caption(SceneObject& parent, const char* name, const char* text, Vector2 at, float size = 26.f) {
  Text* t = UiKit::CreateLabel(parent, name, text, size, UiKit::SECONDARY_TEXT, false);
  RectOf(*t)->Place(Vector2(0.5f, 0.f), at, Vector2(220, 40));
  RectOf(*t)->SetPivot(Vector2(0.5f));
  return t;
}

struct AreaDef {
  CustomiseArea area;
  const char* name;
  const char* label;
  GarageIcons::Icon icon;
};

}  // namespace

void BuildCustomiseScreen(World& world, UnlockManager& unlock, GarageMainUI& main) {
  Canvas* canvas = UiKit::CreateCanvas(world, "CustomiseUI", 12);
  SceneObject& root = canvas->Object();
  auto* noise = root.AddComponent<SwatchNoise>();
  noise->frequency = NOISE_SECONDS;
  noise->noiseSprites = GarageArt::NoiseFrames();
  // Nothing below passes this source on explicitly; it shares the root object with the
  // CustomiseAudioPlayer added later.
  auto* source = root.AddComponent<AudioSource>();
  source->SetOutputGroup(AudioGroup::SFX);
  auto* ui = root.AddComponent<CustomiseUI>();
  ui->swatchNoise = noise;

  // Top: the way back and the title.
  Button* back = UiKit::CreateButton(root, "Back", "", ButtonStyle::Secondary);
  RectOf(*back)->Place(Vector2(0, 1), Vector2(UiKit::EDGE_MARGIN, -UiKit::EDGE_MARGIN), Vector2(UiKit::MIN_TOUCH_SIZE));
  Picture(back->Object(), "Arrow", GarageIcons::Get(GarageIcons::Icon::Back), Color::White(), 80.f);
  Text* title = UiKit::CreateLabel(root, "Title", "CUSTOMISE", 72.f);
  RectOf(*title)->Place(Vector2(0.5f, 1.f), Vector2(0, -108), Vector2(700, 110));
  RectOf(*title)->SetPivot(Vector2(0.5f));
  // The handler holds main by reference, so main has to live as long as this button can be
  // clicked.
  back->OnClick.Add([&main] { main.OnCustomiseModeBackButtonClick(); });

  // The bottom panel with everything else.
  Image* panel = UiKit::CreatePanel(root, "Panel", Color::Hex(0x1E2230, 0.88f), 48.f);
  RectOf(*panel)->SetAnchors(Vector2(0, 0), Vector2(1, 0));
  RectOf(*panel)->SetPivot(Vector2(0.5f, 0.f));
  // The panel is 60 taller than its visible part and shifted down by the same 60. That pushes the
  // lower corners, with their radius of 48, below the screen edge, so the panel looks square at
  // the bottom.
  RectOf(*panel)->SetSizeDelta(Vector2(0, PANEL_HEIGHT + 60.f));
  RectOf(*panel)->SetAnchoredPosition(Vector2(0, -60.f));
  RectOf(*panel)->SetIgnoreSafeArea(true);
  SceneObject& p = panel->Object();
  // Children are placed from the panel's visible bottom edge.
  RectTransform* body = UiKit::CreateRect(p, "Body");
  // The inset of 60 cancels the panel's shift of -60. Change the two together, or every row moves.
  body->Stretch(0, 60, 0, 0);
  SceneObject& b = body->Object();

  // Made before the buttons and swatches so that, as earlier siblings, they draw behind them and
  // show as a border: 136 around a 124 button leaves 6 on each side, 172 around 150 leaves 11, and
  // 196 around 176 leaves 10.
  ui->customiseAreaHighlight = Highlight(b, "AreaHighlight", 136.f, 30.f);
  ui->targetSwatchHighlight = Highlight(b, "TargetHighlight", 172.f, 36.f);
  ui->assignSwatchHighlight = Highlight(b, "AssignHighlight", 196.f, 42.f);

  const AreaDef areas[] = {{CustomiseArea::PaintJob, "Paint", "PAINT", GarageIcons::Icon::Customise},
                           {CustomiseArea::Decal1, "Decal1", "SIDES", GarageIcons::Icon::DecalSide},
                           {CustomiseArea::Decal2, "Decal2", "TOP 1", GarageIcons::Icon::DecalTop},
                           {CustomiseArea::Decal3, "Decal3", "TOP 2", GarageIcons::Icon::DecalTop},
                           {CustomiseArea::Wheels, "Wheels", "WHEELS", GarageIcons::Icon::Wheel},
                           {CustomiseArea::Lights, "Lights", "LIGHTS", GarageIcons::Icon::Light},
                           {CustomiseArea::Windows, "Windows", "GLASS", GarageIcons::Icon::Window}};
  // Has to exist before the loops below, whose click handlers capture the pointer.
  auto* audio = root.AddComponent<CustomiseAudioPlayer>();
  audio->customiseUI = ui;
  audio->drillClips = GarageSynth::DrillClips();
  audio->sprayClips = GarageSynth::SprayClips();
  audio->unlockTapClip = GarageSynth::TapClip();
  // Takes the last drill clip, so DrillClips() must not be empty.
  audio->repairSound = GarageSynth::DrillClips().back();
  // The count has to match the areas table, whose order sets both the left-to-right placing and
  // the order of customiseAreaButtons.
  for (int i = 0; i < 7; ++i) {
    const AreaDef& d = areas[i];
    Button* button = UiKit::CreateButton(b, d.name, d.label, ButtonStyle::Secondary, 22.f);
    // Subtracting 3 centres the seven buttons: x runs from -414 through 0 to 414. The step of 138
    // leaves a gap of 14 between buttons 124 wide.
    RectOf(*button)->Place(Vector2(0.5f, 0.f), Vector2(138.f * static_cast<float>(i - 3), PANEL_HEIGHT - 100.f),
                           Vector2(124, 124));
    RectOf(*button)->SetPivot(Vector2(0.5f));
    button->SetGreysWhenDisabled(false);
    // Squeezes the label into a strip 30 high at the bottom (124 - 6 - 88); the icon is moved up
    // by 14 to clear it.
    if (SceneObject* label = button->Object().Find("Label")) RectOf(*label->GetComponent<Text>())->Stretch(2, 6, 2, 88);
    Image* icon = Picture(button->Object(), "Icon", GarageIcons::Get(d.icon), Color::White(), 70.f);
    RectOf(*icon)->SetAnchoredPosition(Vector2(0, 14));
    button->Object().AddComponent<Animator>()->SetController(ToggleController());
    auto* area = button->Object().AddComponent<CustomiseAreaButton>();
    area->area = d.area;
    // Lights and windows have colour lists of their own; the other five areas, wheels included,
    // share the body and wheel list.
    area->colors = d.area == CustomiseArea::Lights    ? unlock.EmissionColors()
                   : d.area == CustomiseArea::Windows ? unlock.GlassColors()
                                                      : unlock.BodyAndWheelColors();
    button->OnClick.Add([audio] { audio->PlayUnlockTapSound(); });
    ui->customiseAreaButtons.push_back(area);
  }

  // What the car wears in the chosen area: its part and up to three colours.
  const float targetY = PANEL_HEIGHT - 292.f;
  const char* captions[] = {"STYLE", "COLOUR 1", "COLOUR 2", "COLOUR 3"};
  const char* names[] = {"TargetSkin", "TargetColor1", "TargetColor2", "TargetColor3"};
  Swatch* targets[4];
  for (int i = 0; i < 4; ++i) {
    // Subtracting 1.5 centres four columns: x is -285, -95, 95 and 285.
    const float x = 190.f * (static_cast<float>(i) - 1.5f);
    targets[i] = BuildSwatch(b, names[i], Vector2(0.5f, 0.f), Vector2(x, targetY), 150.f, *noise);
    targets[i]->Object().GetComponent<Button>()->OnClick.Add([audio] { audio->PlayUnlockTapSound(); });
    Caption(b, "Caption", captions[i], Vector2(x, targetY - 106.f));
  }
  // The index ties names, captions and fields together: 0 is the part and 1 to 3 are the colours.
  // Reordering one array means reordering all of them.
  ui->targetSkin = targets[0];
  ui->targetColor1 = targets[1];
  ui->targetColor2 = targets[2];
  ui->targetColor3 = targets[3];

  Text* name = UiKit::CreateLabel(b, "ItemName", "", 46.f, UiKit::PRIMARY);
  RectOf(*name)->Place(Vector2(0.5f, 0.f), Vector2(0, PANEL_HEIGHT - 458.f), Vector2(900, 70));
  RectOf(*name)->SetPivot(Vector2(0.5f));
  ui->displayNameText = name;

  // The grid: two rows of four, in reading order.
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 4; ++col) {
      // Columns fall at x -330, -110, 110 and 330, rows at y 516 and 316. Row 1, column 2 is
      // therefore Assign7 at (110, 316).
      const Vector2 at(220.f * (static_cast<float>(col) - 1.5f), PANEL_HEIGHT - 584.f - 200.f * static_cast<float>(row));
      Swatch* s = BuildSwatch(b, "Assign" + std::to_string(row * 4 + col + 1), Vector2(0.5f, 0.f), at, 176.f, *noise);
      // The handler copies the pointer s, so each button passes its own swatch and the sound can
      // depend on what that swatch holds.
      s->Object().GetComponent<Button>()->OnClick.Add([audio, s] { audio->PlayAssignSwatchSound(s); });
      ui->assignSwatches.push_back(s);
    }

  // Pages and the sort.
  const float pageY = UiKit::EDGE_MARGIN + 60.f;
  Button* previous = UiKit::CreateButton(b, "PreviousPage", "<", ButtonStyle::Secondary, 64.f);
  // The 60 in pageY is half the button height of 120, so the row's lower edge sits exactly one
  // EDGE_MARGIN above the panel's visible bottom.
  RectOf(*previous)->Place(Vector2(0.5f, 0.f), Vector2(-330, pageY), Vector2(150, 120));
  RectOf(*previous)->SetPivot(Vector2(0.5f));
  Text* page = UiKit::CreateLabel(b, "Page", "1/1", 52.f);
  RectOf(*page)->Place(Vector2(0.5f, 0.f), Vector2(-130, pageY), Vector2(200, 90));
  RectOf(*page)->SetPivot(Vector2(0.5f));
  Button* next = UiKit::CreateButton(b, "NextPage", ">", ButtonStyle::Secondary, 64.f);
  RectOf(*next)->Place(Vector2(0.5f, 0.f), Vector2(70, pageY), Vector2(150, 120));
  RectOf(*next)->SetPivot(Vector2(0.5f));
  Button* sort = UiKit::CreateButton(b, "Sort", "SORT", ButtonStyle::Primary, 36.f);
  RectOf(*sort)->Place(Vector2(0.5f, 0.f), Vector2(320, pageY), Vector2(250, 120));
  RectOf(*sort)->SetPivot(Vector2(0.5f));
  // Keeps 110 free on the right for the arrow, which covers 27 to 97 from that edge.
  if (SceneObject* label = sort->Object().Find("Label")) RectOf(*label->GetComponent<Text>())->Stretch(16, 0, 110, 0);
  Image* arrow = Picture(sort->Object(), "Arrow", GarageIcons::Get(GarageIcons::Icon::SortArrow), UiKit::DARK, 70.f);
  RectOf(*arrow)->Place(Vector2(1.f, 0.5f), Vector2(-62, 0), Vector2(70));
  RectOf(*arrow)->SetPivot(Vector2(0.5f));
  RectOf(*arrow)->SetLocalRotationDegrees(CustomiseUI::SORT_ARROW_TURN);
  ui->pageText = page;
  // This is the arrow picture, not the button's own background.
  ui->sortButtonImage = arrow;
  previous->OnClick.Add([ui, audio] {
    audio->PlayUnlockTapSound();
    ui->BackPage();
  });
  next->OnClick.Add([ui, audio] {
    audio->PlayUnlockTapSound();
    ui->NextPage();
  });
  sort->OnClick.Add([ui, audio] {
    audio->PlayUnlockTapSound();
    ui->ToggleAssignSwatchSort();
  });
  // Selection() may be null at this point, so the component on the same object is tried next; with
  // neither, no repair sound is hooked up. The handler keeps a raw pointer to the audio player,
  // which must live as long as the selection can raise the event.
  if (VehicleSelection* selection = unlock.Selection() ? unlock.Selection() : unlock.Object().GetComponent<VehicleSelection>())
    selection->OnSelectedRepairedEvent.Add([audio] { audio->PlayRepairSound(); });

  main.customiseUI = ui;
  // The screen starts closed. The controller, the noise and the canvas are switched off
  // separately, so opening it means turning all three back on.
  ui->SetEnabled(false);
  noise->SetEnabled(false);
  canvas->Hide();
}

}  // namespace Korvane::Content

/*
 * Assembles the garage scene: light and fog, floor and turntable, the camera rig, one vehicle per
 * fleet car, and the canvases over them. BuildGarageScene runs top to bottom and passes earlier
 * objects into later ones, so the camera, UnlockManager and VehicleSelection exist before the
 * screens that point at them. The helpers above it build meshes, animator controllers, locked
 * materials and widgets, and return the component the caller has to wire. Button handlers capture
 * those components, which must therefore live as long as the buttons.
 */
#include "content/garage/GarageScene.h"

#include <cmath>
#include <string>

#include "content/garage/Fleet.h"
#include "content/garage/GarageIcons.h"
#include "content/garage/GarageScreens.h"
#include "content/skins/FleetSkins.h"
#include "content/tasks/TaskContent.h"
#include "content/vehicles/CarMeshes.h"
#include "content/vehicles/PlayerCar.h"
#include "content/vehicles/VehiclePaint.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiKit.h"
#include "game/fx/BlobShadow.h"
#include "game/garage/ButtonSpriteMode.h"
#include "game/garage/GarageCamera.h"
#include "game/garage/GarageControls.h"
#include "game/garage/GarageHud.h"
#include "game/garage/GarageMainUI.h"
#include "game/garage/GarageVehicle.h"
#include "game/garage/RepairCanvas.h"
#include "game/garage/TaskPopupUI.h"
#include "game/garage/UnlockManager.h"
#include "game/garage/VehicleSelection.h"
#include "game/services/GameManager.h"
#include "game/services/GlobalGameInfo.h"
#include "game/ui/TextInterpolate.h"

namespace Korvane::Content {
namespace {

constexpr Color FLOOR_CENTRE = Color::Hex(0xD5DCE6);
// Shared by the floor's rim, the sky's horizon and the fog. Change it here only, or an edge
// appears where floor and backdrop meet.
constexpr Color HORIZON = Color::Hex(0x6E7D99);

// ---- the showroom ----

// A wide floor disc, light under the car and melting into the backdrop at its rim.
MeshPtr FloorMesh(float radius) {
  MeshBuilder b;
  constexpr int RINGS = 12, SEGMENTS = 48;
  for (int r = 0; r < RINGS; ++r) {
    // Ring edges are fractions of the radius: with radius 40, ring 0 runs from 0 to 3.33 and ring
    // 11 from 36.67 to 40. In ring 0 both inner corners fall on the centre, so its quads shrink to
    // triangles.
    float r0 = radius * static_cast<float>(r) / RINGS, r1 = radius * static_cast<float>(r + 1) / RINGS;
    auto shade = [&](float rr) {
      // 0 gives FLOOR_CENTRE and 1 gives HORIZON. As cells use their middle radius, the outermost
      // ring reaches 11.5 / 12, about 0.96 of the way.
      float t = std::clamp(rr / radius, 0.f, 1.f);
      return Color(FLOOR_CENTRE.r + (HORIZON.r - FLOOR_CENTRE.r) * t, FLOOR_CENTRE.g + (HORIZON.g - FLOOR_CENTRE.g) * t,
                   FLOOR_CENTRE.b + (HORIZON.b - FLOOR_CENTRE.b) * t, 1.f);
    };
    for (int s = 0; s < SEGMENTS; ++s) {
      float a0 = 2.f * Math::PI * static_cast<float>(s) / SEGMENTS,
            a1 = 2.f * Math::PI * static_cast<float>(s + 1) / SEGMENTS;
      Vector3 p00(r0 * std::cos(a0), 0, r0 * std::sin(a0)), p01(r0 * std::cos(a1), 0, r0 * std::sin(a1));
      Vector3 p10(r1 * std::cos(a0), 0, r1 * std::sin(a0)), p11(r1 * std::cos(a1), 0, r1 * std::sin(a1));
      // One quad per cell, coloured by its middle radius: a smooth enough fade at this size.
      b.SetColor(shade((r0 + r1) * 0.5f));
      b.Quad(p00, p01, p11, p10, Vector3(0, 1, 0));
    }
  }
  return b.Build("GarageFloor");
}

// A darker base disc that stands out 0.12 beyond the lighter top, so a rim shows all round. The
// radius passed in is that of the top.
MeshPtr TurntableMesh(float radius) {
  MeshBuilder b;
  b.SetColor(Color::Hex(0x9AA4B4));
  b.Cylinder(Vector3(0, 0.03f, 0), radius + 0.12f, 0.06f, 64);
  b.SetColor(Color::Hex(0xB9C2CF));
  b.Cylinder(Vector3(0, 0.065f, 0), radius, 0.02f, 64);
  return b.Build("GarageTurntable");
}

// The "Switch" animation drops the car onto the turntable with a swing and a settle; "Zoom" frames
// the camera closer for the customise screen.
AnimatorControllerPtr SwitchController() {
  // One controller serves every car: it is built on first use and holds no state of a single
  // vehicle. Its curves find their target by the name "Stand", so BuildCar must give the child
  // that name.
  static const AnimatorControllerPtr controller = [] {
    auto clip = std::make_shared<AnimationClip>(GarageVehicle::SWITCH_STATE);
    // Falls from 1.1 to the ground in 0.28, hops to 0.06 and rests from 0.46 on.
    clip->AddCurve("Stand", TransformChannel::PositionY,
                   AnimationCurve::Smooth({{0.f, 1.1f}, {0.28f, 0.f}, {0.36f, 0.06f}, {0.46f, 0.f}}));
    // Turns in from -40 degrees, swings 4 degrees too far at 0.34 and comes back to 0.
    clip->AddCurve("Stand", TransformChannel::EulerY,
                   AnimationCurve::Smooth({{0.f, -40.f}, {0.34f, 4.f}, {0.5f, 0.f}}));
    // The squash to 0.93 is timed to 0.28, the moment the position curve touches the ground; move
    // one key and the other has to follow.
    clip->AddCurve("Stand", TransformChannel::ScaleY,
                   AnimationCurve::Smooth({{0.f, 1.f}, {0.28f, 0.93f}, {0.38f, 1.02f}, {0.5f, 1.f}}));
    // Matches the last keys at 0.5. All three curves end at their rest values of 0, 0 and 1, so
    // the change to Idle, which has no clip, causes no jump.
    clip->SetLength(0.5f);
    auto c = std::make_shared<AnimatorController>();
    AnimatorLayer& base = c->AddLayer("Base");
    AnimatorState& idle = base.AddState("Idle");
    AnimatorState& sw = base.AddState(GarageVehicle::SWITCH_STATE, clip);
    // The way back has no condition, so the drop plays through and ends by itself.
    base.AddTransition(sw, idle).AtExitTime(1.f);
    return AnimatorControllerPtr(c);
  }();
  return controller;
}

// Makes a "Far" and a "Near" pose for the camera and blends between them on the ZOOM flag. The
// distances are written as they are into the camera's local Z, so the caller must pass them
// negative to put the camera behind the rig's centre.
AnimatorControllerPtr ZoomController(const GarageLookSettings& s) {
  auto framing = [&](const char* name, float distance, float height, float pitch) {
    auto clip = std::make_shared<AnimationClip>(name, true);
    // Constant curves make each clip a still pose. The visible movement comes only from the
    // transitions, which take 0.4 in either direction.
    clip->AddCurve("GarageCamera", TransformChannel::PositionZ, AnimationCurve::Constant(distance));
    clip->AddCurve("GarageCamera", TransformChannel::PositionY, AnimationCurve::Constant(height));
    clip->AddCurve("GarageCamera", TransformChannel::EulerX, AnimationCurve::Constant(pitch));
    clip->SetLength(1.f);
    return clip;
  };
  // The angle that aims the camera at lookAtHeight. fabs is needed because the distance arrives
  // negative, and atan2 would otherwise give an angle beyond 90 degrees. With a height difference
  // of 1 and a distance of -5 the pitch is about 11.3 degrees.
  const float farPitch = std::atan2(s.cameraHeight - s.lookAtHeight, std::fabs(s.cameraDistance)) * Math::RAD2DEG;
  auto c = std::make_shared<AnimatorController>();
  c->AddParameter(GarageCamera::ZOOM, AnimatorParameterType::Bool);
  AnimatorLayer& base = c->AddLayer("Base");
  AnimatorState& far = base.AddState("Far", framing("Far", s.cameraDistance, s.cameraHeight, farPitch));
  // The near pose takes its pitch from the settings instead of deriving it, so a new zoomHeight or
  // zoomDistance may need a new zoomPitch too.
  AnimatorState& near = base.AddState("Near", framing("Near", s.zoomDistance, s.zoomHeight, s.zoomPitch));
  base.AddTransition(far, near).WhenTrue(GarageCamera::ZOOM).duration = 0.4f;
  base.AddTransition(near, far).WhenFalse(GarageCamera::ZOOM).duration = 0.4f;
  return c;
}

// Locked cars stand as glossy dark silhouettes: their shape and shine, none of their colours.
MaterialPtr LockedBodyMaterial() {
  // Created once and shared by all locked cars, so a change to it shows on each of them.
  static const MaterialPtr m = [] {
    MaterialPtr mat = Material::Create(VehiclePaint::PAINT_SHADER, "GarageLockedBody");
    // A single red pixel gives the same mask value at any texture coordinate, so the body is
    // treated as one paint region and no skin pattern shows. Only the first paint colour and
    // reflection are set to go with it.
    auto mask = std::make_shared<Texture>(1, 1, "GarageLockedMask");
    mask->SetPixel(0, 0, Color32(255, 0, 0, 255));
    mask->Apply();
    mat->SetTexture("_PaintJobMask", mask);
    mat->SetColor("_PaintJobColor1", Color::Hex(0x2A3040));
    mat->SetFloat("_PaintJobReflection1", 0.9f);
    mat->SetColor("_GlassColor", Color::Hex(0x141821));
    mat->SetColor("_EmissionColor1", Color::Hex(0x3A4050));
    mat->SetColor("_EmissionColor2", Color::Hex(0x3A4050));
    return mat;
  }();
  return m;
}

MaterialPtr LockedWheelMaterial() {
  static const MaterialPtr m = [] {
    MaterialPtr mat = Material::Create(VehiclePaint::WHEEL_SHADER, "GarageLockedWheel");
    // All three colours are the same, which hides the division of the wheel into separately
    // painted parts.
    for (const char* c : {"_Color1", "_Color2", "_Color3"}) mat->SetColor(c, Color::Hex(0x1E2230));
    for (const char* r : {"_Reflection1", "_Reflection2", "_Reflection3"}) mat->SetFloat(r, 0.5f);
    return mat;
  }();
  return m;
}

// Builds one car as a root holding the animator and GarageVehicle, with a child "Stand" that the
// drop animation moves. Parts and shadow are attached below, and the returned component belongs to
// the world's object, not to the caller.
GarageVehicle* BuildCar(World& world, SceneObject& parent, const Fleet::FleetCar& car) {
  SceneObject* root = world.CreateObject("Garage" + car.info->DisplayName(), &parent);
  auto* animator = root->AddComponent<Animator>();
  SceneObject* stand = world.CreateObject("Stand", root);
  PlayerCar::ShowroomCar parts = PlayerCar::BuildShowroomCar(*root, *stand, *car.model);
  // Set once the stand exists, since the controller's curves address it by name.
  animator->SetController(SwitchController());
  auto* vehicle = root->AddComponent<GarageVehicle>();
  vehicle->info = car.info;
  vehicle->damage = parts.damage;
  vehicle->skinDataBase = car.skins;
  vehicle->exaustParticles = {parts.exhaust};
  // Each entry holds a renderer, the material it wears now and the one for the locked state. The
  // current material is read here, before any locking, because it is the one to go back to.
  vehicle->lockableRenderers.emplace_back(parts.body, parts.body->SharedMaterial(), LockedBodyMaterial());
  for (MeshRenderer* r : parts.wheelRenderers)
    vehicle->lockableRenderers.emplace_back(r, r->SharedMaterial(), LockedWheelMaterial());
  // The soft shadow rides the stand, so it drops in with the car.
  const CarMeshes::CarShape& shape = car.model->shape;
  SceneObject* shadow = world.CreateObject("BlobShadow", stand);
  // Lifted just over the turntable's top disc, so the two surfaces don't flicker through each
  // other.
  shadow->SetLocalPosition(Vector3(0.f, 0.09f, 0.f));
  // The quad measures 1 by 1, so the scale is the shadow's size in units. A car with half width
  // 0.9 and length 4 gets 2.7 by 5, a margin of 0.45 at each side and 0.5 at each end.
  shadow->SetLocalScale(Vector3(2.f * shape.halfWidth + 0.9f, 1.f, shape.Length() + 1.0f));
  // One quad mesh serves the shadows of all cars, whose sizes differ only by scale.
  static const MeshPtr quad = [] {
    MeshBuilder b;
    b.Plane(Vector3(0), 1.f, 1.f);
    return b.Build("BlobShadowQuad");
  }();
  shadow->AddComponent<MeshFilter>()->SetSharedMesh(quad);
  shadow->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Create("FX/BlobShadow", "GarageShadow"));
  shadow->AddComponent<BlobShadow>()->shadowShape = BlobShadowShape::Square;  // a car's footprint
  vehicle->blobShadow = shadow;
  return vehicle;
}

// ---- the screens ----

using UiKit::ButtonStyle;
using UiKit::RectOf;

// Returns the text a button was created with, or null if it has no child named "Label" or that
// child has no Text. Callers that lay the label out test for null first.
Text* LabelOf(Button& button) {
  SceneObject* o = button.Object().Find("Label");
  return o ? o->GetComponent<Text>() : nullptr;
}

// Adds a square icon centred on an anchor given as a fraction of the parent. The sprite comes
// white from the cache, so the tint alone decides its colour and can differ from place to place.
Image* IconImage(SceneObject& parent, GarageIcons::Icon icon, const Color& tint, Vector2 anchor, float size) {
  Image* img = UiKit::CreatePanel(parent, "Icon", tint, 0.f);
  img->SetSprite(GarageIcons::Get(icon));
  img->SetPreserveAspect(true);
  RectOf(*img)->Place(anchor, Vector2(0), Vector2(size));
  RectOf(*img)->SetPivot(Vector2(0.5f));
  return img;
}

// A main button: an icon over a label; its three looks swap the icon.
ButtonSpriteMode* MainButton(SceneObject& parent, const char* name, const char* label, GarageIcons::Icon icon,
                             ButtonStyle style, Vector2 anchor, Vector2 offset, Vector2 size) {
  // The larger type is only for heights above 200: the Drive button at 250 gets 58, while the
  // others at exactly 200 get 38.
  Button* b = UiKit::CreateButton(parent, name, label, style, size.y > 200.f ? 58.f : 38.f);
  RectOf(*b)->Place(anchor, offset, size);
  // Holds the label in the lower part and leaves the top 58 percent to the icon. At a height of
  // 200 the upper inset is 116, so 72 remain for the text above the bottom inset of 12.
  if (Text* t = LabelOf(*b)) RectOf(*t)->Stretch(8, 12, 8, size.y * 0.58f);
  const Color tint = style == ButtonStyle::Primary ? UiKit::DARK : Color::White();
  Image* img = IconImage(b->Object(), icon, tint, Vector2(0.5f, 0.64f), size.y * 0.5f);
  auto* mode = b->Object().AddComponent<ButtonSpriteMode>();
  mode->image = img;
  // All three looks are fetched now, so a later change of look only swaps a sprite and draws
  // nothing.
  mode->normal = GarageIcons::Get(icon, GarageIcons::Look::Normal);
  mode->disabled = GarageIcons::Get(icon, GarageIcons::Look::Disabled);
  mode->highlight = GarageIcons::Get(icon, GarageIcons::Look::Highlight);
  return mode;
}

// A pill with an icon and a counting number, for the HUD.
TextInterpolate* MoneyPill(SceneObject& parent, const char* name, GarageIcons::Icon icon, const Color& iconTint,
                           Vector2 anchor, Vector2 offset) {
  // The corner radius of 55 is half the height of 110, which makes the ends full half circles.
  Image* pill = UiKit::CreatePanel(parent, name, UiKit::PANEL, 55.f);
  RectOf(*pill)->Place(anchor, offset, Vector2(400, 110));
  IconImage(pill->Object(), icon, iconTint, Vector2(0.14f, 0.5f), 76.f);
  Text* t = UiKit::CreateLabel(pill->Object(), "Value", "0", 60.f);
  // The icon is centred at 0.14 of 400, or 56, and is 76 wide, so it ends at 94. The left inset of
  // 110 keeps long numbers off it.
  RectOf(*t)->Stretch(110, 0, 24, 0);
  t->SetAlignment(TextAnchor::MiddleRight);
  auto* count = pill->Object().AddComponent<TextInterpolate>();
  count->method = TextInterpolate::TextInterpolateMethod::String;
  count->interpolateTime = 0.8f;
  count->text = t;
  return count;
}

// Dims everything behind a popup. Both popups create it before their panel, and it ignores the
// safe area so that no bright strip is left at the screen's edges.
Image* Shade(SceneObject& root) {
  Image* shade = UiKit::CreatePanel(root, "Shade", Color::Hex(0x1E2230, 0.7f), 0.f);
  RectOf(*shade)->Stretch(0, 0, 0, 0);
  RectOf(*shade)->SetIgnoreSafeArea(true);
  return shade;
}

// Places the button inside the panel's top right corner. The pivot is moved to the button's own
// corner, so the offset of -30 is the gap to both edges. It has no handler yet; the caller adds
// one.
Button* CloseButton(SceneObject& panel) {
  Button* close = UiKit::CreateButton(panel, "Close", "X", ButtonStyle::Secondary, 60.f);
  RectOf(*close)->Place(Vector2(1, 1), Vector2(-30, -30), Vector2(UiKit::MIN_TOUCH_SIZE));
  RectOf(*close)->SetPivot(Vector2(1, 1));
  return close;
}

// Builds the repair popup hidden and returns its controller for GarageMainUI to use. Payment
// clicks go to the selection, while the free repair and closing go to RepairCanvas itself.
RepairCanvas* BuildRepairScreen(World& world, VehicleSelection& selection, GarageControls& controls) {
  // Order 20 puts the popup above the main screen at 10 and the money display at 5.
  Canvas* canvas = UiKit::CreateCanvas(world, "RepairCanvas", 20, true, CanvasSpace::Camera);
  SceneObject& root = canvas->Object();
  Shade(root);
  Image* panel = UiKit::CreatePanel(root, "Panel", Color::Hex(0x262C3C, 0.96f));
  RectOf(*panel)->Place(Vector2(0.5f, 0.5f), Vector2(0), Vector2(940, 1040));
  SceneObject& p = panel->Object();
  IconImage(p, GarageIcons::Icon::Repair, UiKit::PRIMARY, Vector2(0.5f, 0.86f), 150.f);
  Text* title = UiKit::CreateLabel(p, "Title", "REPAIR", 84.f);
  RectOf(*title)->Place(Vector2(0.5f, 0.72f), Vector2(0), Vector2(800, 110));
  Text* sub =
      UiKit::CreateLabel(p, "Hint", "Dents and flat tyres stay until repaired", 36.f, UiKit::SECONDARY_TEXT, false);
  RectOf(*sub)->Place(Vector2(0.5f, 0.64f), Vector2(0), Vector2(860, 60));
  auto* repair = root.AddComponent<RepairCanvas>();
  repair->vehicleSelection = &selection;
  repair->garageControls = &controls;
  // Makes the two payment buttons alike except for name, icon, tint and x. Centred at -205 and 205
  // with a width of 380, they leave a gap of 30 between them.
  auto payButton = [&](const char* name, GarageIcons::Icon icon, const Color& tint, float x) {
    Button* b = UiKit::CreateButton(p, name, "0", ButtonStyle::Primary, 64.f);
    RectOf(*b)->Place(Vector2(0.5f, 0.44f), Vector2(x, 0), Vector2(380, 180));
    RectOf(*b)->SetPivot(Vector2(0.5f));
    if (Text* t = LabelOf(*b)) RectOf(*t)->Stretch(110, 0, 24, 0);
    IconImage(b->Object(), icon, tint, Vector2(0.2f, 0.5f), 90.f);
    return b;
  };
  repair->cashRepairButton = payButton("PayCash", GarageIcons::Icon::Cash, Color::Hex(0x2E9E5E), -205.f);
  repair->goldRepairButton = payButton("PayGold", GarageIcons::Icon::Gold, Color::Hex(0xB8860B), 205.f);
  // The labels start as "0" and are handed over here, so that RepairCanvas can write the prices
  // into them.
  repair->cashCostText = LabelOf(*repair->cashRepairButton);
  repair->goldCostText = LabelOf(*repair->goldRepairButton);
  Button* free = UiKit::CreateButton(p, "FreeRepair", "WATCH A VIDEO: FREE", ButtonStyle::Secondary, 44.f);
  RectOf(*free)->Place(Vector2(0.5f, 0.2f), Vector2(0), Vector2(800, 150));
  if (Text* t = LabelOf(*free)) RectOf(*t)->Stretch(130, 0, 24, 0);
  IconImage(free->Object(), GarageIcons::Icon::Video, Color::White(), Vector2(0.12f, 0.5f), 80.f);
  repair->freeRepairButton = free;
  Button* close = CloseButton(p);
  repair->cashRepairButton->OnClick.Add([&selection] { selection.TryRepairSelectedVehicleByCash(); });
  repair->goldRepairButton->OnClick.Add([&selection] { selection.TryRepairSelectedVehicleByGold(); });
  free->OnClick.Add([repair] { repair->ShowFreeRepairRewardAd(); });
  close->OnClick.Add([repair] { repair->Close(); });
  // Hidden last, once all parts are in place, so the popup doesn't show when the garage opens.
  canvas->Hide();
  return repair;
}

// Builds the task popup hidden, with three rows and a collect button. The task manager may be null
// and is passed on as it is.
TaskPopupUI* BuildTaskPopup(World& world, TaskManager* taskManager) {
  Canvas* canvas = UiKit::CreateCanvas(world, "TaskPopupUI", 20, true, CanvasSpace::Camera);
  SceneObject& root = canvas->Object();
  Shade(root);
  Image* panel = UiKit::CreatePanel(root, "Panel", Color::Hex(0x262C3C, 0.96f));
  RectOf(*panel)->Place(Vector2(0.5f, 0.5f), Vector2(0), Vector2(980, 1320));
  SceneObject& p = panel->Object();
  Text* title = UiKit::CreateLabel(p, "Title", "TASKS", 84.f);
  RectOf(*title)->Place(Vector2(0.5f, 1.f), Vector2(0, -110), Vector2(700, 110));
  auto* popup = root.AddComponent<TaskPopupUI>();
  popup->taskManager = taskManager;
  // The count must agree with taskDisplays, which is indexed by i below.
  for (int i = 0; i < 3; ++i) {
    Image* row = UiKit::CreatePanel(p, "Task" + std::to_string(i + 1), Color::Hex(0x1E2230, 0.9f), 20.f);
    // Rows start 262 apart and are 240 tall, which leaves 22 between them.
    RectOf(*row)->Place(Vector2(0.5f, 1.f), Vector2(0, -230 - 262 * i), Vector2(900, 240));
    SceneObject& r = row->Object();
    auto* display = r.AddComponent<TaskDisplay>();
    Text* description = UiKit::CreateLabel(r, "Description", "", 40.f, Color::White(), false);
    // The insets keep the text clear of the progress track below and of the reward at the right.
    RectOf(*description)->Stretch(32, 110, 230, 20);
    description->SetAlignment(TextAnchor::MiddleLeft);
    description->SetWrap(true);
    // Created without a sprite: the row's TaskDisplay receives the cash and gold pictures with
    // their colours further down and has to show the one that fits the reward.
    Image* icon = UiKit::CreatePanel(r, "RewardIcon", Color::White(), 0.f);
    icon->SetPreserveAspect(true);
    RectOf(*icon)->Place(Vector2(1, 1), Vector2(-190, -40), Vector2(72));
    Text* reward = UiKit::CreateLabel(r, "Reward", "", 48.f, UiKit::PRIMARY, false);
    RectOf(*reward)->Place(Vector2(1, 1), Vector2(-30, -36), Vector2(150, 80));
    reward->SetAlignment(TextAnchor::MiddleLeft);
    Image* track = UiKit::CreatePanel(r, "Track", UiKit::TRACK, 18.f);
    RectOf(*track)->Place(Vector2(0.5f, 0.f), Vector2(-60, 56), Vector2(700, 36));
    Image* bar = UiKit::CreatePanel(track->Object(), "Bar", UiKit::PRIMARY, 18.f);
    RectOf(*bar)->Stretch(0, 0, 0, 0);
    // The bar always spans the whole track, and progress is shown by how much of it is filled from
    // the left. Its layout therefore needs no change as the value grows.
    bar->SetFillMethod(FillMethod::Horizontal);
    bar->SetFillOrigin(FillOrigin::Left);
    Text* percent = UiKit::CreateLabel(r, "Progress", "0%", 42.f, Color::White(), false);
    RectOf(*percent)->Place(Vector2(1, 0), Vector2(-30, 34), Vector2(130, 60));
    percent->SetAlignment(TextAnchor::MiddleRight);
    display->descriptionText = description;
    display->rewardCountText = reward;
    display->progressText = percent;
    display->rewardIcon = icon;
    display->progressBar = bar;
    display->cashIcon = GarageIcons::Get(GarageIcons::Icon::Cash);
    display->goldIcon = GarageIcons::Get(GarageIcons::Icon::Gold);
    // The cached icons are white, so each currency needs its colour handed over along with its
    // sprite.
    display->cashIconColor = Color::Hex(0x3DDC84);
    display->goldIconColor = UiKit::PRIMARY;
    popup->taskDisplays[static_cast<size_t>(i)] = display;
  }
  Button* collect = UiKit::CreateButton(p, "Collect", "COLLECT", ButtonStyle::Primary, 60.f);
  RectOf(*collect)->Place(Vector2(0.5f, 0.f), Vector2(0, 70), Vector2(560, 160));
  collect->OnClick.Add([popup] { popup->CollectTaskRewards(); });
  popup->collectButton = collect;
  CloseButton(p)->OnClick.Add([popup] { popup->Hide(); });
  canvas->Hide();
  return popup;
}

}  // namespace

// Sets up the whole scene in one pass. The order matters in several places: the cars need the
// UnlockManager, the main screen needs controls and selection, and the two builders called at the
// end take a main UI whose fields are already filled.
void BuildGarageScene(World& world, Scene& /*scene*/) {
  const GarageLookSettings look;
  // These settings are shared and not owned by the scene, so the values written here stay until
  // other code replaces them.
  RenderSettingsData& render = RenderSettings::Get();
  render.skyTop = Color::Hex(0x1B2030);
  render.skyHorizon = HORIZON;
  render.fog = true;
  render.fogColor = HORIZON;
  render.fogStart = 16.f;
  // The fog is complete at 34 while the floor reaches out to 40, so the rim behind the car
  // disappears in the horizon colour.
  render.fogEnd = 34.f;
  render.ambient = Color::Hex(0x5C6A86);

  // Key light: warm, high and from the camera's right, off the windscreen's mirror angle.
  SceneObject* key = world.CreateObject("KeyLight");
  key->SetRotation(Math::LookRotation(Math::Normalized(Vector3(0.8f, -0.6f, -0.25f))));
  auto* keyLight = key->AddComponent<Light>();
  keyLight->color = Color::Hex(0xFFF1DC);
  keyLight->intensity = 1.05f;
  // Fill light: cool and low from the camera's left, so the flank the key misses keeps its colour.
  SceneObject* fill = world.CreateObject("FillLight");
  fill->SetRotation(Math::LookRotation(Math::Normalized(Vector3(-0.7f, -0.25f, -0.3f))));
  auto* fillLight = fill->AddComponent<Light>();
  fillLight->color = Color::Hex(0x9FB4E0);
  fillLight->intensity = 0.45f;

  SceneObject* floor = world.CreateObject("Floor");
  floor->AddComponent<MeshFilter>()->SetSharedMesh(FloorMesh(40.f));
  floor->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Create("Standard", "GarageFloor"));
  SceneObject* table = world.CreateObject("Turntable");
  table->AddComponent<MeshFilter>()->SetSharedMesh(TurntableMesh(look.turntableRadius));
  table->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Create("Standard", "GarageTurntable"));

  // Camera rig: the rig turns to face the car; the camera slides along it for the zoom.
  SceneObject* rig = world.CreateObject("GarageCameraRig");
  // The half turn points the rig along world -Z. The camera's local Z of -cameraDistance therefore
  // becomes world +Z: a distance of 6 puts it at z 6, looking back at the car in the centre.
  rig->SetRotation(Math::Euler(0.f, 180.f, 0.f));
  SceneObject* camObj = world.CreateObject("GarageCamera", rig);
  camObj->SetTag("MainCamera");
  camObj->SetLocalPosition(Vector3(0.f, look.cameraHeight, -look.cameraDistance));
  // The same angle that ZoomController works out for its "Far" pose. Position and pitch have to
  // agree with that pose, or the view would jump when the animator takes over.
  const float pitch = std::atan2(look.cameraHeight - look.lookAtHeight, look.cameraDistance) * Math::RAD2DEG;
  camObj->SetLocalRotation(Math::Euler(pitch, 0.f, 0.f));
  auto* camera = camObj->AddComponent<Camera>();
  camera->fieldOfView = look.fieldOfView;
  camera->nearClip = 0.3f;
  camera->farClip = 60.f;
  camera->clearMode = ClearMode::Sky;
  camObj->AddComponent<AudioListener>();
  auto* rigAnimator = rig->AddComponent<Animator>();
  // Unscaled time lets the zoom run on even when the game's time scale is slowed or zero.
  rigAnimator->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
  auto* garageCamera = rig->AddComponent<GarageCamera>();
  garageCamera->animator = rigAnimator;
  // ZoomController writes distances straight into local Z, so this copy carries them with the sign
  // turned, while the original keeps its positive values for the code above.
  GarageLookSettings zoom = look;
  zoom.cameraDistance = -look.cameraDistance;
  zoom.zoomDistance = -look.zoomDistance;
  rigAnimator->SetController(ZoomController(zoom));

  // Adds an event system only if the world has none, so that input isn't handled by two of them.
  if (!world.FindObjectOfType<EventSystem>(true)) world.CreateObject("EventSystem")->AddComponent<EventSystem>();

  // The garage's keeper of vehicles and colours, with the selection and the turntable controls.
  SceneObject* garage = world.CreateObject("Garage");
  SceneObject* cars = world.CreateObject("Vehicles");
  auto* unlock = garage->AddComponent<UnlockManager>();
  // UnlockManager receives pointers to the colour tables, not lists of its own, so those tables
  // must outlive it.
  unlock->bodyAndWheelColors = &FleetSkins::BodyAndWheelColors();
  unlock->emissionColors = &FleetSkins::EmissionColors();
  unlock->glassColors = &FleetSkins::GlassColors();
  // Keeps the fleet's order, so the position of a car in allVehicles is its position in
  // Fleet::Cars().
  for (const Fleet::FleetCar& car : Fleet::Cars()) unlock->allVehicles.push_back(BuildCar(world, *cars, car));
  auto* controls = garage->AddComponent<GarageControls>();
  auto* selection = garage->AddComponent<VehicleSelection>();
  controls->garageCamera = camera;
  controls->vehicleSelection = selection;

  auto* global = Management::GameManager::GlobalInfo();
  // Without global info the scene is still built, and both the popup and the main UI receive a
  // null task manager.
  TaskManager* taskManager = global ? global->TaskManager() : nullptr;

  // HUD: cash and gold.
  Canvas* hudCanvas = UiKit::CreateCanvas(world, "GarageHud", 5, false, CanvasSpace::Camera);
  auto* hud = hudCanvas->Object().AddComponent<GarageHud>();
  hud->cashText = MoneyPill(hudCanvas->Object(), "Cash", GarageIcons::Icon::Cash, Color::Hex(0x3DDC84), Vector2(0, 1),
                            Vector2(UiKit::EDGE_MARGIN, -UiKit::EDGE_MARGIN));
  hud->goldText = MoneyPill(hudCanvas->Object(), "Gold", GarageIcons::Icon::Gold, UiKit::PRIMARY, Vector2(1, 1),
                            Vector2(-UiKit::EDGE_MARGIN, -UiKit::EDGE_MARGIN));

  // Main screen.
  Canvas* mainCanvas = UiKit::CreateCanvas(world, "GarageMainUI", 10, true, CanvasSpace::Camera);
  SceneObject& m = mainCanvas->Object();
  auto* mainUI = m.AddComponent<GarageMainUI>();
  RectTransform* dragArea = UiKit::CreateRect(m, "DragArea");
  // Turning by drag works only in the middle of the screen. The insets leave out 560 at the bottom
  // for the buttons and 420 at the top for the car's name and the hint.
  dragArea->Stretch(0, 560, 0, 420);
  controls->dragArea = dragArea;
  Text* name = UiKit::CreateLabel(m, "VehicleName", "", 96.f);
  RectOf(*name)->Place(Vector2(0.5f, 1.f), Vector2(0, -230), Vector2(900, 130));
  Text* hint = UiKit::CreateLabel(m, "Hint", "Drag to turn", 34.f, UiKit::SECONDARY_TEXT, false);
  RectOf(*hint)->Place(Vector2(0.5f, 1.f), Vector2(0, -360), Vector2(700, 60));
  Button* previous = UiKit::CreateButton(m, "Previous", "<", ButtonStyle::Secondary, 80.f);
  RectOf(*previous)->Place(Vector2(0, 0.55f), Vector2(UiKit::EDGE_MARGIN, 0), Vector2(140, 180));
  Button* next = UiKit::CreateButton(m, "Next", ">", ButtonStyle::Secondary, 80.f);
  RectOf(*next)->Place(Vector2(1, 0.55f), Vector2(-UiKit::EDGE_MARGIN, 0), Vector2(140, 180));
  previous->OnClick.Add([selection] { selection->PreviousVehicle(); });
  next->OnClick.Add([selection] { selection->NextVehicle(); });
  // The three secondary buttons share this height above the bottom edge, and Drive sits below
  // them.
  const float row = 400.f;
  const float side = UiKit::EDGE_MARGIN;
  mainUI->customiseButton = MainButton(m, "Customise", "CUSTOMISE", GarageIcons::Icon::Customise,
                                       ButtonStyle::Secondary, Vector2(0, 0), Vector2(side, row), Vector2(300, 200));
  mainUI->taskButton = MainButton(m, "Tasks", "TASKS", GarageIcons::Icon::Tasks, ButtonStyle::Secondary,
                                  Vector2(0.5f, 0), Vector2(0, row), Vector2(300, 200));
  mainUI->unlockButton = MainButton(m, "Unlock", "UNLOCK", GarageIcons::Icon::Unlock, ButtonStyle::Secondary,
                                    Vector2(1, 0), Vector2(-side, row), Vector2(300, 200));
  mainUI->levelButton = MainButton(m, "Drive", "DRIVE", GarageIcons::Icon::Drive, ButtonStyle::Primary,
                                   Vector2(0.5f, 0), Vector2(0, UiKit::EDGE_MARGIN + 40), Vector2(640, 250));
  mainUI->selectedVehicleNameText = name;
  mainUI->garageCamera = garageCamera;
  mainUI->controls = controls;
  mainUI->vehicleSelection = selection;
  mainUI->unlockManager = unlock;
  mainUI->hud = hud;
  mainUI->taskManager = taskManager;
  // The two level rewards are found by their role rather than by an index, so the order of the
  // tasks doesn't matter here.
  mainUI->cashFromLevelTask = GameProgression().TaskFor(TaskRole::CashFromLevel);
  mainUI->goldFromLevelTask = GameProgression().TaskFor(TaskRole::GoldFromLevel);

  // Both popups are built before the click handlers are added, so the main UI already holds them
  // when the first click arrives.
  mainUI->repairCanvas = BuildRepairScreen(world, *selection, *controls);
  mainUI->taskPopupUI = BuildTaskPopup(world, taskManager);
  // MainButton puts the mode on the button's own object, so the lookup finds the Button there. The
  // return type is spelled out as a reference because a lambda would otherwise return the event by
  // value, and the handlers would be added to a copy.
  auto clicks = [](ButtonSpriteMode* mode) -> Event<>& { return mode->Object().GetComponent<Button>()->OnClick; };
  clicks(mainUI->customiseButton).Add([mainUI] { mainUI->OnCustomiseButtonClick(); });
  clicks(mainUI->levelButton).Add([mainUI] { mainUI->LoadGameScene(); });
  clicks(mainUI->taskButton).Add([mainUI] { mainUI->OnTaskButtonClick(); });
  clicks(mainUI->unlockButton).Add([mainUI] { mainUI->OnUnlockButtonClick(); });
  // Left until the end because both builders take the UnlockManager and the main UI, which by now
  // have their cars and references. The unlock sequence also gets the parent object of all cars.
  BuildUnlockSequence(world, *unlock, *cars, *mainUI);
  BuildCustomiseScreen(world, *unlock, *mainUI);
}

}  // namespace Korvane::Content

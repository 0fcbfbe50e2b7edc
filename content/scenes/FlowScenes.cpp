#include "content/scenes/FlowScenes.h"

#include "content/fx/FxScene.h"
#include "content/garage/GarageScene.h"
#include "content/records/LevelContent.h"
#include "content/road/RoadScene.h"
#include "content/road/RoadTemplates.h"
#include "content/scenes/SceneParts.h"
#include "content/ui/InterfaceScene.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/BackStack.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiKit.h"
#include "game/core/TemplateRegistry.h"
#include "game/core/VehicleInfo.h"
#include "game/fx/Rotator.h"
#include "game/services/GameManager.h"
#include "game/services/GlobalGameInfo.h"
#include "game/services/LevelSelection.h"
#include "game/services/MainMenuManager.h"
#include "game/services/SceneLoadManager.h"

namespace Korvane::Content {
namespace {

using Management::SceneLoadManager;
using UiKit::RectOf;

void EnsureEventSystem(World& world) {
  if (!world.FindObjectOfType<EventSystem>(true)) world.CreateObject("EventSystem")->AddComponent<EventSystem>();
}

// A slow glide along the road, so the menu's backdrop breathes without drawing the eye.
class BackdropDrift : public Component {
 public:
  float speed = 1.6f;  // metres per second
  float length = 60.f;  // then back to the start
  void OnUpdate() override {
    travelled = std::fmod(travelled + speed * Time::DeltaTime(), length);
    Object().SetPosition(start + Vector3(0, 0, travelled));
  }
  Vector3 start{0};

 private:
  float travelled = 0;
};

// The back key on the menu, at the bottom of the back stack: with no popup open above it, back opens
// the quit question, and on the question closes it again. It is the menu itself, so it never leaves
// the stack (it answers that it closed nothing).
class MainMenuBack : public Component, public BackHandler {
 public:
  Canvas* quitPopup = nullptr;
  void OnEnable() override { BackStack::Push(this); }
  void OnDisable() override { BackStack::Remove(this); }
  bool OnBack() override {
    if (!quitPopup) return false;
    if (quitPopup->IsShown())
      quitPopup->Hide();
    else
      quitPopup->Show();
    return false;
  }
};

Camera* SceneCamera(World& world, const char* name, float fov) {
  SceneObject* o = world.CreateObject(name);
  o->SetTag("MainCamera");
  auto* camera = o->AddComponent<Camera>();
  camera->fieldOfView = fov;
  camera->farClip = 300.f;
  return camera;
}

}  // namespace

void BuildMainMenuScene(World& world, Scene& /*scene*/) {
  DressRoadDaylight(world, 50.f, 170.f);
  // The road, still and empty, seen from just above the middle lane.
  RoadTemplates::Register();
  if (const Template* road = TemplateRegistry::Find(RoadTemplates::CITY_AVENUE)) {
    for (int i = 0; i < 4; ++i) {
      SceneObject* piece = world.Instantiate(*road);
      piece->SetPosition(Vector3(0, 0, 60.f * static_cast<float>(i)));
    }
  }
  Camera* camera = SceneCamera(world, "MenuCamera", 55.f);
  camera->Object().SetPosition(Vector3(0, 6.f, -6.f));
  camera->Object().SetRotation(Math::Euler(12.f, 0.f, 0.f));
  camera->Object().AddComponent<BackdropDrift>()->start = Vector3(0, 6.f, -6.f);

  EnsureEventSystem(world);
  Canvas* canvas = UiKit::CreateCanvas(world, "MainMenu", 10, true, CanvasSpace::Camera);
  SceneObject& root = canvas->Object();
  Text* title = UiKit::CreateLabel(root, "Title", "KORVANE\nDRIVE", 150);
  RectOf(*title)->Place({0.5f, 0.74f}, {0, 0}, {980, 420});
  Button* play = UiKit::CreateButton(root, "Play", "PLAY", UiKit::ButtonStyle::Primary, 96);
  RectOf(*play)->Place({0.5f, 0.3f}, {0, 0}, {620, 220});
  auto* menu = root.AddComponent<Management::MainMenuManager>();
  play->OnClick.Add([menu] { menu->LoadGarageScene(); });
  BuildSettingsScreen(world, &GameSoundManager());

  // The quit question, on top of the menu.
  Canvas* quit = UiKit::CreateCanvas(world, "QuitPopup", 50, true, CanvasSpace::Camera);
  SceneObject& q = quit->Object();
  Image* shade = UiKit::CreatePanel(q, "Shade", Color::Hex(0x1E2230, 0.72f), 0.f);
  RectOf(*shade)->Stretch(0, 0, 0, 0);
  RectOf(*shade)->SetIgnoreSafeArea(true);
  Image* panel = UiKit::CreatePanel(q, "Panel");
  RectOf(*panel)->Place({0.5f, 0.5f}, {0, 0}, {880, 560});
  Text* ask = UiKit::CreateLabel(panel->Object(), "Question", "QUIT THE GAME?", 72);
  RectOf(*ask)->Place({0.5f, 0.72f}, {0, 0}, {800, 160});
  Button* yes = UiKit::CreateButton(panel->Object(), "Quit", "QUIT", UiKit::ButtonStyle::Secondary, 60);
  RectOf(*yes)->Place({0.5f, 0.25f}, {-200, 0}, {360, 160});  // the pivot sits at the anchor: offsets, not anchors, set them apart
  Button* no = UiKit::CreateButton(panel->Object(), "Stay", "STAY", UiKit::ButtonStyle::Primary, 60);
  RectOf(*no)->Place({0.5f, 0.25f}, {200, 0}, {360, 160});
  // Quitting goes the window's way: a pause first (which saves), then the end.
  yes->OnClick.Add([] {
    if (Application* app = Application::Current()) app->RequestQuit();
  });
  no->OnClick.Add([quit] { quit->Hide(); });
  quit->Hide();
  root.AddComponent<MainMenuBack>()->quitPopup = quit;
}

void BuildGarageFlowScene(World& world, Scene& scene) {
  auto* selection = world.CreateObject("LevelSelection")->AddComponent<Management::LevelSelection>();
  selection->levels = PlayableLevels();
  BuildGarageScene(world, scene);
}

void RegisterFlowScenes(World& world) {
  world.RegisterScene(SceneLoadManager::MAIN_MENU_SCENE, "MainMenu", BuildMainMenuScene);
  world.RegisterScene(SceneLoadManager::GARAGE_SCENE, "Garage", BuildGarageFlowScene);
}

void BuildLoadingScreen(PersistentSceneParts& parts) {
  SceneLoadManager* loader = parts.sceneLoader;
  // Drawn over the fade's cover, so the spinner shows on the dark screen while a scene loads.
  Canvas* canvas = UiKit::CreateCanvas(parts.world, "SceneLoadCanvas", 200, false);
  SceneObject& root = canvas->Object();
  // The fade covers the scene cameras but not the scenes' own screens: the loading screen does.
  Image* cover = UiKit::CreatePanel(root, "Cover", Color::Black(), 0.f);
  RectOf(*cover)->Stretch(0, 0, 0, 0);
  RectOf(*cover)->SetIgnoreSafeArea(true);
  Image* ring = UiKit::CreateRadialGauge(root, "LoadingIcon", 0.72f);
  RectOf(*ring)->Place({0.5f, 0.5f}, {0, 0}, {200, 200});
  RectOf(*ring)->SetPivot({0.5f, 0.5f});
  auto* spin = ring->Object().AddComponent<Rotator>();
  spin->axis = Vector3(0, 0, -1);  // clockwise on screen
  spin->speed = 360.f;
  Text* label = UiKit::CreateLabel(root, "Label", "LOADING", 52, UiKit::SECONDARY_TEXT, false);
  RectOf(*label)->Place({0.5f, 0.5f}, {0, -190}, {700, 100});
  loader->sceneLoadCanvas = canvas;
  loader->loadingIcon = spin;
  canvas->Hide();
  spin->SetEnabled(false);

  // Every variant the scene's materials may pick, compiled behind the loading screen.
  for (const char* shader : {"Standard", "Unlit/Color", "Unlit/Transparent", "Road/ColorMaskLight"})
    if (Shader::Find(shader)) loader->garageSceneVariants.AddAllVariants(shader);
  for (const char* shader : {"Standard", "Unlit/Color", "Unlit/Transparent", "Road/ColorMaskLight",
                             "LaneObjects/Glow", "Particles/Additive", "Particles/Alpha"})
    if (Shader::Find(shader)) loader->gameSceneVariants.AddAllVariants(shader);
}

}  // namespace Korvane::Content

/*
 * Puts the module manager on the level object and sets the global render settings and the sun; the
 * daylight is a separate function, so a scene without a module manager can use it with its own fog
 * distances.
 */
#include "content/road/RoadScene.h"

#include "content/scenes/SceneParts.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/World.h"
#include "game/road/ModuleManager.h"

namespace Korvane::Content {

void BuildRoadScene(GameSceneParts& parts) {
  parts.level->AddComponent<ModuleManager>();

  DressRoadDaylight(parts.world, 70.f, 230.f);
}

void DressRoadDaylight(World& world, float fogStart, float fogEnd) {
  RenderSettingsData& look = RenderSettings::Get();
  look.skyTop = Color::Hex(0x6FB6E8);
  look.skyHorizon = Color::Hex(0xEEF3F6);
  // Fog shares the horizon's colour, so far road fades into the sky without a visible edge.
  look.fogColor = look.skyHorizon;
  look.fog = true;
  look.fogStart = fogStart;
  look.fogEnd = fogEnd;
  look.ambient = Color::Hex(0x8A9BB8);
  SceneObject* sun = world.CreateObject("Sun");
  sun->SetRotation(Math::LookRotation(Math::Normalized(Vector3(-0.35f, -0.85f, 0.45f))));
  auto* light = sun->AddComponent<Light>();
  light->color = Color::Hex(0xFFF1DC);
  light->intensity = 1.05f;
}

}  // namespace Korvane::Content

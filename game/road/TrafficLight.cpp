/*
 * Runs a timer that gives the light a random colour while its renderer is visible; spawning and
 * despawning switch the light and its mask together.
 */
#include "game/road/TrafficLight.h"

#include "engine/core/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "engine/render/Renderer.h"
#include "game/skins/ColorMaskRenderer.h"

namespace Korvane {

void TrafficLight::OnCreate() {
  colorMaskRenderer = Object().GetComponent<Korvane::ColorMaskRenderer>();
  // The light switches only while seen, headless too; its colour mask draws the object's renderer.
  if (Korvane::Renderer* r = Object().GetComponent<Korvane::Renderer>()) r->WatchVisibility();
}

void TrafficLight::OnUpdate() {
  if (!colorMaskRenderer || !colorMaskRenderer->Renderer() || !colorMaskRenderer->Renderer()->IsVisible()) return;
  // The timer stands still while unseen. At 0.1 s a frame it reaches 0.4 on the fourth update and
  // the fifth switches, so the real interval depends on the frame rate.
  if (time < SWITCH_TIME) {
    time += Time::DeltaTime();
    return;
  }
  time = 0;
  colorMaskRenderer->SetRandomRendererColors(Random::Range(0, 3));
}

void TrafficLight::Spawn() {
  SetEnabled(true);
  if (!colorMaskRenderer) return;
  colorMaskRenderer->SetEnabled(true);
  colorMaskRenderer->SetRandomRendererColors(-1);
}

void TrafficLight::Despawn() {
  SetEnabled(false);
  if (colorMaskRenderer) colorMaskRenderer->SetEnabled(false);
}

}  // namespace Korvane

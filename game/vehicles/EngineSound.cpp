/*
 * Passes the parent vehicle's state to the audio source in each late update, and does nothing when
 * either of them is missing.
 */
#include "game/vehicles/EngineSound.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/scene/SceneObject.h"
#include "game/vehicles/RoadVehicle.h"

namespace Korvane {

void EngineSound::OnCreate() { vehicle = Object().GetComponentInParent<RoadVehicle>(); }

// With the default values a speed of 50 gives 0.7 + 0.65 = 1.35, and 100 gives 2.0, which is cut
// to 1.8.
float EngineSound::PitchFor(float speed) const { return std::clamp(idlePitch + pitchPerSpeed * speed, 0.1f, maxPitch); }

void EngineSound::OnLateUpdate() {
  if (!source || !vehicle) return;
  const bool running = vehicle->IsActive() && !vehicle->Crashed();
  source->SetVolume(running ? volume : 0.f);
  source->SetPitch(PitchFor(vehicle->Speed()));
}

}  // namespace Korvane

/*
 * Turns vehicle state into lights and sounds. The lamps and the horn poll their vehicle every
 * frame and act only when the answer changes, so each keeps the last answer. The train's sounds do
 * not poll: they start and stop through the vehicle's spawn and despawn events.
 */
#include "game/vehicles/Headlights.h"

#include "engine/audio/AudioSource.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "game/fx/SoundGroup.h"
#include "game/road/Lane.h"
#include "game/vehicles/RoadVehicle.h"

namespace Korvane {

bool Headlights::FacesPlayer(const Vehicle& v, const RoadVehicle* road) {
  if (!v.IsActive() || !v.Lane() || v.Lane()->Crossing()) return false;
  if (road && road->Crashed()) return false;
  return v.DriveDirection() == Flow::Negative;
}

void Headlights::OnCreate() {
  vehicle = Object().GetComponent<Vehicle>();
  roadVehicle = Object().GetComponent<RoadVehicle>();
  // Called directly because lit starts as true: this switches off glows that were authored as
  // enabled and brings the flag in line with them.
  Show(false);
}

void Headlights::Show(bool on) {
  lit = on;
  for (Korvane::Renderer* r : glows)
    if (r) r->SetEnabled(on);
}

void Headlights::OnLateUpdate() {
  const bool on = vehicle && FacesPlayer(*vehicle, roadVehicle);
  if (on != lit) Show(on);
}

// ---- horn ----

void VehicleHorn::OnCreate() { vehicle = Object().GetComponent<RoadVehicle>(); }

void VehicleHorn::OnUpdate() {
  // The wrecked check matters because a crash leaves driveState as it was.
  const bool stopped = vehicle && vehicle->IsActive() && !vehicle->Crashed() && vehicle->driveState == DriveState::Stop;
  if (stopped && !wasStopped && source && hornSounds)
    if (const AudioClipPtr& clip = hornSounds->GetRandomSound()) source->PlayOneShot(clip);
  // Stored even when no clip was played, so a stop that lasts 30 frames gets one attempt at a
  // honk, in its first frame.
  wasStopped = stopped;
}

// ---- train ----

void TrainSound::OnCreate() {
  vehicle = Object().GetComponent<Vehicle>();
  if (!vehicle) return;
  vehicle->OnVehicleSpawnEvent.Add(this, &TrainSound::Started);
  vehicle->OnVehicleDespawnEvent.Add(this, &TrainSound::Stopped);
}

// Removes exactly the two handlers added in OnCreate, so the vehicle's events do not call a
// destroyed component.
void TrainSound::OnDestroy() {
  if (!vehicle) return;
  vehicle->OnVehicleSpawnEvent.Remove(this, &TrainSound::Started);
  vehicle->OnVehicleDespawnEvent.Remove(this, &TrainSound::Stopped);
}

void TrainSound::Started() {
  if (rumble && rumble->Clip()) rumble->Play();
  if (horn && hornSounds)
    if (const AudioClipPtr& clip = hornSounds->GetRandomSound()) horn->PlayOneShot(clip);
}

void TrainSound::Stopped() {
  if (rumble) rumble->Stop();
  if (horn) horn->Stop();
}

}  // namespace Korvane

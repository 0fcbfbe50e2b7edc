/*
 * Shields the car for as long as the ability's time lasts. Run switches the car's protection, the
 * shield's collisions and the hum on, drains the time each frame and undoes it all at the end.
 * Contacts arrive separately: they notify the object hit, raise the shared event and set hitFlash,
 * which Run turns into the colour change.
 */
#include "game/abilities/ForceField.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/abilities/IForceFieldListener.h"
#include "game/fx/SoundGroup.h"
#include "game/skins/ShaderParamCache.h"
#include "game/vehicles/PlayerVehicle.h"

namespace Korvane {

OnBarrierHit& ForceField::OnBarrierHitEvent() {
  static OnBarrierHit event;
  return event;
}

void ForceField::OnCreate() {
  renderer = Object().GetComponentInChildren<Korvane::Renderer>(true);
  body = Object().GetComponent<RigidBody>();
  if (renderer) renderer->GetMaterial();  // the shield's colour is its own
  SetSolid(false);
}

void ForceField::OnEnable() {
  if (!playerVehicle) playerVehicle = GetWorld().FindObjectOfType<PlayerVehicle>();
  SetShieldColor(color);
}

Color ForceField::CurrentColor() const {
  if (!renderer || !renderer->SharedMaterial()) return color;
  return renderer->SharedMaterial()->GetColor(ShaderParamCache::Get().Color);
}

void ForceField::SetShieldColor(const Color& c) {
  if (renderer) renderer->GetMaterial().SetColor(ShaderParamCache::Get().Color, c);
}

void ForceField::SetSolid(bool solid) {
  if (body) body->SetDetectCollisions(solid);
}

void ForceField::OnContactEnter(const Contact& contact) {
  if (!running || !contact.other || contact.other->IsTrigger()) return;
  // Stays false when the other object has no listener, so the event is still raised for plain
  // solid things, with false.
  bool initialHit = false;
  if (auto* listener = contact.OtherRoot().GetComponent<IForceFieldListener>()) {
    // A contact without points falls back to the position of the object touched.
    const Vector3 point = contact.pointCount > 0 ? contact.GetContact(0).point : contact.other->Object().Position();
    listener->OnForceFieldHit(point, initialHit);
  }
  hitFlash = true;
  if (initialHit && humSource && hitSounds)
    if (const AudioClipPtr& clip = hitSounds->GetRandomSound()) humSource->PlayOneShot(clip);
  OnBarrierHitEvent().Raise(initialHit);
}

Routine ForceField::Run() {
  OnStarted();
  if (!playerVehicle) playerVehicle = GetWorld().FindObjectOfType<PlayerVehicle>();
  if (playerVehicle) {
    playerVehicle->indestructable = true;
    playerVehicle->allowNudge = false;
  }
  SetSolid(true);
  if (humSource) humSource->Play();
  float flashTimer = 0;
  while (!stopRequested) {
    useTime = std::max(0.f, useTime - Time::DeltaTime());
    if (hitFlash) {
      // With frames of 0.125 s and a duration of 0.3 s the timer reads 0.125, 0.25, then 0.3, and
      // the third frame restores the colour. A hit during the flash does not restart it.
      flashTimer = std::clamp(flashTimer + Time::DeltaTime(), 0.f, changeDuration);
      SetShieldColor(hitColor);
      if (flashTimer >= changeDuration) {
        SetShieldColor(color);
        hitFlash = false;
        flashTimer = 0;
      }
    }
    if (useTime <= 0) break;
    co_await NextFrame();
  }
  // Time running out and a requested stop both come through here. OnFinished is last, once the
  // shield is off again.
  if (playerVehicle) {
    playerVehicle->allowNudge = true;
    playerVehicle->indestructable = false;
  }
  SetSolid(false);
  hitFlash = false;
  SetShieldColor(color);
  if (humSource) humSource->Stop();
  OnFinished();
}

}  // namespace Korvane

/*
 * Each frame, outside pauses and scene loads, the first touch is turned into a spin speed for the
 * selected vehicle. One finger is latched when it lands, its movement adds to the speed, and once
 * it rests, lifts or leaves the area the speed decays while the car keeps turning.
 */
#include "game/garage/GarageControls.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/services/GameManager.h"
#include "game/services/SceneLoadManager.h"
#include "game/garage/GarageVehicle.h"
#include "game/garage/VehicleSelection.h"

namespace Korvane {

using Management::GameManager;

// The turn is multiplied on the right of the current rotation, so it is about the vehicle's own
// vertical axis.
void GarageControls::Turn(float degrees) {
  GarageVehicle* vehicle = vehicleSelection ? vehicleSelection->Selected() : nullptr;
  if (!vehicle) return;
  SceneObject& o = vehicle->Object();
  o.SetRotation(o.Rotation() * Math::Euler(0.f, degrees, 0.f));
}

void GarageControls::OnUpdate() {
  // Returning here also freezes a running flick, which resumes with its speed intact.
  if (controlMode != ControlMode::Preview || GameManager::IsPaused()) return;
  if (auto* loader = GameManager::SceneLoadManager(); loader && loader->Loading()) return;
  if (Input::TouchCount() > 0 && garageCamera) {
    const Touch touch = Input::GetTouch(0);
    const bool inside = !dragArea || dragArea->ContainsScreenPoint(touch.position);
    if (inside) {
      switch (touch.phase) {
        case TouchPhase::Began: {
          const EventSystem* events = EventSystem::Current();
          // Only a finger that lands clear of the interface while none is latched takes the spin;
          // movement of any other is ignored below.
          if (fingerId == -1 && !(events && events->IsPointerOverInterface(touch.fingerId))) fingerId = touch.fingerId;
          break;
        }
        case TouchPhase::Moved:
          if (touch.fingerId == fingerId) {
            const Vector2 centre(static_cast<float>(Screen::Width()) * 0.5f,
                                 static_cast<float>(Screen::Height()) * 0.5f);
            // Both points lie at depth 1, so their difference is the finger's movement in world
            // units there.
            const Vector3 a = garageCamera->ScreenToWorldPoint(Vector3(centre, 1.f));
            const Vector3 b = garageCamera->ScreenToWorldPoint(Vector3(centre + touch.deltaPosition, 1.f));
            // Along the camera's right, so a drag to the right turns the car the same way on screen.
            const float across = glm::dot(b - a, garageCamera->Object().Right());
            // Speed builds up across frames: a movement of 0.02 adds 0.2 degrees per frame at the
            // default acceleration, and 4.9 plus 0.2 is held at 5.
            turnVehicleVelocity =
                std::clamp(turnVehicleVelocity + across * turnAcceleration, -maxTurnSpeed, maxTurnSpeed);
            Turn(turnVehicleVelocity);
            turning = true;
          }
          break;
        case TouchPhase::Stationary:
          turning = false;
          break;
        case TouchPhase::Ended:
          if (touch.fingerId == fingerId) {
            fingerId = -1;
            turning = false;
          }
          break;
        case TouchPhase::Cancelled:
          break;
      }
    } else {
      turning = false;
    }
  }
  // At 60 frames a second a flick loses about 0.17 per frame, so from 5 it dies in roughly half a
  // second.
  if (!turning && std::fabs(turnVehicleVelocity) >= STOP_SPEED) {
    const float sign = turnVehicleVelocity > 0 ? 1.f : -1.f;
    turnVehicleVelocity =
        std::clamp(turnVehicleVelocity - sign * turnAcceleration * Time::DeltaTime(), -maxTurnSpeed, maxTurnSpeed);
    Turn(turnVehicleVelocity);
  }
  if (GarageVehicle* vehicle = vehicleSelection ? vehicleSelection->Selected() : nullptr)
    lastRotation = vehicle->Object().Rotation();
}

}  // namespace Korvane

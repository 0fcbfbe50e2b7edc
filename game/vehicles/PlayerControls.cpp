/*
 * Turns the first touch and the desktop keys into calls on the player's car and the ability
 * manager. A touch that begins off the interface claims fingerId, and until it is released only
 * that finger can swipe or tap. Movement is scaled to a reference step, converted to world units
 * and compared with the swipe distance. The touch is handled before the hold time is advanced, so
 * a release is judged by the time gathered up to the frame before.
 */
#include "game/vehicles/PlayerControls.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"
#include "game/abilities/AbilityManager.h"
#include "game/vehicles/PlayerVehicle.h"

namespace Korvane {

void PlayerControls::OnCreate() { abilityManager = Object().GetComponent<AbilityManager>(); }

// Projects the screen centre and the centre plus the movement at the same depth of 1, then
// subtracts them, which leaves only the displacement. Without a camera the result is zero, which
// never counts as a swipe.
Vector3 PlayerControls::ScreenMovementToWorld(const Vector2& pixels) const {
  const Korvane::Camera* camera = gameCamera ? gameCamera : Korvane::Camera::Main();
  if (!camera) return Vector3(0);
  const Vector3 c(static_cast<float>(camera->PixelWidth()) * 0.5f, static_cast<float>(camera->PixelHeight()) * 0.5f,
                  1.f);
  return camera->ScreenToWorldPoint(c + Vector3(pixels, 0.f)) - camera->ScreenToWorldPoint(c);
}

Vector2 PlayerControls::MovementPerReferenceStep(const Vector2& pixels, float realStep) {
  // Six pixels in 1/30 s become 3, and in 1/120 s they become 12. The lower limit caps the factor
  // at 4 and also prevents a division by zero.
  const float step = std::max(realStep, SWIPE_SHORTEST_STEP);
  return pixels * (SWIPE_REFERENCE_STEP / step);
}

bool PlayerControls::OverInterface(const Touch& touch) const {
  return EventSystem::Raycast(GetWorld(), touch.position) != nullptr;
}

bool PlayerControls::CanSwipe() const {
  // While a turn or jump clip runs, further movement of the same finger is ignored, so one long
  // swipe does not restart it every frame.
  return playerVehicle && !playerVehicle->Crashed() && !playerVehicle->IsTurningOrJumping();
}

void PlayerControls::TryTap() {
  if (abilityManager) abilityManager->TryActivateReadyAbility();
}

void PlayerControls::OnUpdate() {
  if (!playerVehicle) return;
  if (Input::TouchCount() > 0) HandleTouch(Input::GetTouch(0));
  // A release has just set fingerId to -1, so the time is cleared in that same frame, after the
  // tap check has read it.
  if (fingerId == -1)
    tapDownTime = 0;
  else
    tapDownTime += Time::DeltaTime();
  if (keyboard) HandleKeys();
}

void PlayerControls::HandleTouch(const Touch& touch) {
  switch (touch.phase) {
    case TouchPhase::Began:
      if (fingerId == -1 && (!EventSystem::Exists() || !OverInterface(touch))) fingerId = touch.fingerId;
      break;
    case TouchPhase::Moved: {
      if (touch.fingerId != fingerId || !CanSwipe()) break;
      // Real time, not game time: slow motion must not make swipes easier.
      const Vector3 w =
          ScreenMovementToWorld(MovementPerReferenceStep(touch.deltaPosition, Time::UnscaledDeltaTime()));
      if (w.y > SWIPE_WORLD_DISTANCE) {
        playerVehicle->Jump();
        // Remembered until the release, so that a quick upward flick does not also count as a tap.
        lastFrameJump = true;
      } else if (w.x > SWIPE_WORLD_DISTANCE) {
        playerVehicle->TryTurnRight();
      } else if (w.x < -SWIPE_WORLD_DISTANCE) {
        playerVehicle->TryTurnLeft();
      }
      break;
    }
    case TouchPhase::Ended: {
      if (touch.fingerId != fingerId) break;
      fingerId = -1;
      if (!EventSystem::Exists()) {
        lastFrameJump = false;
        break;
      }
      // Released over the interface: no tap, and the jump mark stays as it was.
      if (OverInterface(touch)) break;
      // A tap has to be short, must not have jumped and must not end during a lane change.
      if (tapDownTime <= tapTimeRange && !lastFrameJump && !playerVehicle->IsTurning()) TryTap();
      lastFrameJump = false;
      break;
    }
    case TouchPhase::Stationary:
    case TouchPhase::Cancelled:
      break;
  }
}

void PlayerControls::HandleKeys() {
  const bool left = Input::GetKeyDown(KeyCode::LeftArrow) || Input::GetKeyDown(KeyCode::A);
  const bool right = Input::GetKeyDown(KeyCode::RightArrow) || Input::GetKeyDown(KeyCode::D);
  const bool up = Input::GetKeyDown(KeyCode::UpArrow) || Input::GetKeyDown(KeyCode::W);
  if ((left || right || up) && CanSwipe()) {
    // With several keys pressed in one frame, up wins over right, and right over left.
    if (up)
      playerVehicle->Jump();
    else if (right)
      playerVehicle->TryTurnRight();
    else
      playerVehicle->TryTurnLeft();
  }
  if (Input::GetKeyDown(KeyCode::Space) && !playerVehicle->IsTurning()) TryTap();
}

}  // namespace Korvane

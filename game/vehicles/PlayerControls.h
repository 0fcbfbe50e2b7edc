// The player's steering: one finger on the road. A swipe sideways changes lane, a swipe upwards
// jumps, a short tap fires the ready ability. A swipe is judged every frame from that frame's
// movement alone, turned into world units through the game camera; upwards wins over sideways.
// The movement is taken per sixtieth of a second of real time, so a gesture acts the same at 30, 60
// or 120 frames per second.
// On desktop the mouse is the finger, and the arrow keys, A/D/W and space stand for the touches.
#pragma once
#include "engine/scene/Component.h"

namespace Korvane {

class AbilityManager;
class Camera;
class PlayerVehicle;
struct Touch;

class PlayerControls : public Component {
 public:
  static constexpr float SWIPE_WORLD_DISTANCE = 0.05f;  // world units of movement in a sixtieth of a second
  static constexpr float SWIPE_REFERENCE_STEP = 1.f / 60.f;
  // A frame shorter than this counts as this long: a tiny step must not blow a twitch up into a flick.
  static constexpr float SWIPE_SHORTEST_STEP = 1.f / 240.f;

  float tapTimeRange = 0.2f;              // seconds: the longest touch that counts as a tap
  Korvane::Camera* gameCamera = nullptr;  // turns screen movement into world movement
  bool keyboard = true;                   // the desktop keys stand in for swipes and taps

  void SetPlayerVehicle(PlayerVehicle* vehicle) { playerVehicle = vehicle; }
  PlayerVehicle* Vehicle() const { return playerVehicle; }
  int FingerId() const { return fingerId; }
  float TapDownTime() const { return tapDownTime; }
  bool LastFrameJump() const { return lastFrameJump; }

  // The world displacement of a movement of `pixels` at the centre of the screen.
  Vector3 ScreenMovementToWorld(const Vector2& pixels) const;
  // A frame's movement as the movement of a sixtieth of a second, from the frame's real step.
  static Vector2 MovementPerReferenceStep(const Vector2& pixels, float realStep);

  void OnCreate() override;
  void OnUpdate() override;

 private:
  void HandleTouch(const Touch& touch);
  void HandleKeys();
  bool OverInterface(const Touch& touch) const;
  bool CanSwipe() const;
  void TryTap();

  AbilityManager* abilityManager = nullptr;
  PlayerVehicle* playerVehicle = nullptr;
  int fingerId = -1;
  float tapDownTime = 0;
  bool lastFrameJump = false;
};

}  // namespace Korvane

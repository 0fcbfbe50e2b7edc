// korvane-sim's stand-in for the driving: until the player's car drives by itself, the sim moves it
// (or, without a car, the camera rig) along +z at the level's start speed, so the road ahead is
// generated and taken away as in a drive. It also lends the rig a camera when the rig has none of
// its own, so screenshots see the road.
#pragma once
#include <cstdint>
#include <string>

#include "apps/korvane-sim/SimRegistry.h"
#include "engine/scene/World.h"

namespace Korvane {
class Camera;
class Helicopter;
class ModuleManager;
class Road;
namespace Management {
class LevelManager;
}
}  // namespace Korvane

namespace Korvane::Sim {

class RoadDrive : public FrameSystem, public SimPart {
 public:
  explicit RoadDrive(SimRegistry& /*registry*/) {}
  ~RoadDrive() override;
  // After the game scene was asked for and before the screenshot's renderer looks for cameras.
  bool Begin(World& world) override;
  // Before the world goes.
  void End();
  void FrameBegin() override;
  void Render() override;

  // Summary fields: ",\"drawCalls\":..." for the JSON line, and a line of text.
  std::string JsonFields() const override;
  std::string TextSummary() const override;

 private:
  class Host;
  bool Attach();

  World* world_ = nullptr;
  Management::LevelManager* manager_ = nullptr;
  Helicopter* rig_ = nullptr;
  ModuleManager* modules_ = nullptr;
  SceneObject* cameraObject_ = nullptr;
  Camera* camera_ = nullptr;
  const Road* lastActiveRoad_ = nullptr;
  SceneObject* mover_ = nullptr;  // what was moved last frame: the car or the rig
  float lastZ_ = 0;
  float driven_ = 0;  // metres this stand-in moved it
  int regenerations_ = 0;
};

}  // namespace Korvane::Sim

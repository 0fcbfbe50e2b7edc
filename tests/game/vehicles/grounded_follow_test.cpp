// The ground shadow: under the followed renderer's centre on the floor, turned with its yaw only,
// narrower when the body rolls or pitches.
#include <gtest/gtest.h>

#include <memory>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/vehicles/GroundedFollow.h"

namespace Korvane {
namespace {

// Builds a 20 by 20 floor and a box-shaped body whose child is the shadow, then runs one frame so
// that the shadow has followed once before a test reads it.
class Grounding : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Clock::Reset();
    Physics::ResetLayerNames();
    world = std::make_unique<World>();
    physics = std::make_unique<PhysicsWorld>(*world);
    SceneObject* floor = world->CreateObject("Floor");
    floor->SetLayer(Physics::NameToLayer("Floor"));
    floor->SetPosition(Vector3(0, 0.5f, 0));  // top at y = 1
    floor->AddComponent<BoxCollider>()->SetSize(Vector3(20, 1, 20));
    body = world->CreateObject("Body");
    body->AddComponent<MeshFilter>()->SetSharedMesh(MeshBuilder().Box(Vector3(0), Vector3(2, 1, 4)).Build("box"));
    auto* renderer = body->AddComponent<MeshRenderer>();
    // As a child of the body the shadow would inherit its tilt and height, so the follow has to
    // give it a world position and rotation of its own.
    SceneObject* shadowObj = world->CreateObject("Shadow", body);
    shadowObj->SetLocalScale(Vector3(2, 1, 4));
    shadow = shadowObj->AddComponent<GroundedFollow>();
    shadow->applyScale = true;
    shadow->followRenderer = renderer;
    world->Frame(1.f / 60.f);
  }
  void TearDown() override {
    // The physics world was built on a reference to the world, so it goes first.
    physics.reset();
    world.reset();
  }
  void Place(const Vector3& position, const Vector3& euler) {
    body->SetPositionAndRotation(position, Math::Euler(euler));
    world->Frame(1.f / 60.f);
  }
  std::unique_ptr<World> world;
  std::unique_ptr<PhysicsWorld> physics;
  SceneObject* body = nullptr;
  GroundedFollow* shadow = nullptr;
};

TEST_F(Grounding, LiesOnTheFloorUnderTheBodyTurnedWithItsYawAndNarrowerWhenTilted) {
  struct Case {
    const char* what;
    Vector3 position, euler;
    float y, scaleX, scaleZ, yaw;
  };
  // The floor is hit at y = 1 and the shadow lies 0.015 above it; with no floor in reach, from too
  // high up or past its edge at x = 10, the height falls back to 0.015. A roll of 60 degrees gives
  // a width of 2 * cos 60 = 1, and a quarter turn, whose cosine is 0, still gives 1, so a roll
  // takes off half the width at most. Pitch shortens the length instead: 4 * cos 30 = 3.46.
  const Case cases[] = {
      {"level", {3, 3, 2}, {0, 0, 0}, 1.015f, 2, 4, 0},
      {"turned", {3, 3, 2}, {0, 40, 0}, 1.015f, 2, 4, 40},
      {"rolled a quarter turn", {3, 3, 2}, {0, 0, 90}, 1.015f, 1, 4, 0},
      {"rolled 60 degrees", {3, 3, 2}, {0, 0, 60}, 1.015f, 1, 4, 0},
      {"pitched 30 degrees", {3, 3, 2}, {30, 0, 0}, 1.015f, 2, 4 * 0.8660254f, 0},
      {"high above the floor", {3, 40, 2}, {0, 0, 0}, 0.015f, 2, 4, 0},
      {"off the floor", {60, 3, 2}, {0, 0, 0}, 0.015f, 2, 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Place(c.position, c.euler);
    const SceneObject& s = shadow->Object();
    EXPECT_NEAR(s.Position().x, c.position.x, 1e-3f);
    EXPECT_NEAR(s.Position().z, c.position.z, 1e-3f);
    EXPECT_NEAR(s.Position().y, c.y, 0.05f);
    EXPECT_NEAR(s.LocalScale().x, c.scaleX, 1e-3f);
    EXPECT_NEAR(s.LocalScale().z, c.scaleZ, 1e-3f);
    EXPECT_NEAR(Math::Angle(s.Rotation(), Math::Euler(0, c.yaw, 0)), 0.f, 0.05f);
  }
}

}  // namespace
}  // namespace Korvane

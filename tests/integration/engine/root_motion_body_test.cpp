// A lane-change clip in physics mode moves a kinematic body exactly one lane and calls back once,
// with the simulation seeing the body where the root motion put it.
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace Korvane {
namespace {

class Driver : public Component {
 public:
  RigidBody* body = nullptr;
  Animator* animator = nullptr;
  int completions = 0;
  int lastDirection = 0;
  void OnCreate() override {
    body = Object().GetComponent<RigidBody>();
    animator = Object().GetComponent<Animator>();
  }
  void OnRootMotion(const Vector3& d, const Quaternion&) override { body->MovePosition(body->Position() + d); }
  bool Invoke(const char* op, int arg) override {
    if (std::string(op) != "OnTurnComplete") return false;
    ++completions;
    lastDirection = arg;
    animator->SetInteger("Direction", 0);
    return true;
  }
};

TEST(RootMotionBody, LaneChangeMovesAKinematicBodyOneLaneAndEndsOnce) {
  Time::Clock::Reset();
  World world;
  PhysicsWorld physics(world);
  auto clip = std::make_shared<AnimationClip>("TurnRight");
  clip->SetRootPosition(AnimationCurve::Smooth({{0.f, 0.f}, {0.45f, 4.5f}}), {}, {});
  clip->AddEvent(0.45f, "OnTurnComplete", 1);
  auto ctl = std::make_shared<AnimatorController>();
  ctl->AddParameter("Direction", AnimatorParameterType::Int);
  auto& base = ctl->AddLayer("Base");
  auto& drive = base.AddState("Drive");
  auto& turn = base.AddState("TurnRight", clip);
  base.AddTransition(drive, turn).WhenEquals("Direction", 1);
  base.AddTransition(turn, drive).AtExitTime(1.f);

  world.BeginConstruction();
  SceneObject* car = world.CreateObject("car");
  car->SetPosition({0, 0.5f, 0});
  auto* body = car->AddComponent<RigidBody>();
  body->SetKinematic(true);
  body->SetUseGravity(false);
  car->AddComponent<BoxCollider>();
  auto* animator = car->AddComponent<Animator>();
  auto* driver = car->AddComponent<Driver>();
  world.EndConstruction();
  animator->SetController(ctl);
  animator->SetUpdateMode(AnimatorUpdateMode::Physics);
  animator->SetApplyRootMotion(true);

  world.Frame(1.f / 60);
  animator->SetInteger("Direction", 1);
  float maxSideSpeed = 0;
  for (int f = 0; f < 90; ++f) {
    world.Frame(1.f / 60);
    maxSideSpeed = std::max(maxSideSpeed, body->Velocity().x);
  }
  EXPECT_NEAR(body->Position().x, 4.5f, 1e-4f);
  EXPECT_NEAR(car->Position().x, 4.5f, 1e-4f);
  EXPECT_EQ(driver->completions, 1);
  EXPECT_EQ(driver->lastDirection, 1);
  // The body moved by steps, so its velocity read as motion while it turned, and reads zero at rest.
  EXPECT_GT(maxSideSpeed, 4.5f / 0.45f * 0.9f);
  EXPECT_NEAR(body->Velocity().x, 0.f, 1e-3f);
}

}  // namespace
}  // namespace Korvane

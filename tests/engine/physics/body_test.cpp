// Rigid bodies: kinds, kinematic velocity, teleports, velocity changes, spin limit, sleep, mass distribution.
#include <cmath>

#include "PhysicsTestKit.h"

namespace Korvane {
namespace {

using testkit::PhysicsTest;

// The tolerance applies to each component on its own, not to the distance; a tolerance of 0
// demands equal values.
void ExpectVec(const Vector3& actual, const Vector3& expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The parameter is the step length in seconds, so each test runs at the normal step and at one ten
// times shorter.
class StepSizes : public PhysicsTest, public ::testing::WithParamInterface<float> {};

TEST_P(StepSizes, KinematicVelocityReadsAsTheMotionOfTheLastStep) {
  const float dt = GetParam();
  SceneObject* car = BoxObject("car", Vector3(0, 0.5f, 0), Vector3(2, 1, 4));
  RigidBody* rb = AddBody(car, true);
  Step(1, dt);
  // The move is scaled with the step so that the speed stays the same: 0.1 / 0.02 is 5 and 0.6 /
  // 0.02 is 30, and at a step of 0.002 the moves are 0.01 and 0.06. The turn of 0.1 rad scales
  // likewise to 5 rad/s.
  rb->MovePosition(rb->Position() + Vector3(0.1f, 0, 0.6f) * (dt / 0.02f));
  rb->MoveRotation(Math::AngleAxis(0.1f * Math::RAD2DEG * (dt / 0.02f), Math::Up) * rb->Rotation());
  Step(1, dt);
  ExpectVec(rb->Velocity(), Vector3(5, 0, 30), 0.05f);
  ExpectVec(rb->AngularVelocity(), Vector3(0, 5, 0), 0.05f);
  const float k = dt / 0.02f;
  ExpectVec(car->Position(), Vector3(0.1f * k, 0.5f, 0.6f * k), 1e-4f);
  Step(1, dt);  // not moved: no motion
  ExpectVec(rb->Velocity(), Vector3(0), 1e-4f);
}

// In slow motion the step shrinks with the time scale; the spin limit is per second, not per step.
TEST_P(StepSizes, LargeSpinChangesAreHeldToTheBodysMaximum) {
  const float dt = GetParam();
  SceneObject* car = BoxObject("car", Vector3(0, 5, 0), Vector3(2, 1, 4));
  RigidBody* rb = AddBody(car, false);
  Step(1, dt);
  Quaternion start = car->Rotation();
  rb->AddTorque(Vector3(0, 0, 90), ForceMode::VelocityChange);
  // The limit already holds when the velocity is read back, before any step has run.
  EXPECT_NEAR(glm::length(rb->AngularVelocity()), Physics::DEFAULT_MAX_ANGULAR_SPEED, 1e-3f);
  // This is 12 steps of 0.02 or 120 of 0.002; rounding avoids losing a step when the float
  // quotient falls just under a whole number. The expected turn of 1.68 rad, about 96 degrees,
  // stays below 180, beyond which the angle between two rotations would shrink again.
  const int steps = static_cast<int>(std::lround(0.24f / dt));
  Step(steps, dt);
  EXPECT_LE(glm::length(rb->AngularVelocity()), Physics::DEFAULT_MAX_ANGULAR_SPEED + 1e-3f);
  // 7 rad/s for 0.24 s, less a little angular drag: under 100 degrees, where 90 rad/s would turn it 21 times.
  EXPECT_NEAR(Math::Angle(start, car->Rotation()), 7.f * 0.24f * Math::RAD2DEG, 3.f);
}

INSTANTIATE_TEST_SUITE_P(NormalAndSlowMotion, StepSizes, ::testing::Values(0.02f, 0.002f));

TEST_F(PhysicsTest, MaximumSpinIsSettableByContent) {
  RigidBody* rb = AddBody(BoxObject("b", Vector3(0), Vector3(1)), false);
  rb->SetMaxAngularVelocity(20);
  rb->AddTorque(Vector3(0, 0, 90), ForceMode::VelocityChange);
  EXPECT_NEAR(glm::length(rb->AngularVelocity()), 20.f, 1e-3f);
  // Lowering the limit cuts the present spin at once, without a step in between.
  rb->SetMaxAngularVelocity(4);
  EXPECT_NEAR(glm::length(rb->AngularVelocity()), 4.f, 1e-3f);
}

TEST_F(PhysicsTest, TeleportIsNotMotion) {
  SceneObject* car = BoxObject("car", Vector3(0, 0.5f, 0), Vector3(2, 1, 4));
  RigidBody* rb = AddBody(car, true);
  for (int i = 0; i < 3; ++i) {
    // Moving 0.6 per step of 0.02 s makes the 30 units per second expected below.
    rb->MovePosition(rb->Position() + Vector3(0, 0, 0.6f));
    Step();
  }
  EXPECT_NEAR(rb->Velocity().z, 30.f, 0.01f);

  car->SetPosition(Vector3(0, 0, -50));  // parked by its transform
  EXPECT_EQ(rb->Position(), Vector3(0, 0, -50)) << "the body takes the new pose at once";
  Step();
  // Had the jump from z = 1.8 to -50 counted as motion, the velocity would read about -2590.
  ExpectVec(rb->Velocity(), Vector3(0), 1e-4f);
  ExpectVec(car->Position(), Vector3(0, 0, -50), 1e-5f);

  // Teleport and move in the same step: only the move is motion.
  rb->SetPosition(Vector3(4.5f, 0, 100));
  // Position already returns the teleported pose, so the target is z = 100.4 and only the last 0.4
  // counts: 0.4 / 0.02 = 20.
  rb->MovePosition(rb->Position() + Vector3(0, 0, 0.4f));
  Step();
  ExpectVec(rb->Velocity(), Vector3(0, 0, 20), 0.01f);
  ExpectVec(car->Position(), Vector3(4.5f, 0, 100.4f), 1e-4f);
}

TEST_F(PhysicsTest, VelocitySetWhileKinematicIsKeptWhenTheBodyTurnsDynamic) {
  SceneObject* car = BoxObject("car", Vector3(0, 1, 0), Vector3(2, 1, 4));
  RigidBody* rb = AddBody(car, true);
  rb->MovePosition(rb->Position() + Vector3(0.1f, 0.4f, 0.6f));
  Step();
  Vector3 v = rb->Velocity();
  ExpectVec(v, Vector3(5, 20, 30), 0.01f);
  // A crash in mid-jump, within one frame: clamp, spin, then dynamic with gravity.
  rb->SetVelocity(Vector3(v.x, Math::Clamp(v.y, 0.f, 15.f), Math::Clamp(v.z, 0.f, 20.f)));
  // The added spin (5, 0, 5) has length 7.07, just over the default limit of 7, so it is scaled
  // down as a whole: x and z stay equal, and neither is cut alone.
  rb->SetAngularVelocity(rb->AngularVelocity() + Vector3(5, 0, 5));
  rb->SetKinematic(false);
  rb->SetUseGravity(true);
  ExpectVec(rb->Velocity(), Vector3(5, 15, 20), 1e-4f);
  Vector3 w = rb->AngularVelocity();
  EXPECT_NEAR(glm::length(w), 7.f, 1e-3f);
  EXPECT_NEAR(w.x, w.z, 1e-4f);
  EXPECT_NEAR(w.y, 0.f, 1e-4f);
  Vector3 before = car->Position();
  Step();
  Vector3 moved = car->Position() - before;
  EXPECT_NEAR(moved.x, 0.1f, 2e-3f);
  EXPECT_NEAR(moved.z, 0.4f, 2e-3f);
  // Gravity changes the velocity before the position is advanced, so the rise uses 15 - 0.196 and
  // comes to about 0.296.
  EXPECT_NEAR(moved.y, (15.f - 9.81f * 0.02f) * 0.02f, 2e-3f);
}

struct MassCase {
  float mass;
};
class Masses : public PhysicsTest, public ::testing::WithParamInterface<MassCase> {};

TEST_P(Masses, VelocityChangesIgnoreMassAndImpulsesDivideByIt) {
  const float m = GetParam().mass;
  RigidBody* rb = AddBody(BoxObject("block", Vector3(0), Vector3(1)), false);
  rb->SetMass(m);
  rb->AddForce(Vector3(3, 0, 0), ForceMode::VelocityChange);
  ExpectVec(rb->Velocity(), Vector3(3, 0, 0), 1e-5f);
  // The impulse adds to the velocity already there: y gains 1 at mass 1 but only 0.025 at mass 40,
  // and x keeps its 3.
  rb->AddForce(Vector3(0, 1, 0), ForceMode::Impulse);
  ExpectVec(rb->Velocity(), Vector3(3, 1.f / m, 0), 1e-5f);
  rb->SetVelocity(Vector3(0));
  // Cube of side 1: inertia m/6 about each axis.
  rb->AddTorque(Vector3(-0.2f, 0, 0), ForceMode::Impulse);
  // The result is -1.2 rad/s at mass 1 and -0.03 at mass 40. The bound of -7 mirrors the spin
  // limit and would matter only for masses below about 0.17.
  EXPECT_NEAR(rb->AngularVelocity().x, std::max(-0.2f * 6.f / m, -7.f), 1e-3f);
  // The spin is cleared first because a velocity change adds to what is there.
  rb->SetAngularVelocity(Vector3(0));
  rb->AddTorque(Vector3(0, 2, 0), ForceMode::VelocityChange);
  ExpectVec(rb->AngularVelocity(), Vector3(0, 2, 0), 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(LightAndHeavy, Masses, ::testing::Values(MassCase{1}, MassCase{40}));

TEST_F(PhysicsTest, VelocityChangeAtAPointAlsoSpinsTheBody) {
  SceneObject* o = BoxObject("block", Vector3(0, 3, 0), Vector3(1));
  RigidBody* rb = AddBody(o, false);
  rb->SetMass(5);
  Step();
  // The push acts 0.5 to the side of the centre. Its impulse is mass times the velocity change, 5
  // * 1, and since inertia also grows with mass, the resulting spin would be the same for any
  // mass.
  rb->AddForceAtPosition(Vector3(0, 1, 0), o->Position() + Vector3(0.5f, 0, 0), ForceMode::VelocityChange);
  ExpectVec(rb->Velocity(), Vector3(0, 1, 0), 1e-4f);
  // r x (m dv) = (0, 0, 2.5), divided by the inertia 5/6: 3 rad/s about z.
  ExpectVec(rb->AngularVelocity(), Vector3(0, 0, 3), 1e-3f);
}

TEST_F(PhysicsTest, KinematicBodiesIgnoreForcesButKeepVelocityChanges) {
  RigidBody* rb = AddBody(BoxObject("k", Vector3(0), Vector3(1)), true);
  rb->AddForce(Vector3(100, 0, 0));
  // Unlike the plain force above, a velocity change is stored even on a kinematic body, and it
  // survives the switch to dynamic below.
  rb->AddForce(Vector3(0, 0, 2), ForceMode::VelocityChange);
  ExpectVec(rb->Velocity(), Vector3(0, 0, 2), 1e-5f);
  rb->SetKinematic(false);
  ExpectVec(rb->Velocity(), Vector3(0, 0, 2), 1e-5f);
}

struct GravityCase {
  bool gravity;
  float expectedY;
};
class Gravity : public PhysicsTest, public ::testing::WithParamInterface<GravityCase> {};

TEST_P(Gravity, BodiesFallOnlyWithGravityOn) {
  SceneObject* o = BoxObject("block", Vector3(0), Vector3(1));
  AddBody(o, false, GetParam().gravity);
  Step(50);
  // Fifty steps of semi-implicit Euler: y = -g dt^2 n(n+1)/2.
  EXPECT_NEAR(o->Position().y, GetParam().expectedY, 0.02f);
}

// 0.0004 is the step squared and 1275 is 50 * 51 / 2, giving a fall of about 5.003. The exact
// curve for one second would give 4.905, outside the tolerance of 0.02, so the test also pins the
// order of integration.
INSTANTIATE_TEST_SUITE_P(OnOff, Gravity,
                         ::testing::Values(GravityCase{true, -9.81f * 0.0004f * 1275.f}, GravityCase{false, 0.f}));

TEST_F(PhysicsTest, SleepingBodiesStayPutUntilWoken) {
  SceneObject* o = BoxObject("block", Vector3(0, 10, 0), Vector3(1));
  RigidBody* rb = AddBody(o, false, true);
  Step(5);
  rb->Sleep();
  EXPECT_TRUE(rb->IsSleeping());
  // Sleep must clear the speed gained over five steps of falling exactly, hence the zero
  // tolerance.
  ExpectVec(rb->Velocity(), Vector3(0), 0.f);
  float y = o->Position().y;
  // Gravity is still switched on during these steps, so only sleep holds the body in place.
  Step(20);
  EXPECT_FLOAT_EQ(o->Position().y, y);
  rb->WakeUp();
  EXPECT_FALSE(rb->IsSleeping());
  Step(5);
  // Falling from rest for five steps covers about 0.059, well past the 0.01 asked for.
  EXPECT_LT(o->Position().y, y - 0.01f);
}

TEST_F(PhysicsTest, ParkedKinematicBodiesDoNotFall) {
  SceneObject* o = BoxObject("block", Vector3(0, 2, 0), Vector3(1));
  RigidBody* rb = AddBody(o, false, true);
  Step(3);
  // Despawn: no detection, no gravity, kinematic, asleep, parked.
  rb->SetDetectCollisions(false);
  rb->SetUseGravity(false);
  rb->SetKinematic(true);
  rb->Sleep();
  // The pose is set through the object after the body was put to sleep, and it must still reach
  // the body and last through the steps.
  o->SetPosition(Vector3(0, 0, -50));
  Step(10);
  ExpectVec(o->Position(), Vector3(0, 0, -50), 1e-6f);
  // Respawn: placed, then dynamic with gravity again.
  o->SetPosition(Vector3(0, 2, 10));
  rb->SetDetectCollisions(true);
  rb->SetUseGravity(true);
  rb->SetKinematic(false);
  Step(10);
  // Ten steps of fall from rest cover about 0.216, leaving y near 1.78. An unchanged z shows that
  // the jump from -50 to 10 left no velocity behind.
  EXPECT_LT(o->Position().y, 1.9f);
  EXPECT_NEAR(o->Position().z, 10.f, 1e-4f);
}

TEST_F(PhysicsTest, CentreOfMassComesFromTheCollidersUntilSet) {
  SceneObject* o = Object("pair", Vector3(0));
  AddBox(o, Vector3(1), Vector3(0));
  AddBox(o, Vector3(1), Vector3(2, 0, 0));
  RigidBody* rb = AddBody(o, false);
  // Syncing brings the colliders into the body's mass properties without stepping, so nothing
  // moves between the checks.
  physics->SyncTransforms();
  ExpectVec(rb->CenterOfMass(), Vector3(1, 0, 0), 1e-5f);
  // Two unit cubes 2 apart: about y each adds m/6 plus m * 1^2, for a total mass of 1.
  EXPECT_NEAR(rb->InertiaTensor().y, 1.f / 6.f + 1.f, 1e-4f);
  // An explicit centre overrides the one worked out from the colliders until it is reset below.
  rb->SetCenterOfMass(Vector3(0));
  physics->SyncTransforms();
  ExpectVec(rb->CenterOfMass(), Vector3(0), 0.f);
  // Moving the centre of mass does not move the object.
  ExpectVec(o->Position(), Vector3(0), 1e-6f);
  rb->ResetCenterOfMass();
  physics->SyncTransforms();
  ExpectVec(rb->CenterOfMass(), Vector3(1, 0, 0), 1e-5f);
  // The body turns about its centre of mass.
  rb->SetAngularVelocity(Vector3(0, 1, 0));
  Step(10);
  // Ten steps turn the body by about 0.2 rad, yet the centre stays at x = 1; it is the object's
  // origin that swings around it.
  ExpectVec(rb->WorldCenterOfMass(), Vector3(1, 0, 0), 1e-4f);
}

}  // namespace
}  // namespace Korvane

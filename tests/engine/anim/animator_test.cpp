// The animator: root-motion lane changes stepped with physics, clip events fired once per pass,
// transitions on every kind of parameter, layers, cross-fades, state queries, property sinks,
// enable/disable and the default pose.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace Korvane {
namespace {

// Records what the animator hands to the object's components.
class Probe : public Component {
 public:
  Vector3 moved{0};
  Quaternion turned{1, 0, 0, 0};
  int rootCalls = 0;
  int stepsSeen = 0;  // root-motion calls made inside a physics step
  struct Call {
    std::string operation;
    int argument;
    bool inStep;
  };
  std::vector<Call> calls;
  std::function<void(const std::string&, int)> onEvent;

  void OnRootMotion(const Vector3& d, const Quaternion& q) override {
    moved += d;
    // Each turn is multiplied on the right, so it is taken in the frame the earlier turns have
    // reached, and the product is the whole turn so far.
    turned = turned * q;
    ++rootCalls;
    stepsSeen += Time::InFixedStep() ? 1 : 0;
  }
  // The call is stored before the hook runs, and the hook runs inside the animator's own event
  // call, so a test can change parameters at the very moment an event arrives.
  bool Invoke(const char* operation, int argument) override {
    calls.push_back({operation, argument, Time::InFixedStep()});
    if (onEvent) onEvent(operation, argument);
    return true;
  }
  int Count(const std::string& op) const {
    int n = 0;
    for (const auto& c : calls) n += c.operation == op ? 1 : 0;
    return n;
  }
};

// Stands in for the simulation: a step system that runs after animation and notes the root
// motion it finds already delivered in the same step.
class SimulationProbe : public FrameSystem {
 public:
  Probe* probe = nullptr;
  int steps = 0;
  bool animationFirst = true;
  int StepOrder() const override { return 200; }
  void PhysicsStep(float) override {
    ++steps;
    // With one root call per step, the count must already be n when the nth step gets here. Any
    // other count clears the flag, and nothing sets it again.
    if (probe && probe->rootCalls != steps) animationFirst = false;
  }
};

struct LaneRig {
  std::shared_ptr<AnimatorController> controller;
  AnimationClipPtr left, right;
};

// A vehicle-style controller: "Direction" -1/+1 starts a lane change whose root curve carries the
// object one lane sideways and whose end event reports the direction.
LaneRig MakeLaneRig(float length, float laneWidth = 4.5f) {
  LaneRig r;
  auto left = std::make_shared<AnimationClip>("TurnLeft");
  // The two turns have different curve shapes but both cover one full lane, so the sums tested do
  // not rest on an even speed.
  left->SetRootPosition(AnimationCurve::Smooth({{0.f, 0.f}, {length, -laneWidth}}), {}, {});
  left->AddEvent(length, "OnTurnComplete", -1);
  auto right = std::make_shared<AnimationClip>("TurnRight");
  // Half the lane is covered in the first 30% of the time: for a 0.4 s clip and a 4.5 m lane that
  // is 2.25 m by 0.12 s, and the other 2.25 m over the remaining 0.28 s.
  right->SetRootPosition(AnimationCurve::Linear({{0.f, 0.f}, {length * 0.3f, laneWidth * 0.5f}, {length, laneWidth}}),
                         {}, {});
  right->AddEvent(length, "OnTurnComplete", 1);
  r.left = left;
  r.right = right;
  r.controller = std::make_shared<AnimatorController>();
  r.controller->AddParameter("Direction", AnimatorParameterType::Int);
  auto& base = r.controller->AddLayer("Base");
  auto& drive = base.AddState("Drive");
  auto& turnLeft = base.AddState("TurnLeft", left);
  auto& turnRight = base.AddState("TurnRight", right);
  base.AddTransition(drive, turnLeft).WhenEquals("Direction", -1);
  base.AddTransition(drive, turnRight).WhenEquals("Direction", 1);
  // The way back to Drive needs no parameter, only the clip's end. Direction must be 0 by then, or
  // Drive would start the same turn again; the test's event hook sees to that.
  base.AddTransition(turnLeft, drive).AtExitTime(1.f);
  base.AddTransition(turnRight, drive).AtExitTime(1.f);
  return r;
}

class AnimFixture : public ::testing::Test {
 protected:
  // The clock is shared by the whole process, so each test starts it afresh instead of from where
  // the last one stopped.
  void SetUp() override { Time::Clock::Reset(); }
  struct Rig {
    SceneObject* object;
    Animator* animator;
    Probe* probe;
  };
  // The probe goes on the animator's own object, because root motion and clip events are delivered
  // to the components there.
  Rig MakeRig(AnimatorControllerPtr controller, const char* name = "vehicle") {
    SceneObject* o = world.CreateObject(name);
    auto* a = o->AddComponent<Animator>();
    auto* p = o->AddComponent<Probe>();
    a->SetController(std::move(controller));
    return {o, a, p};
  }
  World world;
};

// Checks that the root-motion steps add up to one lane with no rounding left over. A 0.45 s clip
// ends between steps: 22 steps of 0.02 s reach 0.44 s and the 23rd reaches 0.46 s, so that last
// step may deliver only the movement up to the clip's end, and the end event must still fire,
// once.
TEST_F(AnimFixture, LaneChangeRootMotionSumsToExactlyOneLaneAndEndsOnce) {
  struct Case {
    float clipLength;
    float frameTime;
    int direction;
  };
  // 0.4 s lands exactly on the end with 0.02 s steps; 0.45 s and 0.3333 s make a step jump over it.
  const Case cases[] = {{0.4f, 1.f / 60, -1},  {0.4f, 1.f / 60, 1},   {0.45f, 1.f / 30, -1},
                        {0.45f, 0.05f, 1},     {0.3333f, 1.f / 144, -1}, {0.3333f, 0.1f, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.clipLength) + " s clip, frame " + std::to_string(c.frameTime) + ", direction " +
                 std::to_string(c.direction));
    Time::Clock::Reset();
    World w;
    SimulationProbe sim;
    w.AddSystem(&sim);
    LaneRig lane = MakeLaneRig(c.clipLength);
    SceneObject* o = w.CreateObject("vehicle");
    auto* a = o->AddComponent<Animator>();
    auto* p = o->AddComponent<Probe>();
    sim.probe = p;
    a->SetController(lane.controller);
    a->SetUpdateMode(AnimatorUpdateMode::Physics);
    a->SetApplyRootMotion(true);
    // Plays the part of the vehicle: the end event puts Direction back to 0, which keeps Drive
    // from starting another turn.
    p->onEvent = [&](const std::string& op, int) {
      if (op == "OnTurnComplete") a->SetInteger("Direction", 0);
    };
    a->SetInteger("Direction", c.direction);
    // About 1.5 s, over three times the longest clip, so a turn that started again or an event
    // fired twice would show in the checks below.
    for (int f = 0; f < static_cast<int>(1.5f / c.frameTime); ++f) w.Frame(c.frameTime);

    EXPECT_EQ(p->moved.x, 4.5f * static_cast<float>(c.direction));  // exactly, not nearly
    EXPECT_EQ(p->moved.y, 0.f);
    EXPECT_EQ(p->moved.z, 0.f);
    EXPECT_EQ(o->Position(), Vector3(0));  // the object itself is left to the hook
    ASSERT_EQ(p->Count("OnTurnComplete"), 1);
    EXPECT_EQ(p->calls[0].argument, c.direction);
    EXPECT_TRUE(p->calls[0].inStep);
    EXPECT_EQ(p->rootCalls, sim.steps);  // once per physics step, even with nothing to move
    EXPECT_EQ(p->stepsSeen, sim.steps);
    EXPECT_TRUE(sim.animationFirst);
    EXPECT_TRUE(a->IsInState(0, "Drive"));

    // A second lane change, the other way, is again exactly one lane.
    p->moved = Vector3(0);
    // Works at once because the first turn left the layer in Drive with Direction at 0, the state
    // both turns start from.
    a->SetInteger("Direction", -c.direction);
    for (int f = 0; f < static_cast<int>(1.5f / c.frameTime); ++f) w.Frame(c.frameTime);
    EXPECT_EQ(p->moved.x, -4.5f * static_cast<float>(c.direction));
    EXPECT_EQ(p->Count("OnTurnComplete"), 2);
    EXPECT_EQ(p->calls[1].argument, -c.direction);
    // The probe is declared after the world and so is destroyed before it; it has to be taken out
    // first or the world would keep a dangling pointer.
    w.RemoveSystem(&sim);
  }
}

// The clip moves 2 along x and 1 along z while turning 90 degrees about y. The path must follow
// the object's own heading, and with root motion off the hook must not be called at all.
TEST_F(AnimFixture, RootMotionIsWorldSpaceAndOnlyDeliveredWhenApplied) {
  auto clip = std::make_shared<AnimationClip>("Arc");
  clip->SetRootPosition(AnimationCurve::Linear({{0, 0}, {1, 2}}), {}, AnimationCurve::Linear({{0, 0}, {1, 1}}));
  clip->SetRootRotation({}, AnimationCurve::Linear({{0, 0}, {1, 90}}), {});
  auto ctl = std::make_shared<AnimatorController>();
  ctl->AddLayer("Base").AddState("Arc", clip);
  struct Case {
    float yaw;
    bool apply;
    Vector3 expected;
  };
  // A yaw of 90 degrees sends local x to world -z and local z to world x, so the clip's (2, 0, 1)
  // arrives as (1, 0, -2).
  const Case cases[] = {{0.f, true, {2, 0, 1}}, {90.f, true, {1, 0, -2}}, {0.f, false, {0, 0, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.yaw);
    auto rig = MakeRig(ctl);
    rig.object->SetEulerAngles({0, c.yaw, 0});
    rig.animator->SetApplyRootMotion(c.apply);
    // Eight steps of 0.125 s add up to exactly the clip's one second in floating point, so the
    // whole curve is delivered.
    for (int i = 0; i < 8; ++i) rig.animator->Evaluate(0.125f);
    EXPECT_NEAR(rig.probe->moved.x, c.expected.x, 1e-5f);
    EXPECT_NEAR(rig.probe->moved.z, c.expected.z, 1e-5f);
    EXPECT_EQ(rig.probe->rootCalls, c.apply ? 8 : 0);
    if (c.apply) {
      Vector3 f = rig.probe->turned * Vector3(0, 0, 1);  // a quarter turn to the right in all
      EXPECT_NEAR(f.x, 1.f, 1e-5f);
      EXPECT_NEAR(f.z, 0.f, 1e-5f);
    }
  }
}

// An event fires when the clock reaches or passes it. Nine looping steps of 0.3 s end at 2.7 s:
// Start fires at 0, 1 and 2, Middle at 0.5, 1.5 and 2.5, End at 1 and 2, giving 3, 3, 2. Stopping
// exactly on 3 s fires the third End but not yet a fourth Start, and a step of 1.5 s must still
// report everything it jumped over.
TEST_F(AnimFixture, EventsFireOncePerPassWhateverTheStep) {
  struct Case {
    bool loop;
    float step;
    int steps;
    int atStart, atMiddle, atEnd;
  };
  // One-second clip with events at 0, 0.5 and 1.
  const Case cases[] = {
      {false, 0.25f, 4, 1, 1, 1},  {false, 0.3f, 10, 1, 1, 1}, {false, 5.f, 3, 1, 1, 1},
      {true, 0.25f, 12, 3, 3, 3},  {true, 1.5f, 2, 3, 3, 3},   {true, 1.f, 3, 3, 3, 3},
      {true, 0.3f, 9, 3, 3, 2},    {true, 0.5f, 1, 1, 1, 0},   {true, 0.4f, 2, 1, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.loop) + " step " + std::to_string(c.step));
    auto clip = std::make_shared<AnimationClip>("Pulse", c.loop);
    clip->AddCurve("", TransformChannel::PositionY, AnimationCurve::Linear({{0, 0}, {1, 1}}));
    // Added out of time order, so the counts cannot depend on events being registered in sequence.
    clip->AddEvent(0.5f, "Middle").AddEvent(1.f, "End").AddEvent(0.f, "Start");
    auto ctl = std::make_shared<AnimatorController>();
    ctl->AddLayer("Base").AddState("Pulse", clip);
    auto rig = MakeRig(ctl);
    for (int i = 0; i < c.steps; ++i) rig.animator->Evaluate(c.step);
    EXPECT_EQ(rig.probe->Count("Start"), c.atStart);
    EXPECT_EQ(rig.probe->Count("Middle"), c.atMiddle);
    EXPECT_EQ(rig.probe->Count("End"), c.atEnd);
  }
}

TEST_F(AnimFixture, TransitionsFollowEveryKindOfParameter) {
  auto ctl = std::make_shared<AnimatorController>();
  ctl->AddParameter("Speed", AnimatorParameterType::Float)
      .AddParameter("Direction", AnimatorParameterType::Int)
      .AddParameter("Crashed", AnimatorParameterType::Bool)
      .AddParameter("Shake", AnimatorParameterType::Trigger);
  auto shake = std::make_shared<AnimationClip>("Shake");
  shake->SetLength(0.5f);
  auto& base = ctl->AddLayer("Base");
  auto& idle = base.AddState("Idle");
  auto& fast = base.AddState("Fast");
  auto& left = base.AddState("Left");
  auto& shaking = base.AddState("Shaking", shake);
  auto& crashed = base.AddState("Crashed");
  // Fast is entered above 10 but left only below 5. The gap keeps a speed of 7 in whichever state
  // it was reached from.
  base.AddTransition(idle, fast).When("Speed", ConditionMode::Greater, 10.f);
  base.AddTransition(fast, idle).When("Speed", ConditionMode::Less, 5.f);
  // An integer parameter is tested against a float threshold here, with the same condition modes
  // as a float one.
  base.AddTransition(idle, left).When("Direction", ConditionMode::Less, 0.f);
  base.AddTransition(left, idle).When("Direction", ConditionMode::NotEqual, -1.f);
  base.AddTransition(idle, shaking).WhenTrue("Shake");
  base.AddTransition(shaking, idle).AtExitTime(1.f);
  // Leads into Crashed from any state. While the flag stays true the layer must remain there and
  // not enter the state again.
  base.AddAnyStateTransition(crashed).WhenTrue("Crashed");
  base.AddTransition(crashed, idle).WhenFalse("Crashed");
  auto rig = MakeRig(ctl);
  Animator& a = *rig.animator;

  struct Step {
    std::function<void()> act;
    const char* state;
  };
  // Each entry changes a parameter, runs one update of 0.2 s and names the state expected after
  // it. The entries share one animator, so each starts from the state the one before left, and
  // their order matters. Entries that change nothing check that a state holds, or leaves, by
  // itself.
  const Step steps[] = {
      {[&] { a.SetFloat("Speed", 10.f); }, "Idle"},  // not greater
      {[&] { a.SetFloat("Speed", 10.5f); }, "Fast"},
      {[&] { a.SetFloat("Speed", 7.f); }, "Fast"},
      {[&] { a.SetFloat("Speed", 4.f); }, "Idle"},
      {[&] { a.SetInteger("Direction", -1); }, "Left"},
      {[&] {}, "Left"},
      {[&] { a.SetInteger("Direction", 0); }, "Idle"},
      {[&] { a.SetTrigger("Shake"); a.SetTrigger("Shake"); }, "Shaking"},
      {[&] {}, "Shaking"},  // 0.2 s into 0.5 s
      {[&] {}, "Shaking"},
      {[&] {}, "Idle"},     // past the end: leaves by exit time; the trigger was used up once
      {[&] {}, "Idle"},
      {[&] { a.SetBool("Crashed", true); }, "Crashed"},
      {[&] {}, "Crashed"},  // no self-transition from the any-state
      {[&] { a.SetBool("Crashed", false); }, "Idle"},
  };
  int i = 0;
  for (const auto& s : steps) {
    SCOPED_TRACE(i++);
    s.act();
    a.Evaluate(0.2f);
    EXPECT_TRUE(a.IsInState(0, s.state)) << *a.GetCurrentStateInfo(0).name;
  }
  // A trigger can be read like a bool. It is false here because the transition that used it also
  // cleared it, although it was set twice.
  EXPECT_FALSE(a.GetBool("Shake"));
  EXPECT_EQ(a.GetInteger("Direction"), 0);
  EXPECT_EQ(a.GetFloat("Speed"), 4.f);
  // One string is built at run time, so equal hashes must come from the characters and not from a
  // shared literal's address.
  EXPECT_EQ(Animator::StringToHash("Crashed"), Animator::StringToHash(std::string("Cra") + "shed"));
  EXPECT_NE(Animator::StringToHash("Crashed"), Animator::StringToHash("Jumped"));

  int warnings = 0;
  Log::SetSink([&](Log::Level l, std::string_view) { warnings += l == Log::Level::Warning; });
  a.SetBool("Missing", true);
  a.SetBool("Missing", false);  // reported once
  // The sink captures a local counter and the log outlives this test, so the sink has to be
  // removed before the counter goes out of scope.
  Log::SetSink(nullptr);
  EXPECT_EQ(warnings, 1);
  EXPECT_FALSE(a.HasParameter(Animator::StringToHash("Missing")));
}

// Walks one state through its normalised time, which is seconds divided by clip length, and checks
// the pose of the child that the clip turns.
TEST_F(AnimFixture, PlayByNameAndTheCurrentStateAndItsNormalisedTime) {
  auto sw = std::make_shared<AnimationClip>("Switch");
  sw->AddCurve("Body", TransformChannel::EulerY, AnimationCurve::Linear({{0, 0}, {2, 360}}));
  auto spin = std::make_shared<AnimationClip>("Spin", true);
  spin->SetLength(0.5f);
  auto ctl = std::make_shared<AnimatorController>();
  auto& base = ctl->AddLayer("Base");
  // The first state added to a layer is the one it starts in, as the check below on Idle shows.
  base.AddState("Idle");
  base.AddState("Switch", sw);
  base.AddState("Spin", spin);
  SceneObject* vehicle = world.CreateObject("garageVehicle");
  SceneObject* body = world.CreateObject("Body", vehicle);
  auto* animator = vehicle->AddComponent<Animator>();
  animator->SetController(ctl);
  Animator& a = *animator;
  EXPECT_TRUE(a.IsInState(0, "Idle"));
  a.Play("Switch");
  EXPECT_TRUE(a.IsInState(0, "Switch"));
  EXPECT_EQ(a.NormalizedTime(0), 0.f);
  struct Expect {
    float after;  // seconds of updates
    float normalized;
    bool switching;  // "Switch" and at most 0.6
    float yaw;       // of the child the clip turns
  };
  // The clip lasts 2 s, and the times add up: 0.5 s gives 0.25 and 90 degrees, 1.2 s gives 0.6 and
  // 216, 1.3 s gives 0.65 and 234. At 3.3 s the normalised time has run on to 1.65, but a clip
  // that does not loop holds its last key, 360 degrees.
  const Expect expects[] = {
      {0.5f, 0.25f, true, 90.f}, {0.7f, 0.6f, true, 216.f}, {0.1f, 0.65f, false, 234.f}, {2.f, 1.65f, false, 360.f}};
  for (const auto& e : expects) {
    SCOPED_TRACE(e.normalized);
    a.Evaluate(e.after);
    auto info = a.GetCurrentStateInfo(0);
    EXPECT_NEAR(info.normalizedTime, e.normalized, 1e-5f);
    EXPECT_EQ(info.IsName("Switch") && info.normalizedTime <= 0.6f, e.switching);
    // Compares the direction faced instead of Euler angles, because 360 and 0 degrees are the same
    // rotation and may be read back as either.
    Vector3 facing = body->LocalRotation() * Vector3(0, 0, 1);
    EXPECT_NEAR(facing.x, std::sin(e.yaw * Math::DEG2RAD), 1e-4f);
    EXPECT_NEAR(facing.z, std::cos(e.yaw * Math::DEG2RAD), 1e-4f);
  }
  // The third argument is a start in normalised time, here halfway through the third pass. Half a
  // second is one full pass of this clip, so 2.5 becomes 3.5: passes are counted and not wrapped
  // to 0..1.
  a.Play("Spin", 0, 2.5f);
  EXPECT_FLOAT_EQ(a.NormalizedTime(0), 2.5f);
  a.Evaluate(0.5f);
  EXPECT_FLOAT_EQ(a.NormalizedTime(0), 3.5f);
  EXPECT_TRUE(a.GetCurrentStateInfo(0).loop);
  // Keeps whatever the unknown name logs out of the test output; what matters is that the current
  // state stays Spin.
  Log::SetSink([](Log::Level, std::string_view) {});
  a.Play("NoSuchState");
  Log::SetSink(nullptr);
  EXPECT_TRUE(a.IsInState(0, "Spin"));
}

// The second layer writes over the base in proportion to its weight, channel by channel, and
// leaves alone what its clip does not animate.
TEST_F(AnimFixture, OverrideLayersBlendByWeightOverTheBase) {
  auto bounce = std::make_shared<AnimationClip>("Bounce", true);
  bounce->AddCurve("Body", TransformChannel::PositionY, AnimationCurve::Constant(1.f)).SetLength(1.f);
  auto flat = std::make_shared<AnimationClip>("Flat");
  flat->AddCurve("Wheel", TransformChannel::PositionY, AnimationCurve::Constant(-0.2f)).SetLength(0.1f);
  // This layer rolls the same Body that the base layer lifts. They use different channels, so the
  // lift must stay at 1 whatever the weight.
  flat->AddCurve("Body", TransformChannel::EulerZ, AnimationCurve::Constant(-4.f));
  auto ctl = std::make_shared<AnimatorController>();
  ctl->AddLayer("Base").AddState("Drive", bounce);
  ctl->AddLayer("FrontLeftWheel", 0.f).AddState("Flat", flat);
  SceneObject* o = world.CreateObject("car");
  SceneObject* body = world.CreateObject("Body", o);
  SceneObject* wheel = world.CreateObject("Wheel", o);
  wheel->SetLocalPosition({1, 0.4f, 2});
  auto* a = o->AddComponent<Animator>();
  a->SetController(ctl);
  EXPECT_EQ(a->GetLayerIndex("FrontLeftWheel"), 1);
  EXPECT_EQ(a->GetLayerIndex("BackLeftWheel"), -1);
  struct Case {
    float weight;
    float wheelY;
    float bodyRoll;
  };
  // At weight 0.5 the wheel stands halfway between its own 0.4 and the clip's -0.2, which is 0.1,
  // and the roll is half of -4. The closing return to weight 0 must give 0.4 again, so a blend
  // must start from the default pose and not from the last result.
  const Case cases[] = {{0.f, 0.4f, 0.f}, {1.f, -0.2f, -4.f}, {0.5f, 0.1f, -2.f}, {0.f, 0.4f, 0.f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.weight);
    a->SetLayerWeight(1, c.weight);
    a->Evaluate(0.02f);
    EXPECT_EQ(a->GetLayerWeight(1), c.weight);
    EXPECT_NEAR(wheel->LocalPosition().y, c.wheelY, 1e-6f);
    EXPECT_EQ(wheel->LocalPosition().x, 1.f);  // channels no clip animates are left alone
    EXPECT_EQ(body->LocalPosition().y, 1.f);
    float roll = body->LocalEulerAngles().z;
    // Euler angles may be read back in 0..360, where a roll of -4 appears as 356; values above 180
    // are brought back to the signed form.
    EXPECT_NEAR(roll > 180.f ? roll - 360.f : roll, c.bodyRoll, 1e-3f);
  }
  a->SetLayerWeight(0, 0.f);  // the base layer always counts in full
  EXPECT_EQ(a->GetLayerWeight(0), 1.f);
}

// Follows a fade in both directions, including an update longer than what is left of the fade.
TEST_F(AnimFixture, CrossFadeBlendsFromOneStateToTheNext) {
  auto in = std::make_shared<AnimationClip>("ZoomIn");
  in->AddCurve("", TransformChannel::PositionZ, AnimationCurve::Constant(-2.f)).SetLength(1.f);
  auto ctl = std::make_shared<AnimatorController>();
  ctl->AddParameter("Zoom", AnimatorParameterType::Bool);
  auto& base = ctl->AddLayer("Base");
  // This state has no clip, so what it contributes to a fade is the object's default pose, here z
  // = -6.
  auto& out = base.AddState("ZoomedOut");
  auto& zoomed = base.AddState("ZoomedIn", in);
  base.AddTransition(out, zoomed).WhenTrue("Zoom").CrossFade(0.5f);
  base.AddTransition(zoomed, out).WhenFalse("Zoom").CrossFade(0.5f);
  SceneObject* cam = world.CreateObject("camera");
  cam->SetLocalPosition({0, 3, -6});
  auto* a = cam->AddComponent<Animator>();
  a->SetController(ctl);
  a->SetBool("Zoom", true);
  a->Evaluate(0.25f);
  EXPECT_TRUE(a->IsInTransition(0));
  EXPECT_NEAR(cam->LocalPosition().z, -4.f, 1e-5f);  // halfway from the default -6 to -2
  a->Evaluate(0.25f);
  EXPECT_FALSE(a->IsInTransition(0));
  EXPECT_EQ(cam->LocalPosition().z, -2.f);
  a->SetBool("Zoom", false);
  // A quarter of the 0.5 s fade has passed, so z has gone a quarter of the way from -2 to -6,
  // which is -3.
  a->Evaluate(0.125f);
  EXPECT_NEAR(cam->LocalPosition().z, -3.f, 1e-5f);
  // Only 0.375 s of the fade is left, so this update overruns it and must settle on exactly -6
  // without going past.
  a->Evaluate(1.f);
  EXPECT_EQ(cam->LocalPosition().z, -6.f);
  EXPECT_EQ(cam->LocalPosition().y, 3.f);
}

TEST_F(AnimFixture, UpdateModesFollowTheirClocks) {
  auto tick = std::make_shared<AnimationClip>("Tick", true);
  // A clip of 100 s cannot wrap within the test, and its normalised time multiplied by 100 gives
  // back the seconds played.
  tick->SetLength(100.f);
  auto ctl = std::make_shared<AnimatorController>();
  ctl->AddLayer("Base").AddState("Tick", tick);
  struct Case {
    AnimatorUpdateMode mode;
    float timeScale;
    float expectedSeconds;  // after 30 frames of 1/30 s
  };
  // The frames add up to one second. A time scale of 0 stops the normal and the physics clock but
  // not the unscaled one, and a scale of 0.5 halves the normal clock.
  const Case cases[] = {{AnimatorUpdateMode::Normal, 1.f, 1.f},       {AnimatorUpdateMode::Normal, 0.f, 0.f},
                        {AnimatorUpdateMode::Normal, 0.5f, 0.5f},     {AnimatorUpdateMode::UnscaledTime, 0.f, 1.f},
                        {AnimatorUpdateMode::Physics, 1.f, 1.f},      {AnimatorUpdateMode::Physics, 0.f, 0.f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode) * 10 + c.timeScale);
    Time::Clock::Reset();
    World w;
    auto* a = w.CreateObject("o")->AddComponent<Animator>();
    a->SetController(ctl);
    a->SetUpdateMode(c.mode);
    Time::SetTimeScale(c.timeScale);
    for (int i = 0; i < 30; ++i) w.Frame(1.f / 30);
    EXPECT_NEAR(a->NormalizedTime(0) * 100.f, c.expectedSeconds, 1e-3f);
    // The time scale is global state, so it is put back before anything else runs on it.
    Time::SetTimeScale(1.f);
  }
}

// Tells two kinds of restart apart: switching the animator off and on returns it to its first
// state but keeps the parameters, while a reset also clears them and restores the pose.
TEST_F(AnimFixture, DisableHoldsEnableRestartsAndResetRestoresTheDefaultPose) {
  auto lift = std::make_shared<AnimationClip>("Lift");
  lift->AddCurve("Slot", TransformChannel::ScaleX, AnimationCurve::Linear({{0, 1}, {1, 3}}));
  auto ctl = std::make_shared<AnimatorController>();
  ctl->AddParameter("Intro", AnimatorParameterType::Bool);
  auto& base = ctl->AddLayer("Base");
  auto& idle = base.AddState("Idle");
  auto& up = base.AddState("Lift", lift);
  base.AddTransition(idle, up).WhenTrue("Intro");
  SceneObject* ui = world.CreateObject("ui");
  SceneObject* slot = world.CreateObject("Slot", ui);
  // Differs from the curve's first key, 1, so the last checks can tell the object's own scale from
  // the start of the clip.
  slot->SetLocalScale(Vector3(0.5f));
  auto* a = ui->AddComponent<Animator>();
  a->SetController(ctl);
  a->SetBool("Intro", true);
  for (int i = 0; i < 30; ++i) world.Frame(1.f / 60);
  EXPECT_TRUE(a->IsInState(0, "Lift"));
  float scaleWhenOff = slot->LocalScale().x;
  // About half a second into a curve from 1 to 3 the scale is near 2. The loose bound proves that
  // the clip has moved the slot without depending on the exact frame of entry.
  EXPECT_GT(scaleWhenOff, 1.5f);
  a->SetEnabled(false);
  for (int i = 0; i < 30; ++i) world.Frame(1.f / 60);
  EXPECT_EQ(slot->LocalScale().x, scaleWhenOff);  // held while off
  a->SetEnabled(true);
  EXPECT_TRUE(a->IsInState(0, "Idle"));  // starts over
  EXPECT_TRUE(a->GetBool("Intro"));      // parameters kept
  // Intro survived the restart, so a single frame is enough to leave Idle for Lift again.
  world.Frame(1.f / 60);
  EXPECT_TRUE(a->IsInState(0, "Lift"));

  a->ResetToDefaultPose();
  EXPECT_EQ(slot->LocalScale(), Vector3(0.5f));
  EXPECT_FALSE(a->GetBool("Intro"));
  EXPECT_TRUE(a->IsInState(0, "Idle"));
}

// A component whose float a process-wide binder makes animatable, as the UI does for fills.
class Fill : public Component {
 public:
  float amount = 0.25f;
  int writes = 0;
};

// Follows float curves to two kinds of target: a component reached through a process-wide binder,
// and a setter bound by hand on one animator. It then destroys a target while its curve is still
// playing.
TEST_F(AnimFixture, FloatPropertiesReachTheirSinksAndVanishingTargetsAreForgotten) {
  AnimationBindings::AddBinder([](SceneObject& target, std::string_view property, PropertySink& sink) {
    auto* fill = target.GetComponent<Fill>();
    // Returning false declines the target, which is right for an object without a Fill and for any
    // other property name.
    if (!fill || property != "fillAmount") return false;
    // Both functions hold the bare component pointer, so they must not be called once the
    // component is gone; the destroyed icon below tests that.
    sink.set = [fill](float v) {
      fill->amount = v;
      ++fill->writes;
    };
    sink.get = [fill] { return fill->amount; };
    return true;
  });
  auto clip = std::make_shared<AnimationClip>("Hint", true);
  clip->AddCurve("Icon", "fillAmount", AnimationCurve::Linear({{0, 0}, {1, 1}}));
  clip->AddCurve("", "_Amount", AnimationCurve::Linear({{0, 1}, {1, 0}}));
  clip->AddCurve("Gone", "fillAmount", AnimationCurve::Constant(1));  // no such child
  clip->AddCurve("Icon", TransformChannel::PositionX, AnimationCurve::Linear({{0, 0}, {1, 10}}));
  auto ctl = std::make_shared<AnimatorController>();
  ctl->AddLayer("Base").AddState("Hint", clip);
  SceneObject* button = world.CreateObject("button");
  SceneObject* icon = world.CreateObject("Icon", button);
  auto* fill = icon->AddComponent<Fill>();
  auto* a = button->AddComponent<Animator>();
  float material = -1;
  // Bound before the controller is set, and with a setter only; the getter is left empty. The path
  // is empty because the property belongs to the animator's own object.
  a->BindProperty("", "_Amount", {[&](float v) { material = v; }, {}});
  std::vector<std::string> infos;
  Log::SetSink([&](Log::Level, std::string_view m) { infos.emplace_back(m); });
  a->SetController(ctl);
  Log::SetSink(nullptr);
  // Of the four curves only the one for the child Gone has no target, so a single message is
  // expected.
  EXPECT_EQ(infos.size(), 1u);
  a->Evaluate(0.25f);
  EXPECT_FLOAT_EQ(fill->amount, 0.25f);
  EXPECT_FLOAT_EQ(material, 0.75f);
  a->Evaluate(0.f);
  // The count also proves that the first update wrote at all, since amount starts at 0.25, the
  // very value expected after it.
  EXPECT_EQ(fill->writes, 1);  // unchanged values are not written again
  a->ResetToDefaultPose();
  EXPECT_FLOAT_EQ(fill->amount, 0.25f);  // the default came from the sink's getter

  world.Destroy(icon);
  // Lets the world carry out the destruction. It also plays the clip for 1/60 s, which the sum
  // below has to include.
  world.Frame(1.f / 60);
  a->Evaluate(0.1f);  // must not touch the destroyed icon
  // The clip has played 1/60 + 0.1 s, about 0.117 s, so the falling curve stands near 0.883. The
  // surviving target is still updated after the other one has vanished.
  EXPECT_NEAR(material, 1.f - (1.f / 60 + 0.1f), 1e-5f);  // the reset started the clip over
  // Binders are registered for the whole process, so this one is removed before it can answer for
  // the animators of later tests.
  AnimationBindings::ClearBinders();
}

// The system appears with a world's first animator, is shared by the second, and stays while one
// of them is left.
TEST_F(AnimFixture, OneAnimationSystemPerWorldWhileAnimatorsLive) {
  {
    World w;
    EXPECT_EQ(AnimationSystem::Find(w), nullptr);
    auto* a = w.CreateObject("a")->AddComponent<Animator>();
    w.CreateObject("b")->AddComponent<Animator>();
    ASSERT_NE(AnimationSystem::Find(w), nullptr);
    EXPECT_EQ(AnimationSystem::Find(w)->AnimatorCount(), 2);
    w.Destroy(&a->Object());
    // The count is read only after a frame, which gives the destroyed animator the chance to leave
    // the system.
    w.Frame(0.02f);
    ASSERT_NE(AnimationSystem::Find(w), nullptr);
    EXPECT_EQ(AnimationSystem::Find(w)->AnimatorCount(), 1);
  }
  // A new world starts without a system, although another one had its own a moment ago: the system
  // belongs to a world and not to the process.
  World again;
  EXPECT_EQ(AnimationSystem::Find(again), nullptr);
}

}  // namespace
}  // namespace Korvane

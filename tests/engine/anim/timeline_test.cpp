// The timeline player: holding the last frame with the time exactly at the duration, signals once
// each, looping and stopping, and tracks posing child objects.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/TimelinePlayer.h"
#include "engine/core/Log.h"
#include "engine/routine/Routine.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace Korvane {
namespace {

// Plays a short garage-door timeline and checks the time, the pose and the signals it leaves
// behind. OpenGarage builds the asset, the fixture puts a TimelinePlayer on the garage with the
// animated door as its child, and Door records the operations the player sends it. Time moves
// either through world.Frame, which also runs the Waiter routine, or through direct calls to
// Advance. Signals pile up in the probe, so tests that run several cases on the one player clear
// them between cases.
class Door : public Component {
 public:
  std::vector<std::pair<std::string, int>> signals;
  bool Invoke(const char* operation, int argument) override {
    std::string op = operation;
    // Returning false tells the player that this component does not know the operation; the
    // warning counted in the last test depends on it.
    if (op != "ShowUnlockedOutOfGarage" && op != "SelectUnlockedVehicle") return false;
    signals.emplace_back(op, argument);
    return true;
  }
  int Count(const std::string& op) const {
    int n = 0;
    for (const auto& s : signals) n += s.first == op ? 1 : 0;
    return n;
  }
};

// Waits the way the garage's door sequence does: until the time equals the duration.
class Waiter : public Component {
 public:
  TimelinePlayer* player = nullptr;
  // Stays -1 until the routine finishes, so 0 can still mean that the wait was over at once.
  int framesWaited = -1;
  void Begin() { StartRoutine(Wait()); }

 private:
  Routine Wait() {
    int frames = 0;
    // The comparison of doubles is exact on purpose: a player that stopped just short of the
    // duration, or ran past it, would keep this loop waiting for good.
    while (player->CurrentTime() != player->Duration()) {
      co_await NextFrame();
      ++frames;
    }
    framesWaited = frames;
  }
};

// The lift starts 0.25 s into the timeline, so the duration is 0.25 plus the clip length: 1.25 s
// for a one-second door. The signals sit at 0 and at half of doorSeconds, measured from the start
// of the timeline and not of the track.
TimelineAssetPtr OpenGarage(double doorSeconds) {
  auto lift = std::make_shared<AnimationClip>("lift");
  lift->AddCurve("", TransformChannel::PositionY,
                 AnimationCurve::Smooth({{0.f, 0.f}, {static_cast<float>(doorSeconds), 3.f}}));
  auto t = std::make_shared<TimelineAsset>("openGarage");
  t->AddAnimationTrack("Door", lift, 0.25);
  t->AddSignal(0.0, "ShowUnlockedOutOfGarage", 0, "Door");
  t->AddSignal(doorSeconds * 0.5, "SelectUnlockedVehicle", 7, "Door");
  return t;
}

class TimelineFixture : public ::testing::Test {
 protected:
  // The clock is shared static state, so it is reset before the world is filled. The name "Door"
  // must match the target name used in OpenGarage, and the object must be a child of the garage.
  void SetUp() override {
    Time::Clock::Reset();
    garage = world.CreateObject("garage");
    door = world.CreateObject("Door", garage);
    doorProbe = door->AddComponent<Door>();
    player = garage->AddComponent<TimelinePlayer>();
  }
  World world;
  SceneObject* garage = nullptr;
  SceneObject* door = nullptr;
  Door* doorProbe = nullptr;
  TimelinePlayer* player = nullptr;
};

TEST_F(TimelineFixture, HoldReachesExactlyTheDurationAndStaysThere) {
  struct Case {
    double doorSeconds;
    float frameTime;
  };
  // Most of these durations are no whole number of frames, as with 0.95 s in steps of 0.37 s, so
  // the time has to be clamped to the end. The last pair fits exactly: 1.25 s is five steps of
  // 0.25 s.
  const Case cases[] = {{2.0, 1.f / 60}, {2.345, 1.f / 60}, {1.1, 1.f / 30}, {0.7, 0.37f}, {1.0, 0.25f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.doorSeconds) + " s at " + std::to_string(c.frameTime));
    auto timeline = OpenGarage(c.doorSeconds);
    // Play comes before the wait begins, because the routine compares against the duration of the
    // timeline being played.
    player->Play(timeline, TimelineWrapMode::Hold);
    auto* waiter = garage->AddComponent<Waiter>();
    waiter->player = player;
    waiter->Begin();
    // Curve keys are floats, so a length such as 2.345 is rounded on its way into the clip; the
    // expected value takes the same round trip.
    EXPECT_DOUBLE_EQ(player->Duration(), 0.25 + static_cast<double>(static_cast<float>(c.doorSeconds)));
    int frames = 0;
    // The frame limit turns a wait that never ends into a failed assertion instead of a hung test.
    while (waiter->framesWaited < 0 && frames < 10000) {
      world.Frame(c.frameTime);
      ++frames;
    }
    ASSERT_GE(waiter->framesWaited, 0) << "the wait for time == duration never ended";
    EXPECT_EQ(player->CurrentTime(), player->Duration());
    EXPECT_EQ(door->LocalPosition().y, 3.f);  // the last frame, exactly
    for (int i = 0; i < 20; ++i) world.Frame(c.frameTime);
    EXPECT_EQ(player->CurrentTime(), player->Duration());
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(doorProbe->Count("ShowUnlockedOutOfGarage"), 1);
    EXPECT_EQ(doorProbe->Count("SelectUnlockedVehicle"), 1);
    EXPECT_EQ(doorProbe->signals.back().second, 7);
    player->Stop();
    EXPECT_EQ(player->CurrentTime(), 0.0);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(door->LocalPosition().y, 3.f);  // stopping keeps the pose
    doorProbe->signals.clear();
  }
}

TEST_F(TimelineFixture, PlayShowsTheFirstFrameAtOnceAndTracksHoldBeforeTheyStart) {
  door->SetLocalPosition({0, 1.5f, 0});
  player->Play(OpenGarage(1.0));
  EXPECT_EQ(door->LocalPosition().y, 0.f);
  player->Advance(0.2);  // before the track's start: still its first frame
  EXPECT_EQ(door->LocalPosition().y, 0.f);
  EXPECT_EQ(doorProbe->Count("ShowUnlockedOutOfGarage"), 1);
  // The time is now 0.75 s, which is 0.5 s into the one-second lift. The smooth curve is
  // symmetric, so half the time gives half the height of 3. The signal at 0.5 s has been passed as
  // well.
  player->Advance(0.55);  // half the door's way
  EXPECT_NEAR(door->LocalPosition().y, 1.5f, 1e-5f);
  EXPECT_EQ(doorProbe->Count("SelectUnlockedVehicle"), 1);
  player->Pause();
  // While paused, even a step longer than the whole timeline leaves the time at 0.75.
  player->Advance(5.0);
  EXPECT_DOUBLE_EQ(player->CurrentTime(), 0.75);
  player->Resume();
  player->Advance(5.0);
  EXPECT_EQ(player->CurrentTime(), player->Duration());
}

TEST_F(TimelineFixture, LoopRepeatsSignalsAndNoneStopsAtTheEnd) {
  auto timeline = OpenGarage(0.75);  // duration 1 s
  struct Case {
    TimelineWrapMode wrap;
    double step;
    int steps;
    int starts, middles;
    bool playing;
    double time;
  };
  // Signals at 0 and 0.375 of a 1 s timeline.
  const Case cases[] = {{TimelineWrapMode::Loop, 0.25, 10, 3, 3, true, 0.5},
                        {TimelineWrapMode::Loop, 3.5, 1, 4, 4, true, 0.5},
                        {TimelineWrapMode::Loop, 1.5, 2, 3, 3, true, 0.0},
                        {TimelineWrapMode::None, 0.3, 5, 1, 1, false, 0.0},
                        {TimelineWrapMode::Hold, 0.3, 5, 1, 1, true, 1.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.wrap) * 100 + c.step * 10);
    // Cleared before Play, so that a start signal is counted whether it is sent by Play or by the
    // first Advance.
    doorProbe->signals.clear();
    player->Play(timeline, c.wrap);
    for (int i = 0; i < c.steps; ++i) player->Advance(c.step);
    EXPECT_EQ(doorProbe->Count("ShowUnlockedOutOfGarage"), c.starts);
    EXPECT_EQ(doorProbe->Count("SelectUnlockedVehicle"), c.middles);
    EXPECT_EQ(player->IsPlaying(), c.playing);
    EXPECT_DOUBLE_EQ(player->CurrentTime(), c.time);
  }
}

TEST_F(TimelineFixture, SignalsWithoutAReceiverAreReportedAndMissingTargetsSkipped) {
  auto t = std::make_shared<TimelineAsset>("odd");
  // Door refuses this operation, which gives the one expected warning. The next signal names an
  // object that does not exist and is passed over without a warning.
  t->AddSignal(0.1, "Nobody", 0, "Door");
  t->AddSignal(0.2, "SelectUnlockedVehicle", 0, "NotThere");
  t->AddSignal(0.3, "SelectUnlockedVehicle", 0, "Door");
  int warnings = 0;
  Log::SetSink([&](Log::Level l, std::string_view) { warnings += l == Log::Level::Warning; });
  player->Play(t);
  player->Advance(1.0);
  // The sink holds a reference to the local counter, so it is removed before the test returns.
  Log::SetSink(nullptr);
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(doorProbe->Count("SelectUnlockedVehicle"), 1);
  // The probe sits on the destroyed object, so its count is read before this point and not again.
  world.Destroy(door);
  world.Frame(0.02f);
  player->Play(OpenGarage(1.0));  // the animated child is gone: nothing to pose, nothing breaks
  player->Advance(2.0);
  EXPECT_EQ(player->CurrentTime(), player->Duration());
}

}  // namespace
}  // namespace Korvane

// The touch rules of the player's controls, played through the touch stream as a person would.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "game/abilities/AbilityManager.h"
#include "game/vehicles/PlayerControls.h"
#include "tests/game/vehicles/DriveTestKit.h"

namespace Korvane {
namespace {

using DriveTestKit::FRAME;
using DriveTestKit::LaneX;

class CountingAbilities : public AbilityManager {
 public:
  int taps = 0;
  bool TryActivateReadyAbility() override {
    ++taps;
    return true;
  }
};

// Adds a camera, an event system and the controls to the drive world. Most finger movements are
// given as multiples of `threshold`, so they do not depend on how many pixels a swipe takes with
// this camera.
class Controls : public DriveTestKit::DriveWorld {
 protected:
  void SetUp() override {
    DriveWorld::SetUp();
    SceneObject* cam = world->CreateObject("Camera");
    cam->SetPosition(Vector3(0, 7.4f, -10));
    cam->SetLocalRotation(Math::Euler(15, 0, 0));
    camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 66;
    eventSystem = world->CreateObject("EventSystem")->AddComponent<EventSystem>();
    SceneObject* level = world->CreateObject("Level");
    abilities = level->AddComponent<CountingAbilities>();
    controls = level->AddComponent<PlayerControls>();
    controls->gameCamera = camera;
    controls->SetPlayerVehicle(car);
    // The width in pixels of a sideways movement that covers exactly the swipe distance in the
    // world. One pixel is converted and divided into that distance, which needs the camera to be
    // set already.
    threshold = PlayerControls::SWIPE_WORLD_DISTANCE / controls->ScreenMovementToWorld(Vector2(1, 0)).x;
    Frame();
  }

  // A finger down at the centre of the lower screen, moved by `perFrame` for `frames` frames, then lifted.
  void Swipe(Vector2 perFrame, int frames, int finger = 0) {
    Vector2 at(270, 300);
    // The touch begins in a frame of its own, so the first move is a full frame's movement; the
    // whole swipe takes frames + 2 frames.
    input->InjectBegan(finger, at);
    Frame();
    for (int i = 0; i < frames; ++i) {
      at += perFrame;
      input->InjectMoved(finger, at);
      Frame();
    }
    input->InjectEnded(finger, at);
    Frame();
  }
  // The frame in which the finger lands counts as held, so Hold(12) keeps it down for 12 frames
  // before the lift.
  void Hold(int frames, int finger = 0) {
    input->InjectBegan(finger, Vector2(270, 300));
    Frame(frames);
    input->InjectEnded(finger, Vector2(270, 300));
    Frame();
  }

  Camera* camera = nullptr;
  EventSystem* eventSystem = nullptr;
  CountingAbilities* abilities = nullptr;
  PlayerControls* controls = nullptr;
  float threshold = 0;
};

TEST_F(Controls, TheThresholdIsAFrameOfMovementPastFiveHundredthsOfAWorldUnit) {
  // On a 540 x 960 screen with this camera a swipe needs some tens of pixels in one frame.
  EXPECT_GT(threshold, 20.f);
  EXPECT_LT(threshold, 60.f);
  struct Case {
    const char* what;
    Vector2 move;
    int direction;
    bool jumps;
  };
  // Moves are in thresholds and take place in a single frame. Direction is -1 for a change to the
  // left, 1 to the right and 0 for none; going down does nothing even at 5 times the distance.
  const Case cases[] = {
      {"just short, right", {0.9f, 0}, 0, false}, {"just past, right", {1.1f, 0}, 1, false},
      {"just past, left", {-1.1f, 0}, -1, false}, {"just short, left", {-0.9f, 0}, 0, false},
      {"downwards, even far", {0, -5}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts afresh in the middle lane, where a turn is possible to either side.
    SpawnInLane(3, 35);
    Frame();
    Vector2 at(270, 300);
    input->InjectBegan(0, at);
    Frame();
    input->InjectMoved(0, at + c.move * threshold);
    Frame();
    EXPECT_EQ(CarAnimator().GetInteger("Direction"), c.direction);
    EXPECT_EQ(car->IsJumping(), c.jumps);
    input->InjectEnded(0, at);
    ASSERT_TRUE(RunUntil([&] { return !car->IsTurningOrJumping(); }));
  }
}

// The same gesture in real time gives the same result at any frame rate: at 30 fps a frame holds twice
// the movement of a 60 fps frame, at 120 fps half of it. Speeds are in thresholds per sixtieth of a second.
TEST_F(Controls, AGestureActsTheSameAtThirtySixtyAndAHundredAndTwentyFramesASecond) {
  struct Case {
    int fps;
    float speed;
    bool turns;
  };
  const Case cases[] = {
      {30, 0.9f, false}, {30, 1.1f, true},  {60, 0.9f, false},
      {60, 1.1f, true},  {120, 0.9f, false}, {120, 1.1f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fps << " fps at " << c.speed);
    SpawnInLane(3, 35);
    Frame();
    const float step = 1.f / static_cast<float>(c.fps);
    Vector2 at(270, 300);
    input->InjectBegan(0, at);
    world->Frame(step);
    // A tenth of a second of steady movement, then the finger lifts.
    const int frames = c.fps / 10;
    // At 1.1 a 30 fps frame moves 1.1 * 2 = 2.2 thresholds and a 120 fps frame 0.55, yet both must
    // turn; at 0.9 a 30 fps frame moves 1.8 and must not. Judging raw pixels per frame would get
    // the 0.55 and the 1.8 wrong.
    const Vector2 perFrame(c.speed * threshold * (static_cast<float>(60) / static_cast<float>(c.fps)), 0);
    bool turned = false;
    for (int i = 0; i < frames; ++i) {
      at += perFrame;
      input->InjectMoved(0, at);
      world->Frame(step);
      // Kept once seen, since the turn may begin in any frame of the gesture.
      turned = turned || CarAnimator().GetInteger("Direction") == 1;
    }
    EXPECT_EQ(turned, c.turns);
    input->InjectEnded(0, at);
    ASSERT_TRUE(RunUntil([&] { return !car->IsTurningOrJumping(); }));
  }
}

TEST(SwipeMovement, AVeryShortFrameCannotBlowATwitchUpIntoAFlick) {
  // 2 px in a thousandth of a second is judged as if the frame had lasted the shortest step.
  const Vector2 twitch = PlayerControls::MovementPerReferenceStep(Vector2(2, 0), 0.001f);
  EXPECT_FLOAT_EQ(twitch.x, 2.f * PlayerControls::SWIPE_REFERENCE_STEP / PlayerControls::SWIPE_SHORTEST_STEP);
  EXPECT_FLOAT_EQ(PlayerControls::MovementPerReferenceStep(Vector2(0, 40), 1.f / 60.f).y, 40.f);
}

TEST_F(Controls, UpwardsWinsOverSidewaysAndNeitherActsWhileJumping) {
  // Up by a little more than the threshold and sideways by far more: the world movement upwards
  // is smaller than on screen (the camera looks down), so go well past it.
  const float up = PlayerControls::SWIPE_WORLD_DISTANCE * 1.2f / controls->ScreenMovementToWorld(Vector2(0, 1)).y;
  Vector2 at(270, 300);
  input->InjectBegan(0, at);
  Frame();
  // Both directions pass the threshold in this one frame, sideways by far more, so it is the
  // precedence of the jump that decides and not the larger movement.
  input->InjectMoved(0, at + Vector2(4 * threshold, up));
  Frame();
  EXPECT_TRUE(car->IsJumping());
  EXPECT_FALSE(car->IsTurning());
  EXPECT_TRUE(controls->LastFrameJump());
  // The height stays as it was, so this frame's movement is purely sideways, another 4 thresholds
  // that would turn a car on the road.
  input->InjectMoved(0, at + Vector2(8 * threshold, up));
  Frame();
  EXPECT_FALSE(car->IsTurning()) << "a swipe while jumping is ignored, not queued";
  input->InjectEnded(0, at);
  ASSERT_TRUE(RunUntil([&] { return !car->IsJumping(); }));
  Frame(5);
  EXPECT_EQ(LaneNumber(), 3);
  EXPECT_NEAR(Position().y, 0.f, 1e-4f) << "the jump lands";
}

TEST_F(Controls, OneLongSwipeCrossesLaneAfterLaneUntilTheLastOne) {
  SpawnInLane(1, 35);
  Frame();
  std::vector<int> lanes{LaneNumber()};
  // Only each frame's movement counts, so the finger may leave the screen's width here.
  Vector2 at(20, 300);
  input->InjectBegan(0, at);
  Frame();
  for (int i = 0; i < 120; ++i) {
    // 1.5 thresholds a frame ask for a turn each time. Requests during a lane change are dropped,
    // and one that comes after it starts the next change.
    at.x += 1.5f * threshold;
    input->InjectMoved(0, at);
    Frame();
    // Only changes are recorded, so a skipped lane or a step back would show up in the list.
    if (LaneNumber() != lanes.back()) lanes.push_back(LaneNumber());
  }
  input->InjectEnded(0, at);
  Frame();
  EXPECT_EQ(lanes, (std::vector<int>{1, 2, 3, 4, 5}));
  ASSERT_TRUE(RunUntil([&] { return !car->IsTurning(); }));
  EXPECT_FLOAT_EQ(Position().x, LaneX(5));
}

TEST_F(Controls, ATapOfAtMostTheTapTimeFiresTheAbility) {
  float twelveFrames = 0;
  // Added up a frame at a time, as the held time grows, because 12 * FRAME could round to another
  // value and the limit itself still has to count.
  for (int i = 0; i < 12; ++i) twelveFrames += FRAME;
  controls->tapTimeRange = twelveFrames;
  Hold(12);
  EXPECT_EQ(abilities->taps, 1) << "exactly the tap time still counts";
  Hold(13);
  EXPECT_EQ(abilities->taps, 1) << "a frame longer does not";
  Hold(1);
  EXPECT_EQ(abilities->taps, 2);
  // -1 means that no finger is followed; the release clears it together with the held time, so the
  // next touch is timed from 0.
  EXPECT_EQ(controls->FingerId(), -1);
  EXPECT_EQ(controls->TapDownTime(), 0.f);
}

TEST_F(Controls, ATouchThatSteeredOrIsReleasedMidTurnFiresNothing) {
  const float up = PlayerControls::SWIPE_WORLD_DISTANCE * 1.5f / controls->ScreenMovementToWorld(Vector2(0, 1)).y;
  // The finger is down for 2 frames here, as long as in the Hold(2) below that does fire, so it is
  // not the time that stops the tap.
  Swipe(Vector2(0, up), 1);
  EXPECT_EQ(abilities->taps, 0) << "the touch jumped";
  EXPECT_FALSE(controls->LastFrameJump()) << "and the mark goes with the release";
  ASSERT_TRUE(RunUntil([&] { return !car->IsJumping(); }));
  Swipe(Vector2(2 * threshold, 0), 1);
  EXPECT_TRUE(car->IsTurning());
  EXPECT_EQ(abilities->taps, 0) << "released while the lane change runs";
  ASSERT_TRUE(RunUntil([&] { return !car->IsTurning(); }));
  Hold(2);
  EXPECT_EQ(abilities->taps, 1) << "a plain short touch on the road";
}

TEST_F(Controls, ASecondFingerIsIgnoredWhileTheFirstIsDown) {
  input->InjectBegan(0, Vector2(270, 300));
  Frame();
  input->InjectBegan(1, Vector2(100, 600));
  Frame();
  for (int i = 1; i <= 3; ++i) {
    // 2 thresholds a frame would turn the car if this finger were followed.
    input->InjectMoved(1, Vector2(100 + 2 * threshold * static_cast<float>(i), 600));
    Frame();
  }
  EXPECT_FALSE(car->IsTurning());
  EXPECT_EQ(controls->FingerId(), 0);
  input->InjectEnded(1, Vector2(400, 600));
  input->InjectEnded(0, Vector2(270, 300));
  Frame(2);
  EXPECT_EQ(LaneNumber(), 3);
}

TEST_F(Controls, NoLaneBeyondTheFirstOrTheFifth) {
  struct Case {
    int lane;
    float direction;
  };
  for (Case c : {Case{1, -1}, Case{5, 1}}) {
    SCOPED_TRACE(c.lane);
    SpawnInLane(c.lane, 35);
    Frame();
    Swipe(Vector2(c.direction * 2 * threshold, 0), 2);
    EXPECT_FALSE(car->IsTurning());
    EXPECT_EQ(car->TargetNudgeCar(), nullptr);
    Frame(30);
    EXPECT_EQ(LaneNumber(), c.lane);
    EXPECT_FLOAT_EQ(Position().x, LaneX(c.lane));
  }
}

TEST_F(Controls, WithoutAnInterfaceEventSystemATapFiresNothing) {
  // The tap depends on an active event system, while the swipe path works without one.
  eventSystem->Object().SetActive(false);
  Hold(2);
  EXPECT_EQ(abilities->taps, 0);
  Swipe(Vector2(2 * threshold, 0), 1);
  EXPECT_TRUE(car->IsTurning()) << "swipes still steer";
}

TEST_F(Controls, KeysFollowTheRulesOfTheTouchesTheyStandFor) {
  input->Key(KeyCode::D, true);
  Frame();
  // D goes up and space goes down in the same frame, right after the turn was asked for, so the
  // ability key meets a car in mid-turn.
  input->Key(KeyCode::D, false);
  input->Key(KeyCode::Space, true);
  Frame();
  EXPECT_TRUE(car->IsTurning());
  EXPECT_EQ(abilities->taps, 0) << "no tap while turning";
  input->Key(KeyCode::Space, false);
  input->Key(KeyCode::LeftArrow, true);
  Frame();
  input->Key(KeyCode::LeftArrow, false);
  ASSERT_TRUE(RunUntil([&] { return !car->IsTurning(); }));
  // Had the left key been queued, the car would be back in lane 3.
  EXPECT_EQ(LaneNumber(), 4) << "the left key was refused while turning";
  input->Key(KeyCode::Space, true);
  Frame();
  EXPECT_EQ(abilities->taps, 1);
}

}  // namespace
}  // namespace Korvane

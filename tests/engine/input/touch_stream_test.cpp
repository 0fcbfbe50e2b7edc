/*
 * Feeds raw pointer, injected touch and key events into an InputSystem and checks what each frame
 * then reports. Events are sent first and FrameBegin turns them into that frame's state, so every
 * check follows a FrameBegin, called directly or by a World. The table-driven scripts compare
 * touch 0 after each frame, while the separate tests cover several touches, finger ids and key
 * edges. Each system is a local variable of its test, and the static Input queries answer from it
 * while it lives.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace Korvane {
namespace {

enum class Op { Down, Move, Up, Cancel };
struct RawEvent {
  Op op;
  int64_t source;
  float x, y;
};
// With a count of 0 the remaining fields are fillers that the test does not read.
struct Expect {
  int count;
  TouchPhase phase;  // of touch 0 (when count > 0)
  int fingerId;
  Vector2 position;
  Vector2 delta;
};
struct Frame {
  std::vector<RawEvent> events;
  Expect expect;
};
struct Script {
  const char* name;
  std::vector<Frame> frames;
};

constexpr int64_t M = InputSystem::MOUSE;
// The 7 identifies the device's finger, not the fingerId that game code sees: the scripts using
// this source expect fingerId 0.
const int64_t F = InputSystem::FingerSource(7);

void Send(InputSystem& in, const RawEvent& e) {
  switch (e.op) {
    case Op::Down:
      in.PointerDown(e.source, Vector2(e.x, e.y));
      break;
    case Op::Move:
      in.PointerMove(e.source, Vector2(e.x, e.y));
      break;
    case Op::Up:
      in.PointerUp(e.source, Vector2(e.x, e.y));
      break;
    case Op::Cancel:
      // A cancel carries no position, so the event's x and y are ignored and the touch ends where
      // it was last seen.
      in.PointerCancel(e.source);
      break;
  }
}

class TouchScript : public ::testing::TestWithParam<Script> {};

TEST_P(TouchScript, PhasesPositionsAndMovementFollowTheEvents) {
  // One system serves all frames of a script, because phases and deltas depend on what earlier
  // frames left behind.
  InputSystem in;
  const Script& s = GetParam();
  for (size_t f = 0; f < s.frames.size(); ++f) {
    for (const RawEvent& e : s.frames[f].events) Send(in, e);
    in.FrameBegin();
    const Expect& x = s.frames[f].expect;
    // The trace adds the script's name and frame index to any failure below, which the shared
    // assertions could not tell apart.
    SCOPED_TRACE(std::string(s.name) + ", frame " + std::to_string(f));
    ASSERT_EQ(in.TouchCount(), x.count);
    if (x.count == 0) continue;
    Touch t = in.GetTouch(0);
    EXPECT_EQ(t.phase, x.phase);
    EXPECT_EQ(t.fingerId, x.fingerId);
    EXPECT_EQ(t.position, x.position);
    EXPECT_EQ(t.deltaPosition, x.delta);
  }
}

const Vector2 Z(0, 0);

// Movement is totalled per frame: the drag from (100,200) by way of (104,210) to (110,230) is one
// Moved with delta (10,30). A touch reports at most one phase per frame, so later events wait: a
// press and lift in one frame show as Began and then Ended, and a move in the pressing frame
// appears in the next one. Likewise a new press from the same source begins only in the frame
// after the old touch has shown Ended.
INSTANTIATE_TEST_SUITE_P(
    Scripts, TouchScript,
    ::testing::Values(
        Script{"mouse drag",
               {{{{Op::Down, M, 100, 200}}, {1, TouchPhase::Began, 0, {100, 200}, Z}},
                {{{Op::Move, M, 104, 210}, {Op::Move, M, 110, 230}}, {1, TouchPhase::Moved, 0, {110, 230}, {10, 30}}},
                {{}, {1, TouchPhase::Stationary, 0, {110, 230}, Z}},
                {{{Op::Move, M, 120, 230}, {Op::Up, M, 125, 230}}, {1, TouchPhase::Ended, 0, {125, 230}, {15, 0}}},
                {{}, {0, TouchPhase::Cancelled, -1, Z, Z}}}},
        Script{"tap inside one frame still begins, then ends",
               {{{{Op::Down, F, 50, 60}, {Op::Up, F, 50, 60}}, {1, TouchPhase::Began, 0, {50, 60}, Z}},
                {{}, {1, TouchPhase::Ended, 0, {50, 60}, Z}},
                {{}, {0, TouchPhase::Cancelled, -1, Z, Z}}}},
        Script{"movement in the first frame shows on the second",
               {{{{Op::Down, F, 10, 10}, {Op::Move, F, 30, 15}}, {1, TouchPhase::Began, 0, {10, 10}, Z}},
                {{}, {1, TouchPhase::Moved, 0, {30, 15}, {20, 5}}},
                {{}, {1, TouchPhase::Stationary, 0, {30, 15}, Z}}}},
        Script{"a move back to the same place is stationary",
               {{{{Op::Down, F, 10, 10}}, {1, TouchPhase::Began, 0, {10, 10}, Z}},
                {{{Op::Move, F, 40, 10}, {Op::Move, F, 10, 10}}, {1, TouchPhase::Stationary, 0, {10, 10}, Z}}}},
        Script{"cancel",
               {{{{Op::Down, F, 5, 5}}, {1, TouchPhase::Began, 0, {5, 5}, Z}},
                {{{Op::Cancel, F, 0, 0}}, {1, TouchPhase::Cancelled, 0, {5, 5}, Z}},
                {{}, {0, TouchPhase::Cancelled, -1, Z, Z}}}},
        Script{"a lift and a new press in one frame are two touches",
               {{{{Op::Down, M, 1, 1}}, {1, TouchPhase::Began, 0, {1, 1}, Z}},
                {{{Op::Up, M, 2, 1}, {Op::Down, M, 9, 9}}, {1, TouchPhase::Ended, 0, {2, 1}, {1, 0}}},
                {{}, {1, TouchPhase::Began, 0, {9, 9}, Z}}}},
        Script{"events of unknown pointers are ignored",
               {{{{Op::Move, F, 1, 1}, {Op::Up, F, 1, 1}}, {0, TouchPhase::Cancelled, -1, Z, Z}}}}),
    [](const ::testing::TestParamInfo<Script>& info) {
      // GoogleTest allows only letters, digits and underscores in these names, so "mouse drag"
      // becomes "mouse_drag". The cast keeps isalnum defined for characters that are negative as
      // plain char.
      std::string n = info.param.name;
      for (char& c : n)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      return n;
    });

TEST(TouchStream, FirstTouchIsTheOldestAndFingerIdsStayDistinct) {
  InputSystem in;
  in.PointerDown(InputSystem::FingerSource(100), Vector2(1, 1));
  in.FrameBegin();
  // The second finger lands a frame later, so one check sees an older touch at rest beside one
  // that is just beginning.
  in.PointerDown(InputSystem::FingerSource(200), Vector2(2, 2));
  in.FrameBegin();
  ASSERT_EQ(in.TouchCount(), 2);
  EXPECT_EQ(in.GetTouch(0).position, Vector2(1, 1));
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Began);
  EXPECT_NE(in.GetTouch(0).fingerId, in.GetTouch(1).fingerId);
  in.PointerUp(InputSystem::FingerSource(100), Vector2(1, 1));
  in.FrameBegin();
  // The first FrameBegin reports the lifted touch as Ended and the second drops it, after which
  // the remaining touch moves down to index 0.
  in.FrameBegin();
  ASSERT_EQ(in.TouchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).position, Vector2(2, 2));
}

TEST(TouchStream, InjectedTouchesShareTheStreamAndKeepTheirFingerId) {
  InputSystem in;
  in.InjectBegan(3, Vector2(270, 480));
  in.FrameBegin();
  in.InjectMoved(3, Vector2(270, 560));
  in.FrameBegin();
  ASSERT_EQ(Input::TouchCount(), 1);
  Touch t = Input::GetTouch(0);
  EXPECT_EQ(t.fingerId, 3);
  EXPECT_EQ(t.phase, TouchPhase::Moved);
  EXPECT_EQ(t.deltaPosition, Vector2(0, 80));
  // The mouse asks for finger 0; an injected touch holding 0 makes it take the next free id.
  in.InjectEnded(3, Vector2(270, 560));
  in.InjectBegan(0, Vector2(1, 1));
  in.PointerDown(InputSystem::MOUSE, Vector2(5, 5));
  in.FrameBegin();
  // The ended touch 3 is still listed for this frame, so it holds index 0, the injected touch
  // index 1 and the mouse index 2.
  ASSERT_EQ(in.TouchCount(), 3);
  EXPECT_EQ(in.GetTouch(1).fingerId, 0);
  EXPECT_EQ(in.GetTouch(2).fingerId, 1);
}

TEST(TouchStream, OutOfRangeTouchIsCancelledWithNoFinger) {
  InputSystem in;
  in.FrameBegin();
  // With no touches at all, a negative index, the first index and a later one all give the same
  // empty answer instead of failing.
  for (int i : {-1, 0, 5}) {
    EXPECT_EQ(in.GetTouch(i).fingerId, -1);
    EXPECT_EQ(in.GetTouch(i).phase, TouchPhase::Cancelled);
  }
}

TEST(Keys, PressHoldAndReleaseEdges) {
  InputSystem in;
  in.Key(KeyCode::LeftArrow, true);
  in.FrameBegin();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::LeftArrow));
  EXPECT_TRUE(Input::GetKey(KeyCode::LeftArrow));
  EXPECT_FALSE(Input::GetKey(KeyCode::RightArrow));
  // A frame without key events clears the down edge but keeps the key held.
  in.FrameBegin();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::LeftArrow));
  EXPECT_TRUE(Input::GetKey(KeyCode::LeftArrow));
  in.Key(KeyCode::LeftArrow, false);
  in.Key(KeyCode::Space, true);
  in.Key(KeyCode::Space, false);
  in.FrameBegin();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::LeftArrow));
  EXPECT_FALSE(Input::GetKey(KeyCode::LeftArrow));
  // Pressed and released between two frames: both edges are seen, the key is not held.
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
}

TEST(Keys, WithoutAnInputSystemNothingIsPressed) {
  // This relies on systems made by earlier tests no longer being current once they are destroyed.
  EXPECT_EQ(InputSystem::Current(), nullptr);
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
}

TEST(TouchStream, RunsAsTheWorldsInputStep) {
  World world;
  InputSystem in;
  world.AddSystem(&in);
  in.PointerDown(InputSystem::MOUSE, Vector2(3, 4));
  // The world's frame does the work of FrameBegin here, so the test does not call it.
  world.Frame(1.f / 60.f);
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  // As the later local, the system is destroyed before the world, so it is taken out while both
  // are still alive.
  world.RemoveSystem(&in);
}

}  // namespace
}  // namespace Korvane

// Runs of touches as JSON lines, one touch of one frame per line:
//   {"frame":12,"phase":"Moved","finger":0,"x":270.0,"y":412.5}
// (positions in pixels, origin at the bottom-left), plus desktop keys as
//   {"frame":30,"key":"LeftArrow","down":true}
// The recorder writes what the touch stream held each frame; the player feeds a script back into the
// same stream through injected touches, so a recorded run replays as it was played.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/World.h"

namespace Korvane {

struct TouchRecord {
  int64_t frame = 0;
  bool isKey = false;
  TouchPhase phase = TouchPhase::Began;
  int finger = 0;
  Vector2 position{0};
  KeyCode key = KeyCode::None;
  bool down = false;
};

namespace TouchScript {

constexpr size_t MAX_BYTES = 64u << 20;
constexpr int MAX_FINGER = 31;

const char* PhaseName(TouchPhase phase);
const char* KeyName(KeyCode key);
// Appends one line (with its newline) without allocating once `out` has room.
void AppendLine(std::string& out, const TouchRecord& record);
// Reads a whole script. On the first bad line: false, and `error` says which line and why.
bool Parse(std::string_view text, std::vector<TouchRecord>& out, std::string& error);
bool Load(const std::string& path, std::vector<TouchRecord>& out, std::string& error);

}  // namespace TouchScript

// Feeds a script into the input stream: before each frame, that frame's records.
class TouchPlayer : public FrameSystem {
 public:
  TouchPlayer(World& world, InputSystem& input, std::vector<TouchRecord> records);
  ~TouchPlayer() override;
  void Render() override;  // after a frame: the next frame's records
  bool Finished() const { return next_ >= records_.size(); }

 private:
  void Feed(int64_t frame);
  World& world_;
  InputSystem& input_;
  std::vector<TouchRecord> records_;
  size_t next_ = 0;
};

// Keeps every touch (but the stationary ones) and key change of every frame.
class TouchRecorder : public FrameSystem {
 public:
  static constexpr size_t INITIAL_CAPACITY = 1u << 20;
  explicit TouchRecorder(World& world);
  ~TouchRecorder() override;
  void Render() override;
  const std::string& Text() const { return text_; }
  void Clear() { text_.clear(); }
  // Writes what was recorded; false with the reason in `error`.
  bool Save(const std::string& path, std::string* error = nullptr) const;

 private:
  World& world_;
  std::string text_;
};

}  // namespace Korvane

/*
 * Records touches and keys as text, one JSON object per line, and plays such text back. The
 * recorder samples the input state in each Render and keeps the lines in memory until Save. On the
 * way back, Load reads the file, Parse checks it and sorts the records by frame, and the player
 * injects them into the input system one frame ahead. Player and recorder add themselves to the
 * world as systems and remove themselves when destroyed, so the world must outlive both.
 */
#include "engine/platform/TouchScript.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <span>

#include "engine/platform/Files.h"
#include "engine/time/Time.h"

namespace Korvane {
namespace {

// Largest distance from zero, in either direction, that a parsed x or y may have.
constexpr float MAX_COORDINATE = 100000.f;

struct KeyEntry {
  KeyCode key;
  const char* name;
};
// Serves three uses: names for writing, names for parsing, and the list of keys the recorder
// polls. A key missing here is neither recorded nor accepted in a script. The names are part of
// the file format, so changing one makes existing scripts fail to parse.
constexpr KeyEntry KEYS[] = {{KeyCode::LeftArrow, "LeftArrow"},
                             {KeyCode::RightArrow, "RightArrow"},
                             {KeyCode::UpArrow, "UpArrow"},
                             {KeyCode::DownArrow, "DownArrow"},
                             {KeyCode::Space, "Space"},
                             {KeyCode::Escape, "Escape"},
                             {KeyCode::Return, "Return"},
                             {KeyCode::A, "A"},
                             {KeyCode::D, "D"},
                             {KeyCode::S, "S"},
                             {KeyCode::W, "W"},
                             {KeyCode::P, "P"},
                             {KeyCode::F, "F"},
                             {KeyCode::R, "R"},
                             {KeyCode::G, "G"}};

// Compares against PhaseName, so reading and writing share one spelling. The match is
// case-sensitive, and phase keeps its value when nothing matches.
bool PhaseFromName(std::string_view name, TouchPhase& phase) {
  for (TouchPhase p :
       {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Stationary, TouchPhase::Ended, TouchPhase::Cancelled})
    if (name == TouchScript::PhaseName(p)) {
      phase = p;
      return true;
    }
  return false;
}

bool KeyFromName(std::string_view name, KeyCode& key) {
  for (const KeyEntry& k : KEYS)
    if (name == k.name) {
      key = k.key;
      return true;
    }
  return false;
}

bool ReadCoordinate(const nlohmann::json& line, const char* field, float& out, std::string& why) {
  auto it = line.find(field);
  if (it == line.end() || !it->is_number()) {
    why = std::string("\"") + field + "\" must be a number";
    return false;
  }
  // The range is checked as a double, before the narrowing to float; out is written only once the
  // value has passed.
  double v = it->get<double>();
  if (!std::isfinite(v) || v < -MAX_COORDINATE || v > MAX_COORDINATE) {
    why = std::string("\"") + field + "\" is out of range";
    return false;
  }
  out = static_cast<float>(v);
  return true;
}

// A line with "key" is a key record, and any touch fields on it are ignored; without "key" it must
// be a full touch record. On failure r may be partly filled, so the caller must drop it.
bool ParseLine(std::string_view text, TouchRecord& r, std::string& why) {
  // The last argument turns exceptions off: malformed text comes back as a discarded value, tested
  // next.
  nlohmann::json line = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (line.is_discarded() || !line.is_object()) {
    why = "not a JSON object";
    return false;
  }
  auto frame = line.find("frame");
  // A number written as 3.0 is refused, since it parses as a float. One above the int64 maximum
  // turns negative in the conversion and fails the same test.
  if (frame == line.end() || !frame->is_number_integer() || frame->get<int64_t>() < 0) {
    why = "\"frame\" must be a whole number from 0";
    return false;
  }
  r.frame = frame->get<int64_t>();
  if (auto key = line.find("key"); key != line.end()) {
    r.isKey = true;
    if (!key->is_string() || !KeyFromName(key->get<std::string>(), r.key)) {
      why = "unknown \"key\"";
      return false;
    }
    auto down = line.find("down");
    if (down == line.end() || !down->is_boolean()) {
      why = "\"down\" must be true or false";
      return false;
    }
    r.down = down->get<bool>();
    return true;
  }
  auto phase = line.find("phase");
  if (phase == line.end() || !phase->is_string() || !PhaseFromName(phase->get<std::string>(), r.phase)) {
    why = "\"phase\" must be Began, Moved, Stationary, Ended or Cancelled";
    return false;
  }
  auto finger = line.find("finger");
  // Checked at 64 bits before the narrowing to int below, otherwise 4294967297 could pass as
  // finger 1.
  if (finger == line.end() || !finger->is_number_integer() || finger->get<int64_t>() < 0 ||
      finger->get<int64_t>() > TouchScript::MAX_FINGER) {
    why = "\"finger\" must be a whole number from 0 to " + std::to_string(TouchScript::MAX_FINGER);
    return false;
  }
  r.finger = finger->get<int>();
  return ReadCoordinate(line, "x", r.position.x, why) && ReadCoordinate(line, "y", r.position.y, why);
}

}  // namespace

const char* TouchScript::PhaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began:
      return "Began";
    case TouchPhase::Moved:
      return "Moved";
    case TouchPhase::Stationary:
      return "Stationary";
    case TouchPhase::Ended:
      return "Ended";
    case TouchPhase::Cancelled:
      return "Cancelled";
  }
  // Reached only by a value outside the enum.
  return "Cancelled";
}

const char* TouchScript::KeyName(KeyCode key) {
  for (const KeyEntry& k : KEYS)
    if (k.key == key) return k.name;
  // "None" is not in the table, so a line written with it would not parse again.
  return "None";
}

// Coordinates keep three decimals, so 12.3456 is written as 12.346 and replays as that.
void TouchScript::AppendLine(std::string& out, const TouchRecord& r) {
  char buf[160];
  int n;
  if (r.isKey)
    n = std::snprintf(buf, sizeof buf, "{\"frame\":%lld,\"key\":\"%s\",\"down\":%s}\n", static_cast<long long>(r.frame),
                      KeyName(r.key), r.down ? "true" : "false");
  else
    n = std::snprintf(buf, sizeof buf, "{\"frame\":%lld,\"phase\":\"%s\",\"finger\":%d,\"x\":%.3f,\"y\":%.3f}\n",
                      static_cast<long long>(r.frame), PhaseName(r.phase), r.finger, r.position.x, r.position.y);
  // snprintf returns the length it wanted, not the length it wrote. The clamp to 159 keeps append
  // inside the buffer, and a negative result appends nothing.
  if (n > 0) out.append(buf, static_cast<size_t>(std::min<int>(n, sizeof buf - 1)));
}

// Stops at the first bad line; out then holds the records before it, still unsorted.
bool TouchScript::Parse(std::string_view text, std::vector<TouchRecord>& out, std::string& error) {
  out.clear();
  size_t lineNumber = 0;
  while (!text.empty()) {
    // Blank lines count too, so the number in an error matches the line in the file.
    ++lineNumber;
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without a newline leaves the text empty, which ends the loop.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    if (line.empty()) continue;
    TouchRecord r;
    std::string why;
    if (!ParseLine(line, r, why)) {
      error = "line " + std::to_string(lineNumber) + ": " + why;
      return false;
    }
    out.push_back(r);
  }
  // Lines may come in any order; within a frame they keep theirs.
  std::stable_sort(out.begin(), out.end(),
                   [](const TouchRecord& a, const TouchRecord& b) { return a.frame < b.frame; });
  return true;
}

bool TouchScript::Load(const std::string& path, std::vector<TouchRecord>& out, std::string& error) {
  std::vector<uint8_t> bytes;
  std::string why;
  switch (Platform::ReadWholeFile(path, MAX_BYTES, bytes, &why)) {
    case Platform::ReadStatus::Ok:
      break;
    case Platform::ReadStatus::Missing:
      error = path + ": no such file";
      return false;
    case Platform::ReadStatus::Failed:
      error = path + ": " + why;
      return false;
  }
  std::string lineError;
  // Parse reports only the line number and reason, so the path is put in front here.
  if (!Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), out, lineError)) {
    error = path + ", " + lineError;
    return false;
  }
  return true;
}

TouchPlayer::TouchPlayer(World& world, InputSystem& input, std::vector<TouchRecord> records)
    : world_(world), input_(input), records_(std::move(records)) {
  world_.AddSystem(this);
  // Render only feeds the frame after the current one, so records due by now must go in here.
  Feed(Time::FrameCount());
}

TouchPlayer::~TouchPlayer() { world_.RemoveSystem(this); }

// A record for frame 12 is injected while frame 11 renders, ahead of the frame it belongs to.
void TouchPlayer::Render() { Feed(Time::FrameCount() + 1); }

// Needs records_ sorted by frame, as Parse leaves them: the loop stops at the first later record,
// which would hold back any earlier one behind it. next_ only moves forward, so each record is
// injected once.
void TouchPlayer::Feed(int64_t frame) {
  // Records of frames already past (a script starting before the run) go in with the first frame.
  while (next_ < records_.size() && records_[next_].frame <= frame) {
    const TouchRecord& r = records_[next_++];
    if (r.isKey) {
      input_.Key(r.key, r.down);
      continue;
    }
    switch (r.phase) {
      case TouchPhase::Began:
        input_.InjectBegan(r.finger, r.position);
        break;
      case TouchPhase::Moved:
        input_.InjectMoved(r.finger, r.position);
        break;
      case TouchPhase::Ended:
        input_.InjectEnded(r.finger, r.position);
        break;
      case TouchPhase::Cancelled:
        input_.InjectCancelled(r.finger);
        break;
      // Accepted in a script but injects nothing.
      case TouchPhase::Stationary:
        break;
    }
  }
}

TouchRecorder::TouchRecorder(World& world) : world_(world) {
  text_.reserve(INITIAL_CAPACITY);
  world_.AddSystem(this);
}

TouchRecorder::~TouchRecorder() { world_.RemoveSystem(this); }

// Within a frame, touch lines come before key lines and keys follow the table's order, whatever
// order they happened in.
void TouchRecorder::Render() {
  const int64_t frame = Time::FrameCount();
  for (int i = 0, n = Input::TouchCount(); i < n; ++i) {
    const Touch t = Input::GetTouch(i);
    // A resting finger would add a line every frame, and the player ignores this phase anyway.
    if (t.phase == TouchPhase::Stationary) continue;
    TouchRecord r;
    r.frame = frame;
    r.phase = t.phase;
    r.finger = t.fingerId;
    r.position = t.position;
    TouchScript::AppendLine(text_, r);
  }
  for (const KeyEntry& k : KEYS) {
    // A key pressed and let go within one frame gives both lines, down first.
    for (bool down : {true, false}) {
      if (!(down ? Input::GetKeyDown(k.key) : Input::GetKeyUp(k.key))) continue;
      TouchRecord r;
      r.frame = frame;
      r.isKey = true;
      r.key = k.key;
      r.down = down;
      TouchScript::AppendLine(text_, r);
    }
  }
}

// Writes everything recorded so far and keeps it, so a later call writes the longer text over the
// same path.
bool TouchRecorder::Save(const std::string& path, std::string* error) const {
  return Platform::WriteFileAtomic(
      path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text_.data()), text_.size()), error);
}

}  // namespace Korvane

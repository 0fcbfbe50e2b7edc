// What the audio system needs from a sound device: a fixed set of voices that play one clip each.
// Three kinds: OpenAL on the system's device, OpenAL's loopback device rendered by the frame clock,
// and a null device that only keeps state and advances playback by time. Internal to engine/audio.
#pragma once
#include <cstdint>
#include <memory>
#include <span>

#include "engine/core/Math.h"

namespace Korvane {

class AudioClip;

namespace AudioInternal {

struct VoiceParams {
  float gain = 1;
  float pitch = 1;
  bool loop = false;
  bool spatial = false;
  Vector3 position{0};
  float minDistance = 1;
  float maxDistance = 500;
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual int VoiceCount() const = 0;
  // Plays the clip on the voice from its start.
  virtual void Start(int voice, const AudioClip& clip, const VoiceParams& params) = 0;
  virtual void Pause(int voice) = 0;
  virtual void Resume(int voice) = 0;
  virtual void Stop(int voice) = 0;
  // A started, non-looping voice that has run its course.
  virtual bool Finished(int voice) = 0;
  virtual float Offset(int voice) = 0;  // seconds into the clip
  virtual void SetParams(int voice, const VoiceParams& params) = 0;
  virtual void SetListener(const Vector3& position, const Quaternion& rotation) = 0;
  // Called once per frame with the real time that passed.
  virtual void Advance(float seconds) = 0;
  // The samples mixed during the last Advance (interleaved stereo, -1..1); only the loopback device has them.
  virtual std::span<const float> LastOutput() const { return {}; }
  virtual int OutputFrequency() const { return 0; }
};

std::unique_ptr<Backend> MakeNullBackend(int voices);
// Null when no device opens.
std::unique_ptr<Backend> MakeDeviceBackend(int voices);
// Null when the loopback extension is missing.
std::unique_ptr<Backend> MakeLoopbackBackend(int voices, int frequency, bool limiter = false);
// Frees a clip's device buffer if the device that made it is still open.
void ReleaseClipBuffer(uint64_t device, uint32_t buffer);

}  // namespace AudioInternal
}  // namespace Korvane

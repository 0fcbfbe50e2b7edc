// The null device: no sound, but every voice keeps its clip, parameters and position in the clip,
// and playback advances with the frame's real time scaled by pitch, so a sound ends when it would
// have ended on a real device. Runs where there is no sound card (CI, headless sims).
#include <cmath>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"

namespace Korvane::AudioInternal {
namespace {

class NullBackend final : public Backend {
 public:
  explicit NullBackend(int voices) : voices_(static_cast<size_t>(voices)) {}
  int VoiceCount() const override { return static_cast<int>(voices_.size()); }
  void Start(int voice, const AudioClip& clip, const VoiceParams& params) override {
    V& v = voices_[static_cast<size_t>(voice)];
    v.length = static_cast<double>(clip.FrameCount()) / clip.Frequency();
    v.offset = 0;
    v.params = params;
    v.started = true;
    v.paused = false;
    v.finished = false;
  }
  void Pause(int voice) override { voices_[static_cast<size_t>(voice)].paused = true; }
  void Resume(int voice) override { voices_[static_cast<size_t>(voice)].paused = false; }
  void Stop(int voice) override { voices_[static_cast<size_t>(voice)] = V{}; }
  bool Finished(int voice) override { return voices_[static_cast<size_t>(voice)].finished; }
  float Offset(int voice) override { return static_cast<float>(voices_[static_cast<size_t>(voice)].offset); }
  void SetParams(int voice, const VoiceParams& params) override { voices_[static_cast<size_t>(voice)].params = params; }
  void SetListener(const Vector3&, const Quaternion&) override {}
  void Advance(float seconds) override {
    for (V& v : voices_) {
      if (!v.started || v.paused || v.finished) continue;
      v.offset += static_cast<double>(seconds) * v.params.pitch;
      if (v.offset < v.length) continue;
      if (v.params.loop && v.length > 0) v.offset = std::fmod(v.offset, v.length);
      else {
        v.offset = v.length;
        v.finished = true;
      }
    }
  }

 private:
  struct V {
    VoiceParams params;
    double length = 0;
    double offset = 0;
    bool started = false;
    bool paused = false;
    bool finished = false;
  };
  std::vector<V> voices_;
};

}  // namespace

std::unique_ptr<Backend> MakeNullBackend(int voices) { return std::make_unique<NullBackend>(voices); }

}  // namespace Korvane::AudioInternal

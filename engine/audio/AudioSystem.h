// The audio system: owns the sound device and its voices, the mixer and the listener state, and
// once per frame (at the render step, after every update has moved things) sends each sounding
// voice its gain, pitch and position, advances the device and frees voices that have finished.
// The application makes one (and ends it before its World); sources and listeners find it through
// Current(). The Auto device depends on the machine: tests pick Null or Loopback so playback is
// paced by the frame clock.
#pragma once
#include <memory>
#include <span>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/scene/World.h"

namespace Korvane {

class AudioSource;
class AudioListener;

enum class AudioBackendKind : uint8_t {
  Auto,      // the system's device, else the loopback device, else the null device
  Device,    // OpenAL on the system's sound device (falls back to null when none opens)
  Loopback,  // OpenAL mixing into memory, paced by the frame clock: real output without a sound card
  Null,      // no mixing at all; playback state advances by time
};

struct AudioSystemOptions {
  AudioBackendKind backend = AudioBackendKind::Auto;
  int voices = 48;
  int loopbackFrequency = 44100;
  bool loopbackLimiter = false;  // the device always limits its output
};

class AudioSystem final : public FrameSystem {
 public:
  explicit AudioSystem(World& world, AudioSystemOptions options = {});
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;
  static AudioSystem* Current();

  AudioBackendKind Backend() const { return kind_; }
  const char* BackendName() const;
  AudioMixer& Mixer() { return mixer_; }
  const AudioMixer& Mixer() const { return mixer_; }

  void SetListenerVolume(float volume);
  float ListenerVolume() const { return listenerVolume_; }
  void SetPaused(bool paused);
  bool Paused() const { return paused_; }

  int VoiceCount() const { return static_cast<int>(voices_.size()); }
  int BusyVoiceCount() const;
  // Loopback only: the stereo samples (-1..1) mixed in the last frame, and their level.
  std::span<const float> LastOutput() const { return backend_->LastOutput(); }
  int OutputFrequency() const { return backend_->OutputFrequency(); }
  float LastOutputPeak() const;  // 0..1
  float LastOutputRms() const;   // 0..1

  void Render() override;

 private:
  friend class AudioSource;
  friend class AudioListener;
  enum class VoiceState : uint8_t { Free, Pending, Playing, Paused };
  struct Voice {
    AudioSource* owner = nullptr;
    AudioClipPtr clip;
    float volumeScale = 1;
    VoiceState state = VoiceState::Free;
    bool oneShot = false;
  };

  int StartVoice(AudioSource& owner, AudioClipPtr clip, float volumeScale, bool oneShot);
  void StopVoice(int voice);
  void StopVoicesOf(const AudioSource& owner);
  float VoiceOffset(int voice) const;
  AudioInternal::VoiceParams ParamsFor(const Voice& v) const;
  void ListenerEnabled(AudioListener* listener, bool enabled);

  World& world_;
  AudioSystem* previous_ = nullptr;
  std::unique_ptr<AudioInternal::Backend> backend_;
  AudioBackendKind kind_ = AudioBackendKind::Null;
  AudioMixer mixer_;
  std::vector<Voice> voices_;
  AudioListener* listener_ = nullptr;
  float listenerVolume_ = 1;
  bool paused_ = false;
  bool warnedFull_ = false;
};

}  // namespace Korvane

/*
 * Lends a fixed pool of backend voices to sources and updates them once a frame. A voice goes from
 * Free to Playing, or to Pending when started under pause; pausing and resuming move it between
 * Playing and Paused, and StopVoice frees it. Index i in voices_ is voice i in the backend, so the
 * two must change together. Render sends listener and voice parameters, advances the backend, then
 * frees finished voices and tells their sources.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"

namespace Korvane {
namespace {
AudioSystem*& CurrentSystem() {
  static AudioSystem* s = nullptr;
  return s;
}
}  // namespace

AudioSystem::AudioSystem(World& world, AudioSystemOptions options) : world_(world) {
  int voices = std::clamp(options.voices, 1, 255);
  auto tryDevice = [&] {
    backend_ = AudioInternal::MakeDeviceBackend(voices);
    if (backend_) kind_ = AudioBackendKind::Device;
  };
  auto tryLoopback = [&] {
    backend_ = AudioInternal::MakeLoopbackBackend(voices, options.loopbackFrequency, options.loopbackLimiter);
    if (backend_) kind_ = AudioBackendKind::Loopback;
  };
  switch (options.backend) {
    case AudioBackendKind::Auto:
      tryDevice();
      if (!backend_) tryLoopback();
      break;
    case AudioBackendKind::Device: tryDevice(); break;
    case AudioBackendKind::Loopback: tryLoopback(); break;
    case AudioBackendKind::Null: break;
  }
  if (!backend_) {
    if (options.backend != AudioBackendKind::Null) Log::Info("No sound device opened; audio runs silent.");
    // From here kind_ tells what really runs, which may differ from the kind asked for.
    backend_ = AudioInternal::MakeNullBackend(voices);
    kind_ = AudioBackendKind::Null;
  }
  // Sized by what the backend reports, not by the number requested, so every index is valid in
  // both.
  voices_.resize(static_cast<size_t>(backend_->VoiceCount()));
  // A listener enabled before this system became current could not register with it, so one is
  // looked up here.
  listener_ = world_.FindObjectOfType<AudioListener>();
  // Systems can nest: the destructor makes the earlier one current again, provided this one still
  // is.
  previous_ = CurrentSystem();
  CurrentSystem() = this;
  world_.AddSystem(this);
}

AudioSystem::~AudioSystem() {
  world_.RemoveSystem(this);
  for (int i = 0; i < VoiceCount(); ++i) {
    Voice& v = voices_[static_cast<size_t>(i)];
    if (v.state == VoiceState::Free) continue;
    // Read before StopVoice clears it. A source with several voices is detached several times,
    // with the same result.
    AudioSource* owner = v.owner;
    StopVoice(i);
    if (owner) owner->Detach();
  }
  if (CurrentSystem() == this) CurrentSystem() = previous_;
}

AudioSystem* AudioSystem::Current() { return CurrentSystem(); }

const char* AudioSystem::BackendName() const {
  switch (kind_) {
    case AudioBackendKind::Device: return "device";
    case AudioBackendKind::Loopback: return "loopback";
    default: return "null";
  }
}

void AudioSystem::SetListenerVolume(float volume) {
  // NaN and infinity become silence, as do negative values.
  listenerVolume_ = std::isfinite(volume) ? std::max(0.f, volume) : 0.f;
}

void AudioSystem::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  for (int i = 0; i < VoiceCount(); ++i) {
    Voice& v = voices_[static_cast<size_t>(i)];
    if (paused && v.state == VoiceState::Playing) {
      backend_->Pause(i);
      v.state = VoiceState::Paused;
    } else if (!paused && v.state == VoiceState::Paused) {
      // Refreshes the parameters before sound resumes, so changes made since the last Render are
      // heard at once.
      backend_->SetParams(i, ParamsFor(v));
      backend_->Resume(i);
      v.state = VoiceState::Playing;
    } else if (!paused && v.state == VoiceState::Pending) {
      // A Pending voice has not reached the backend yet, so it needs Start where a Paused one
      // needs Resume.
      backend_->Start(i, *v.clip, ParamsFor(v));
      v.state = VoiceState::Playing;
    }
  }
}

int AudioSystem::BusyVoiceCount() const {
  int n = 0;
  for (const Voice& v : voices_) n += v.state != VoiceState::Free ? 1 : 0;
  return n;
}

AudioInternal::VoiceParams AudioSystem::ParamsFor(const Voice& v) const {
  AudioInternal::VoiceParams p;
  const AudioSource& s = *v.owner;
  p.gain = s.EffectiveGain() * v.volumeScale;
  // An infinite mixer level gives an infinite gain, or NaN when multiplied by a zero volume; both
  // are sent as silence.
  if (!std::isfinite(p.gain)) p.gain = 0.f;
  p.pitch = s.EffectivePitch();
  // One-shots ignore the source's loop flag; a looping one would hold its voice until the source
  // stops.
  p.loop = !v.oneShot && s.Loop();
  p.spatial = s.Spatial();
  if (p.spatial) p.position = s.Object().Position();
  p.minDistance = s.MinDistance();
  p.maxDistance = s.MaxDistance();
  return p;
}

int AudioSystem::StartVoice(AudioSource& owner, AudioClipPtr clip, float volumeScale, bool oneShot) {
  int free = -1;
  for (int i = 0; i < VoiceCount(); ++i)
    if (voices_[static_cast<size_t>(i)].state == VoiceState::Free) {
      free = i;
      break;
    }
  if (free < 0) {
    // Logged once in the system's lifetime, so a crowded scene does not flood the log.
    if (!warnedFull_) Log::Warning("All audio voices are busy; a sound was skipped.");
    warnedFull_ = true;
    return -1;
  }
  Voice& v = voices_[static_cast<size_t>(free)];
  // The voice is filled in before ParamsFor, which reads its owner, volume scale and one-shot
  // flag.
  v.owner = &owner;
  v.clip = std::move(clip);
  v.volumeScale = volumeScale;
  v.oneShot = oneShot;
  if (paused_) {
    v.state = VoiceState::Pending;
  } else {
    backend_->Start(free, *v.clip, ParamsFor(v));
    v.state = VoiceState::Playing;
  }
  return free;
}

void AudioSystem::StopVoice(int voice) {
  if (voice < 0 || voice >= VoiceCount()) return;
  Voice& v = voices_[static_cast<size_t>(voice)];
  if (v.state == VoiceState::Free) return;
  // A Pending voice was not started in the backend, so there is nothing to stop there.
  if (v.state != VoiceState::Pending) backend_->Stop(voice);
  v.state = VoiceState::Free;
  v.owner = nullptr;
  // Comes after the backend stop: dropping the last reference destroys the clip, whose destructor
  // releases its device buffer.
  v.clip.reset();
}

void AudioSystem::StopVoicesOf(const AudioSource& owner) {
  for (int i = 0; i < VoiceCount(); ++i)
    if (voices_[static_cast<size_t>(i)].owner == &owner) StopVoice(i);
}

float AudioSystem::VoiceOffset(int voice) const {
  if (voice < 0 || voice >= VoiceCount()) return 0.f;
  const Voice& v = voices_[static_cast<size_t>(voice)];
  if (v.state == VoiceState::Free || v.state == VoiceState::Pending) return 0.f;
  return backend_->Offset(voice);
}

void AudioSystem::ListenerEnabled(AudioListener* listener, bool enabled) {
  if (enabled) listener_ = listener;
  else if (listener_ == listener) listener_ = nullptr;
}

void AudioSystem::Render() {
  if (listener_) backend_->SetListener(listener_->Object().Position(), listener_->Object().Rotation());
  for (int i = 0; i < VoiceCount(); ++i) {
    Voice& v = voices_[static_cast<size_t>(i)];
    if (v.state == VoiceState::Playing || v.state == VoiceState::Paused) backend_->SetParams(i, ParamsFor(v));
  }
  // Real time, not game time: a paused game (time scale 0) still hears its menus.
  backend_->Advance(Time::UnscaledDeltaTime());
  for (int i = 0; i < VoiceCount(); ++i) {
    Voice& v = voices_[static_cast<size_t>(i)];
    // Paused and Pending voices are left alone; they are collected after they play again and
    // finish.
    if (v.state != VoiceState::Playing || !backend_->Finished(i)) continue;
    // Copied out because StopVoice clears the owner. The slot is freed before the source is told,
    // so its callback sees the voice already gone.
    AudioSource* owner = v.owner;
    bool oneShot = v.oneShot;
    StopVoice(i);
    owner->VoiceEnded(i, oneShot);
  }
}

float AudioSystem::LastOutputPeak() const {
  float peak = 0;
  for (float s : backend_->LastOutput()) peak = std::max(peak, std::fabs(s));
  return peak;
}

float AudioSystem::LastOutputRms() const {
  auto out = backend_->LastOutput();
  // An empty output would otherwise divide by zero.
  if (out.empty()) return 0.f;
  double sum = 0;
  for (float s : out) sum += static_cast<double>(s) * s;
  // Samples 0.6 and -0.8 sum to 1.0 in squares; the mean is 0.5 and the result about 0.71.
  return static_cast<float>(std::sqrt(sum / static_cast<double>(out.size())));
}

}  // namespace Korvane

/*
 * Asks the AudioSystem for voices and keeps just the index of the clip's voice and a count of
 * one-shots. system_ is set before a voice starts and cleared when none remain, so a silent source
 * uses the current system while a sounding one stays with the system holding its voices. That
 * system reports back through VoiceEnded when a voice finishes and Detach when it is destroyed.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"

namespace Korvane {

AudioSource::~AudioSource() {
  if (system_) system_->StopVoicesOf(*this);
}

void AudioSource::SetClip(AudioClipPtr clip) {
  if (clip == clip_) return;
  if (mainVoice_ >= 0 && system_) system_->StopVoice(mainVoice_);
  mainVoice_ = -1;
  // One-shots still sounding need system_ so that Stop can reach them.
  if (!IsPlaying()) system_ = nullptr;
  clip_ = std::move(clip);
}

void AudioSource::Play() {
  if (mainVoice_ >= 0 && system_) system_->StopVoice(mainVoice_);
  mainVoice_ = -1;
  if (!clip_ || !IsActiveAndEnabled()) return;
  AudioSystem* sys = system_ ? system_ : AudioSystem::Current();
  if (!sys) return;
  // Set before StartVoice, which calls back into EffectiveGain and EffectivePitch. If no voice is
  // free it returns -1 and the pointer is dropped again.
  system_ = sys;
  mainVoice_ = sys->StartVoice(*this, clip_, 1.f, false);
  if (!IsPlaying()) system_ = nullptr;
}

void AudioSource::Stop() {
  if (system_) system_->StopVoicesOf(*this);
  mainVoice_ = -1;
  // StopVoicesOf does not call VoiceEnded, so the bookkeeping is reset here.
  oneShots_ = 0;
  system_ = nullptr;
}

void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale) {
  if (!clip || !IsActiveAndEnabled()) return;
  AudioSystem* sys = system_ ? system_ : AudioSystem::Current();
  if (!sys) return;
  system_ = sys;
  if (sys->StartVoice(*this, std::move(clip), std::max(0.f, volumeScale), true) >= 0) ++oneShots_;
  if (!IsPlaying()) system_ = nullptr;
}

float AudioSource::PlaybackTime() const { return (mainVoice_ >= 0 && system_) ? system_->VoiceOffset(mainVoice_) : 0.f; }

void AudioSource::SetLoop(bool loop) { loop_ = loop; }

void AudioSource::SetDistances(float minDistance, float maxDistance) {
  minDistance_ = std::max(0.01f, minDistance);
  // The maximum is raised to the minimum when smaller: (5, 2) becomes 5 and 5.
  maxDistance_ = std::max(minDistance_, maxDistance);
}

float AudioSource::EffectiveGain() const {
  AudioSystem* sys = system_ ? system_ : AudioSystem::Current();
  if (!sys) return volume_;
  return sys->ListenerVolume() * sys->Mixer().OutputGain(group_) * volume_;
}

float AudioSource::EffectivePitch() const {
  AudioSystem* sys = system_ ? system_ : AudioSystem::Current();
  return pitch_ * (sys ? sys->Mixer().GroupPitch(group_) : 1.f);
}

void AudioSource::OnEnable() {
  if (playOnEnable_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

void AudioSource::VoiceEnded(int voice, bool oneShot) {
  if (oneShot) oneShots_ = std::max(0, oneShots_ - 1);
  else if (voice == mainVoice_) mainVoice_ = -1;
  if (!IsPlaying()) system_ = nullptr;
}

void AudioSource::Detach() {
  mainVoice_ = -1;
  oneShots_ = 0;
  system_ = nullptr;
}

}  // namespace Korvane

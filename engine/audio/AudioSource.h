// A sound source on a scene object: one clip that plays, loops and stops, plus any number of
// overlapping one-shots. It is "playing" while its clip or any of its one-shots still sounds.
// Sound needs an AudioSystem; without one, Play does nothing and IsPlaying stays false.
#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/scene/Component.h"

namespace Korvane {

class AudioSystem;

class AudioSource : public Component {
 public:
  ~AudioSource() override;

  // Setting a different clip stops the one playing (one-shots go on).
  void SetClip(AudioClipPtr clip);
  const AudioClipPtr& Clip() const { return clip_; }
  void Play();  // from the start; restarts a clip already playing
  // Stops the clip and every one-shot.
  void Stop();
  void PlayOneShot(AudioClipPtr clip, float volumeScale = 1.f);
  bool IsPlaying() const { return mainVoice_ >= 0 || oneShots_ > 0; }
  // Seconds into the clip (0 when it is not playing).
  float PlaybackTime() const;

  void SetLoop(bool loop);
  bool Loop() const { return loop_; }
  void SetVolume(float volume) { volume_ = volume < 0.f ? 0.f : volume; }
  float Volume() const { return volume_; }
  void SetPitch(float pitch) { pitch_ = pitch > 0.f ? pitch : 0.f; }
  float Pitch() const { return pitch_; }
  void SetOutputGroup(AudioGroup group) { group_ = group; }
  AudioGroup OutputGroup() const { return group_; }
  // Spatial sources sound from their object's position and fade with distance from the listener.
  void SetSpatial(bool spatial) { spatial_ = spatial; }
  bool Spatial() const { return spatial_; }
  void SetDistances(float minDistance, float maxDistance);
  float MinDistance() const { return minDistance_; }
  float MaxDistance() const { return maxDistance_; }
  // Starts the clip whenever the source becomes enabled (music, ambience).
  void SetPlayOnEnable(bool play) { playOnEnable_ = play; }
  bool PlayOnEnable() const { return playOnEnable_; }

  // listener volume x mixer output of its group x its volume: what the device is told.
  float EffectiveGain() const;
  float EffectivePitch() const;
  int OneShotCount() const { return oneShots_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class AudioSystem;
  void VoiceEnded(int voice, bool oneShot);
  void Detach();  // the system went away

  AudioClipPtr clip_;
  AudioSystem* system_ = nullptr;  // the system holding its voices; null while silent
  int mainVoice_ = -1;
  int oneShots_ = 0;
  float volume_ = 1;
  float pitch_ = 1;
  float minDistance_ = 1;
  float maxDistance_ = 500;
  AudioGroup group_ = AudioGroup::SFX;
  bool loop_ = false;
  bool spatial_ = false;
  bool playOnEnable_ = false;
};

}  // namespace Korvane

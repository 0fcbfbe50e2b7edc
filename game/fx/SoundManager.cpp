/*
 * Passes each volume change two ways, to the adopted settings record and to the mixer, and works
 * with either one absent.
 */
#include "game/fx/SoundManager.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "game/savedata/SoundSettings.h"

namespace Korvane {

AudioMixer* SoundManager::Mixer() const {
  if (mixer) return mixer;
  // Asked for on each call, not kept, so a change of the current audio system is followed.
  AudioSystem* system = AudioSystem::Current();
  return system ? &system->Mixer() : nullptr;
}

void SoundManager::Send(std::string_view parameter, float volume) const {
  if (AudioMixer* m = Mixer()) m->SetFloat(parameter, AudioMixer::LinearToDecibels(volume));
}

void SoundManager::SetSoundSettings(Data::SoundSettings& soundSettings) {
  // The record is held by pointer and must outlive its use here. It is adopted first, so the
  // setters below write its own values back unchanged.
  soundSettings_ = &soundSettings;
  SetMasterVolume(soundSettings.masterVolume);
  SetMusicVolume(soundSettings.musicVolume);
  SetSFXVolume(soundSettings.sfxVolume);
}

void SoundManager::SetMasterVolume(float volume) {
  if (soundSettings_) soundSettings_->masterVolume = volume;
  Send(AudioMixer::MASTER_VOLUME, volume);
}

void SoundManager::SetMusicVolume(float volume) {
  if (soundSettings_) soundSettings_->musicVolume = volume;
  Send(AudioMixer::MUSIC_VOLUME, volume);
}

void SoundManager::SetSFXVolume(float volume) {
  if (soundSettings_) soundSettings_->sfxVolume = volume;
  Send(AudioMixer::SFX_VOLUME, volume);
}

// Without a record the getters report full volume, whatever was last sent to the mixer.
float SoundManager::GetMasterVolume() const { return soundSettings_ ? soundSettings_->masterVolume : 1.f; }
float SoundManager::GetMusicVolume() const { return soundSettings_ ? soundSettings_->musicVolume : 1.f; }
float SoundManager::GetSfxVolume() const { return soundSettings_ ? soundSettings_->sfxVolume : 1.f; }

void SoundManager::SetSFXPitch(float pitch) {
  sfxPitch_ = pitch;
  // Sent as a plain factor, past Send, which would turn it into decibels.
  if (AudioMixer* m = Mixer()) m->SetFloat(AudioMixer::SFX_PITCH, pitch);
}

}  // namespace Korvane

/*
 * Forwards the static volume and pause calls, and the component's enable and disable events, to
 * whichever AudioSystem is current at that moment. The listener stores nothing itself, so a volume
 * set while no system exists is lost.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

namespace Korvane {

void AudioListener::SetVolume(float volume) {
  if (auto* sys = AudioSystem::Current()) sys->SetListenerVolume(volume);
}

float AudioListener::Volume() {
  auto* sys = AudioSystem::Current();
  return sys ? sys->ListenerVolume() : 1.f;
}

void AudioListener::SetPause(bool paused) {
  if (auto* sys = AudioSystem::Current()) sys->SetPaused(paused);
}

bool AudioListener::IsPaused() {
  auto* sys = AudioSystem::Current();
  return sys && sys->Paused();
}

void AudioListener::OnEnable() {
  if (auto* sys = AudioSystem::Current()) sys->ListenerEnabled(this, true);
}

void AudioListener::OnDisable() {
  if (auto* sys = AudioSystem::Current()) sys->ListenerEnabled(this, false);
}

}  // namespace Korvane

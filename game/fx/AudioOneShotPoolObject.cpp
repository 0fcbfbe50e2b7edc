/*
 * Moves a pooled sound player between a spawned place and the parking position, with isActive_
 * making a repeated Spawn or Despawn do nothing.
 */
#include "game/fx/AudioOneShotPoolObject.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/SceneObject.h"

namespace Korvane {

void AudioOneShotPoolObject::OnCreate() { audioSource = Object().GetComponent<AudioSource>(); }

void AudioOneShotPoolObject::Spawn(const Vector3& position, const Quaternion& rotation) {
  // isActive_ starts true, so a new object ignores Spawn until a first Despawn has parked it.
  if (isActive_) return;
  Object().SetPositionAndRotation(position, rotation);
  isActive_ = true;
}

void AudioOneShotPoolObject::Despawn() {
  if (!isActive_) return;
  isActive_ = false;
  Object().SetPositionAndRotation(POOL_PARK_POSITION, Quaternion(1, 0, 0, 0));
  if (audioSource) audioSource->Stop();
}

void AudioOneShotPoolObject::PlaySound(const AudioClipPtr& clip) {
  if (!isActive_ || !audioSource || !clip) return;
  audioSource->PlayOneShot(clip);
}

}  // namespace Korvane

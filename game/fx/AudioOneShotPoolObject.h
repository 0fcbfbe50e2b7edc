// A pooled positional sound player for one-shots at a place on the road (a tyre burst, a box
// breaking). It is not returned when its sound ends, only when the road behind it is cleared, so
// the pool's size caps how many such sounds exist at once.
#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"
#include "game/core/Pool.h"

namespace Korvane {

class AudioSource;

class AudioOneShotPoolObject : public Component, public IPoolObject {
 public:
  const Korvane::Template* Template() const override { return template_; }
  void SetTemplate(const Korvane::Template* tpl) override { template_ = tpl; }
  bool IsActive() const override { return isActive_; }
  AudioSource* Source() const { return audioSource; }

  void Spawn(const Vector3& position, const Quaternion& rotation) override;
  // Parks it at the pool's place and silences it.
  void Despawn() override;
  // Only while spawned: an overlapping one-shot from where it stands.
  void PlaySound(const AudioClipPtr& clip);

  void OnCreate() override;

 private:
  const Korvane::Template* template_ = nullptr;
  AudioSource* audioSource = nullptr;
  bool isActive_ = true;
};

}  // namespace Korvane

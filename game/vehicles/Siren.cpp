#include "game/vehicles/Siren.h"

#include "engine/audio/AudioSource.h"
#include "engine/render/PropertyBlock.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "game/skins/ShaderParamCache.h"

namespace Korvane {

PropertyBlock& Siren::SharedBlock() {
  static PropertyBlock block;
  return block;
}

void Siren::OnCreate() {
  SharedBlock();
  audioSource = Object().GetComponent<AudioSource>();
  renderer = Object().GetComponent<Korvane::Renderer>();
}

void Siren::OnEnable() {
  if (audioSource && !audioSource->IsPlaying()) audioSource->Play();
}

// A siren switched off goes quiet at once: otherwise a police car returned to its pool would go on
// wailing wherever it was left until the whole run was reset.
void Siren::OnDisable() { StopSiren(); }

void Siren::StopSiren() {
  if (audioSource && audioSource->IsPlaying()) audioSource->Stop();
}

void Siren::OnUpdate() {
  PropertyBlock& block = SharedBlock();
  block.Clear();
  const float step = Time::DeltaTime() * speed;
  if (positive) {
    direction = Math::Clamp(direction + step, -1.f, 1.f);
    if (direction >= 1.f) positive = false;
  } else {
    direction = Math::Clamp(direction - step, -1.f, 1.f);
    if (direction <= -1.f) positive = true;
  }
  block.SetFloat(ShaderParamCache::Get().Amount, direction);
  if (renderer) renderer->SetPropertyBlock(block);
}

}  // namespace Korvane

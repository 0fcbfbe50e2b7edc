/*
 * Returns clips by reference; the empty pointer is a static, so that reference stays valid after
 * the call.
 */
#include "game/fx/SoundGroup.h"

#include "engine/core/Random.h"

namespace Korvane {

const AudioClipPtr& SoundGroup::GetRandomSound() const {
  static const AudioClipPtr none;
  if (sounds.empty()) return none;
  if (sounds.size() == 1) return sounds[0];
  return sounds[static_cast<size_t>(Random::Range(0, static_cast<int>(sounds.size())))];
}

}  // namespace Korvane

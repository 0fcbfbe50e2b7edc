/*
 * Hashes the three animator parameter names on first use and returns the same table after that.
 */
#include "game/core/AnimatorParamCache.h"

#include "engine/anim/Animator.h"

namespace Korvane {

const AnimatorParamCache::Table& AnimatorParamCache::Get() {
  static const Table table{Animator::StringToHash("Crashed"), Animator::StringToHash("Jumped"),
                           Animator::StringToHash("Direction")};
  return table;
}

}  // namespace Korvane

/*
 * Answers one named operation by counting it and playing the clip when there is one; other names
 * return false and change nothing.
 */
#include "game/garage/GarageDoor.h"

#include <cstring>

#include "engine/audio/AudioSource.h"
#include "engine/scene/SceneObject.h"

namespace Korvane {

void GarageDoor::OnCreate() { source_ = Object().GetComponent<AudioSource>(); }

bool GarageDoor::Invoke(const char* operation, int) {
  if (std::strcmp(operation, ROLL) != 0) return false;
  ++rolls_;
  if (source_ && rollClip) source_->PlayOneShot(rollClip);
  return true;
}

}  // namespace Korvane

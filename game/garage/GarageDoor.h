// The roller door of the unlock sequence: the door timelines move it and call "Roll" on it when it
// starts to move, which plays its rattle.
#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace Korvane {

class AudioSource;

class GarageDoor : public Component {
 public:
  static constexpr const char* ROLL = "Roll";
  AudioClipPtr rollClip;

  int Rolls() const { return rolls_; }
  void OnCreate() override;
  bool Invoke(const char* operation, int argument) override;

 private:
  AudioSource* source_ = nullptr;
  int rolls_ = 0;
};

}  // namespace Korvane

// The ear of the scene (usually on the camera), and the global listener state: a volume that
// multiplies every sound after the mixer, and a pause that holds all audio.
#pragma once
#include "engine/scene/Component.h"

namespace Korvane {

class AudioListener : public Component {
 public:
  // Global state of the current AudioSystem; without one, setters do nothing and getters give
  // the defaults (volume 1, not paused).
  static void SetVolume(float volume);
  static float Volume();
  // Pausing holds every playing sound where it is; sounds started while paused wait for the resume.
  static void SetPause(bool paused);
  static bool IsPaused();

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Korvane

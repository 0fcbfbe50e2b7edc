// The customise screen's sounds on one source: a drill for wheels and for light and window colours,
// a spray for paint jobs, decals and body colours (each drawn from its list and replacing what the
// source played), and the unlock tap and the repair as overlapping one-shots.
#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace Korvane {

class AudioSource;
class CustomiseUI;
class Swatch;

class CustomiseAudioPlayer : public Component {
 public:
  CustomiseUI* customiseUI = nullptr;
  AudioClipPtr unlockTapClip, repairSound;
  std::vector<AudioClipPtr> drillClips, sprayClips;

  void OnCreate() override;
  void PlayAssignSwatchSound(const Swatch* swatch);
  void PlayUnlockTapSound();
  void PlayRepairSound();
  // What the last assign sound was: 0 none, 1 drill, 2 spray (for tests and the sim).
  int LastKind() const { return lastKind_; }

 private:
  void PlayFrom(const std::vector<AudioClipPtr>& clips);
  AudioSource* audioSource = nullptr;
  int lastKind_ = 0;
};

}  // namespace Korvane

/*
 * Sorts an assigned swatch into drill or spray by its part type, or for a colour by the selected
 * area, and plays a random clip of that kind.
 */
#include "game/garage/CustomiseAudioPlayer.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneObject.h"
#include "game/garage/CustomiseUI.h"
#include "game/garage/Swatch.h"

namespace Korvane {

void CustomiseAudioPlayer::OnCreate() { audioSource = Object().GetComponent<AudioSource>(); }

void CustomiseAudioPlayer::PlayFrom(const std::vector<AudioClipPtr>& clips) {
  if (clips.empty()) return;
  // The draw comes before the source check, so the random generator advances even when there is
  // nothing to play on.
  const AudioClipPtr& clip = clips[static_cast<size_t>(Random::Range(0, static_cast<int>(clips.size())))];
  if (!audioSource) return;
  audioSource->SetClip(clip);
  audioSource->Play();
}

void CustomiseAudioPlayer::PlayAssignSwatchSound(const Swatch* swatch) {
  const CustomiseAreaButton* area = customiseUI ? customiseUI->SelectedArea() : nullptr;
  if (!swatch || !area || !swatch->ShowsItem()) return;
  bool drill;
  if (swatch->DisplayMode() == SwatchDisplayMode::CustomPart) {
    if (!swatch->CustomPart()) return;
    drill = dynamic_cast<const CustomWheel*>(swatch->CustomPart()) != nullptr;
  } else {
    drill = area->Area() == CustomiseArea::Lights || area->Area() == CustomiseArea::Windows;
  }
  // Recorded before playing, so it is set even when the list is empty or the source is absent.
  lastKind_ = drill ? 1 : 2;
  PlayFrom(drill ? drillClips : sprayClips);
}

void CustomiseAudioPlayer::PlayUnlockTapSound() {
  if (audioSource && unlockTapClip) audioSource->PlayOneShot(unlockTapClip);
}

void CustomiseAudioPlayer::PlayRepairSound() {
  if (audioSource && repairSound) audioSource->PlayOneShot(repairSound);
}

}  // namespace Korvane

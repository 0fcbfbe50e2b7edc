// A set of sound clips of which one is drawn at random each time it is played, so repeated
// sounds (turns, crashes, grinds) do not all sound the same.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace Korvane {

class SoundGroup {
 public:
  SoundGroup() = default;
  SoundGroup(std::string name, std::vector<AudioClipPtr> clips) : name_(std::move(name)), sounds(std::move(clips)) {}

  const std::string& Name() const { return name_; }
  // With one clip, that clip without a draw; with several, one drawn uniformly from the shared
  // generator; with none, an empty pointer (the caller plays nothing).
  const AudioClipPtr& GetRandomSound() const;
  void Add(AudioClipPtr clip) { sounds.push_back(std::move(clip)); }
  int Count() const { return static_cast<int>(sounds.size()); }

 private:
  std::string name_;

 public:
  std::vector<AudioClipPtr> sounds;
};

}  // namespace Korvane

// The one full-screen fade. Stand-in until the fade pass exists: a fade finishes at once.
#pragma once
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace Korvane {

enum class FadeMode : int { In = 0, Out = 1 };

class ScreenFade : public Component {
 public:
  // A routine that runs one fade and ends when it has finished.
  Routine Fade(FadeMode mode, float duration, bool disableOnEnd);
  bool Fading() const { return fading_; }
  float Progress() const { return progress_; }

 private:
  bool fading_ = false;
  float progress_ = 0;
};

}  // namespace Korvane

#include "game/fx/ScreenFade.h"

namespace Korvane {

Routine ScreenFade::Fade(FadeMode mode, float /*duration*/, bool /*disableOnEnd*/) {
  progress_ = mode == FadeMode::Out ? 1.f : 0.f;
  co_return;
}

}  // namespace Korvane

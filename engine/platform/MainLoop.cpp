#include "engine/platform/MainLoop.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace Korvane::Platform {

#ifdef __EMSCRIPTEN__
namespace {
bool (*loopStep)(void*) = nullptr;
void* loopContext = nullptr;

void BrowserFrame() {
  if (loopStep && !loopStep(loopContext)) {
    loopStep = nullptr;
    emscripten_cancel_main_loop();
  }
}
}  // namespace

int RunMainLoop(bool (*step)(void*), void* context) {
  loopStep = step;
  loopContext = context;
  // 0: the browser's own frame rate (requestAnimationFrame); true: do not come back here.
  emscripten_set_main_loop(BrowserFrame, 0, true);
  return 0;
}
#else
int RunMainLoop(bool (*step)(void*), void* context) {
  while (step(context)) {
  }
  return 0;
}
#endif

}  // namespace Korvane::Platform

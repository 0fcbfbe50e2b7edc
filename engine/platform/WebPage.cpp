#include "engine/platform/WebPage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "engine/platform/Application.h"
#endif

namespace Korvane::Platform::WebPage {

#ifdef __EMSCRIPTEN__
void Vibrate(int milliseconds) {
  if (milliseconds <= 0) return;
  EM_ASM(
      {
        if (navigator.vibrate && navigator.userActivation && navigator.userActivation.hasBeenActive)
          navigator.vibrate($0);
      },
      milliseconds);
}
#else
void Vibrate(int) {}
#endif

}  // namespace Korvane::Platform::WebPage

#ifdef __EMSCRIPTEN__
// Called by the page on visibilitychange and pagehide. The background pause runs right here, so the
// save is written (and its copy to storage started) before the browser may freeze the page.
extern "C" EMSCRIPTEN_KEEPALIVE void korvane_page_visibility(int visible) {
  if (Korvane::Application* app = Korvane::Application::Current())
    app->Simulate(visible ? Korvane::PlatformEvent::EnterForeground : Korvane::PlatformEvent::EnterBackground);
}
#endif

/*
 * Bridges to a JavaScript hook the page may install, Module['korvanePersist']; builds without
 * Emscripten get stubs that report no storage and do nothing.
 */
#include "engine/platform/WebStorage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace Korvane::Platform::WebStorage {

#ifdef __EMSCRIPTEN__
bool Active() {
  return EM_ASM_INT({ return typeof Module['korvanePersist'] == 'function' ? 1 : 0; }) != 0;
}

// Without the hook this does nothing, so calling Active first is optional.
void Persist(const std::string& folder) {
  EM_ASM(
      {
        if (typeof Module['korvanePersist'] == 'function') Module['korvanePersist'](UTF8ToString($0));
      },
      folder.c_str());
}
#else
bool Active() { return false; }
void Persist(const std::string&) {}
#endif

}  // namespace Korvane::Platform::WebStorage

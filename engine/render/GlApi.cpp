/*
 * Defines the entry-point pointers and fills them through the caller's loader, remembering whether
 * the last load found them all.
 */
#include "engine/render/GlApi.h"

#include <string>

#include "engine/core/Log.h"

namespace Korvane::Gl {

#define KORVANE_GL_DEFINE(type, name) type name = nullptr;
KORVANE_GL_FUNCTIONS(KORVANE_GL_DEFINE)
#undef KORVANE_GL_DEFINE

namespace {
bool loaded = false;
}

bool Load(ProcLoader loader) {
  bool ok = true;
// A missing name clears ok but loading carries on, so one call logs all the absent functions.
#define KORVANE_GL_LOAD(type, name)                                \
  name = reinterpret_cast<type>(loader("gl" #name));               \
  if (!name) {                                                     \
    Log::Error(std::string("GL entry point missing: gl") + #name); \
    ok = false;                                                    \
  }
  KORVANE_GL_FUNCTIONS(KORVANE_GL_LOAD)
#undef KORVANE_GL_LOAD
  loaded = ok;
  return ok;
}

bool Loaded() { return loaded; }

}  // namespace Korvane::Gl

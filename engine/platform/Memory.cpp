/*
 * Trims glibc's heap with no padding kept; elsewhere does nothing.
 */
#include "engine/platform/Memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Korvane::Platform {

void ReleaseFreeHeap() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace Korvane::Platform

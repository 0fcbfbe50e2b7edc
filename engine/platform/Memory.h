// Handing memory back to the system.
#pragma once

namespace Korvane::Platform {

// Returns the heap's free pages to the system (glibc keeps them for reuse otherwise). A scene load
// frees much more than a frame ever asks for again: the previous scene, the builders' scratch and the
// shader compiler's working memory. Does nothing where the C library has no such call.
void ReleaseFreeHeap();

}  // namespace Korvane::Platform

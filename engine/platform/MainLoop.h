// Who owns the frame loop. On desktop the app loops until step returns false. In the browser the
// page owns it: step runs once per animation frame and RunMainLoop never returns to its caller, whose
// stack is gone by then, so everything step uses must live on the heap or in statics.
#pragma once

namespace Korvane::Platform {

// Calls step(context) until it returns false; returns the process exit code.
int RunMainLoop(bool (*step)(void*), void* context);

}  // namespace Korvane::Platform

// Bots that share the garage's screens take turns: before it drives, the garage bot asks whether
// another part's bot wants the screens first (true: it waits a frame and asks again).
#pragma once
#include <functional>

namespace Korvane::Sim {

std::function<bool()>& GarageBotHold();

}  // namespace Korvane::Sim

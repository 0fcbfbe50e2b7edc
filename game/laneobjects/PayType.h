// Which currency an amount is paid in: cash or gold.
#pragma once

namespace Korvane {

enum class PayType : int { Cash = 0, Gold = 1 };

}  // namespace Korvane

// Draws a vehicle's skin (paint job, decals, wheel and the colours of their channels, the two light
// colours and glass) into its paint shader's per-renderer values, and dresses each wheel. Stateless:
// one scratch parameter block serves every call.
#pragma once
#include <vector>

namespace Korvane {

class Damage;
class ISkinable;
class Wheel;

class SkinDrawer {
 public:
  static void UpdateSkin(ISkinable& target, const std::vector<Wheel*>& wheels);
  // The wheels are the damage model's; a vehicle without one has none to dress.
  static void UpdateSkin(ISkinable& target, const Damage* damage);
};

}  // namespace Korvane

/*
 * Keeps one vehicle's damage and turns it into a repair price. Hits go through TryDamageBody,
 * which adds to an area and holds it within 0..100, while SetDamage stores the amount as given, so
 * the code that reads amounts must cope with any float. Wheels are plain flags with no amount.
 * IsDamaged looks at wheels and areas together, and both prices are worked out from the current
 * state on every call, the gold price starting from the cash price.
 */
#include "game/savedata/VisualDamage.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Korvane::Data {
namespace {
constexpr float kMaxAreaDamage = 100;
// At these rates four flat wheels cost 400 cash and one area at 100 costs 200.
constexpr int kCashPerWheel = 100;
constexpr int kCashPerDamagePoint = 2;
constexpr int kCashPerGold = 400;
}  // namespace

// A saved record may hold fewer areas than the vehicle now has (or more): indexes outside the
// record read as undamaged and writes to them are dropped, so a damaged file cannot crash a hit.
VisualDamage::VisualDamage(int bodyCount) : body(static_cast<size_t>(std::max(bodyCount, 0)), 0.f) {}

bool VisualDamage::TryDamageBody(int bodyIndex, float damageAmount) {
  if (bodyIndex < 0 || bodyIndex >= BodyCount()) return false;
  float& amount = body[static_cast<size_t>(bodyIndex)];
  if (amount == kMaxAreaDamage) return false;
  // An area at 95 hit for 10 ends at 100 and returns true; the next hit finds exactly 100 and
  // returns false.
  amount = std::clamp(amount + damageAmount, 0.f, kMaxAreaDamage);
  return true;
}

float VisualDamage::GetBodyDamage(int bodyIndex) const {
  if (bodyIndex < 0 || bodyIndex >= BodyCount()) return 0;
  return body[static_cast<size_t>(bodyIndex)];
}

void VisualDamage::SetDamage(int index, float amount) {
  if (index < 0 || index >= BodyCount()) return;
  body[static_cast<size_t>(index)] = amount;
}

void VisualDamage::ClearBodyDamage() { std::fill(body.begin(), body.end(), 0.f); }

bool VisualDamage::GetWheelDamaged(WheelIndex wheel) const {
  switch (wheel) {
    case WheelIndex::FrontLeft:
      return frontLeftWheelDamaged;
    case WheelIndex::FrontRight:
      return frontRightWheelDamaged;
    case WheelIndex::BackRight:
      return backRightWheelDamaged;
    case WheelIndex::BackLeft:
      return backLeftWheelDamaged;
    default:
      return false;
  }
}

void VisualDamage::SetWheelDamaged(WheelIndex wheel, bool damaged) {
  switch (wheel) {
    case WheelIndex::FrontLeft:
      frontLeftWheelDamaged = damaged;
      break;
    case WheelIndex::FrontRight:
      frontRightWheelDamaged = damaged;
      break;
    case WheelIndex::BackRight:
      backRightWheelDamaged = damaged;
      break;
    case WheelIndex::BackLeft:
      backLeftWheelDamaged = damaged;
      break;
    default:
      break;
  }
}

bool VisualDamage::AllWheelsDamaged() const {
  return frontLeftWheelDamaged && frontRightWheelDamaged && backLeftWheelDamaged && backRightWheelDamaged;
}

void VisualDamage::ClearWheelDamage() {
  frontLeftWheelDamaged = frontRightWheelDamaged = backLeftWheelDamaged = backRightWheelDamaged = false;
}

bool VisualDamage::IsDamaged() const {
  if (frontLeftWheelDamaged || frontRightWheelDamaged || backLeftWheelDamaged || backRightWheelDamaged) return true;
  // Negative and not-a-number amounts fail this test, so they count as undamaged.
  return std::any_of(body.begin(), body.end(), [](float a) { return a > 0; });
}

int VisualDamage::GetCashDamageCost() const {
  // Summed wide and clamped: amounts written by other means (a file) may be huge or not numbers.
  double cost = 0;
  for (bool flat : {frontLeftWheelDamaged, frontRightWheelDamaged, backLeftWheelDamaged, backRightWheelDamaged})
    if (flat) cost += kCashPerWheel;
  // Each area is cut to whole points before it is priced: 10.9 costs 20 cash and 0.6 costs
  // nothing, however many such areas there are.
  for (float amount : body)
    if (!std::isnan(amount)) cost += std::trunc(static_cast<double>(amount)) * kCashPerDamagePoint;
  // Converting a double outside the int range is undefined, so the limits are applied before the
  // cast.
  return static_cast<int>(std::clamp(cost, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

int VisualDamage::GetGoldDamageCost() const {
  if (!IsDamaged()) return 0;
  // One flat wheel costs 100 cash, which divides to 0 gold, so the minimum of 1 applies; 850 cash
  // gives 2.
  return std::max(1, GetCashDamageCost() / kCashPerGold);
}

}  // namespace Korvane::Data

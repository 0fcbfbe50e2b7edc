// The lane objects as templates, registered by name for the spawn records: light blocks that fly
// aside (a road barrier, a hazard drum), a concrete block that stops a car dead, a stinger that
// bursts tyres, road decals (arrow, cracks, oil), cash notes and gold coins, and one pickup per
// ability. Also the pickups' authored records.
#pragma once

namespace Korvane {
class AbilityPickupInfo;
class ValuablePickupInfo;
}  // namespace Korvane

namespace Korvane::LaneObjectTemplates {

inline constexpr const char* ROAD_BARRIER = "RoadBarrier";
inline constexpr const char* HAZARD_DRUM = "HazardDrum";
inline constexpr const char* CONCRETE_BLOCK = "ConcreteBlock";
inline constexpr const char* STINGER = "Stinger";
inline constexpr const char* DECAL_ARROW = "DecalArrow";
inline constexpr const char* DECAL_CRACK = "DecalCrack";
inline constexpr const char* DECAL_OIL = "DecalOil";
inline constexpr const char* CASH_NOTE = "CashNote";
inline constexpr const char* GOLD_COIN = "GoldCoin";
inline constexpr const char* FORCE_FIELD_PICKUP = "ForceFieldPickup";
inline constexpr const char* MAGNET_PICKUP = "MagnetPickup";
inline constexpr const char* ROCKET_PICKUP = "RocketPickup";

// Registers every template once; later calls do nothing.
void Register();

// What a cash note and a gold coin are worth, and what each ability pickup gives.
const ValuablePickupInfo& CashInfo();
const ValuablePickupInfo& GoldInfo();
const AbilityPickupInfo& ForceFieldInfo();
const AbilityPickupInfo& MagnetInfo();
const AbilityPickupInfo& RocketInfo();

}  // namespace Korvane::LaneObjectTemplates

// The road's other vehicles as templates registered by name, for the spawn records to name: four
// traffic models (hatchback, saloon, van, lorry), the police car with its light bar and siren, the
// police car parked as a lane block, and a train of a locomotive and two wagons for the railway
// crossing's tracks. Each traffic car has a body bone with its look-ahead rays, body areas on the
// "Vehicle" layer that dent and crash it, wheels, a ground shadow, head lamps that glow when it
// comes towards the player, a horn, and a burnt look for a rocket hit.
#pragma once

namespace Korvane::TrafficCars {

inline constexpr const char* HATCHBACK = "TrafficHatchback";
inline constexpr const char* SALOON = "TrafficSaloon";
inline constexpr const char* VAN = "TrafficVan";
inline constexpr const char* LORRY = "TrafficLorry";
inline constexpr const char* CARGO_TRUCK = "TrafficCargoTruck";  // a lorry shedding crates
inline constexpr const char* POLICE = "PoliceCar";
inline constexpr const char* POLICE_BLOCK = "PoliceBlock";
inline constexpr const char* TRAIN = "FreightTrain";

// Registers every template once; later calls do nothing.
void Register();

}  // namespace Korvane::TrafficCars

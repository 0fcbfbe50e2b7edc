// The road pieces as templates registered by name, for the level records to name: two main road
// kinds (a city avenue and a highway) with their start and end caps, junctions with crossing roads
// of 3, 4 and 5 lanes, and a railway crossing of two tracks.
#pragma once

namespace Korvane::RoadTemplates {

inline constexpr const char* CITY_AVENUE = "CityAvenue";
inline constexpr const char* CITY_AVENUE_START_CAP = "CityAvenueStartCap";
inline constexpr const char* CITY_AVENUE_END_CAP = "CityAvenueEndCap";
inline constexpr const char* HIGHWAY = "Highway";
inline constexpr const char* HIGHWAY_START_CAP = "HighwayStartCap";
inline constexpr const char* HIGHWAY_END_CAP = "HighwayEndCap";
inline constexpr const char* JUNCTION_3 = "Junction3";
inline constexpr const char* JUNCTION_4 = "Junction4";
inline constexpr const char* JUNCTION_5 = "Junction5";
inline constexpr const char* RAILWAY_CROSSING = "RailwayCrossing";

// Registers every road piece once; later calls do nothing.
void Register();

}  // namespace Korvane::RoadTemplates

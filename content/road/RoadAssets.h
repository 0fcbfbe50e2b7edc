// The meshes and materials of the road pieces, made once per process and shared by every copy, so
// equal pieces draw as one instanced batch.
#pragma once
#include <array>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace Korvane {

struct RoadAssets {
  static constexpr int BUILDING_KINDS = 6;
  static constexpr int HOARDING_KINDS = 3;
  static constexpr int MIN_JUNCTION_LANES = 3;
  static constexpr int MAX_JUNCTION_LANES = 5;
  static constexpr int RAILWAY_TRACKS = 2;

  MaterialPtr world;  // lit, vertex coloured
  MaterialPtr light;  // lamp areas lit by "_Color1".."_Color3"

  MeshPtr cityMain, cityStartCap, cityEndCap;
  MeshPtr highwayMain, highwayStartCap, highwayEndCap;
  std::array<MeshPtr, MAX_JUNCTION_LANES + 1> junction{};  // by crossing lane count
  MeshPtr railway;

  MeshPtr streetLamp, treeRound, treeTall;
  std::array<MeshPtr, BUILDING_KINDS> buildings{};
  std::array<MeshPtr, HOARDING_KINDS> hoardings{};
  MeshPtr trafficLight, railwayLightLeft, railwayLightRight;

  // Lengths along the road.
  static float JunctionLength(int lanes);
  static float RailwayLength();

  static const RoadAssets& Get();
};

}  // namespace Korvane

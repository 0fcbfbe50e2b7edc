// The meshes and materials of the lane objects, made once per process and shared by every copy, so
// equal objects draw as one instanced batch. Blocks stand on their base at y = 0 with their width
// along x; decals lie flat at y = 0; pickups are centred on their origin and face -z (the player).
#pragma once
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace Korvane {

struct LaneObjectAssets {
  MaterialPtr world;     // lit, vertex coloured
  MaterialPtr burnt;     // the same, charred: a block a rocket hit
  MaterialPtr shadow;    // soft ground shadow
  MaterialPtr glow;      // additive sprite tinted by "_Tint"
  MaterialPtr dust;      // particles of a broken concrete block
  MaterialPtr cash, gold, forceField, magnet, rocket;  // lit with a glow of their own colour

  MeshPtr barrier, barrierBroken;
  MeshPtr drum, drumBroken;
  MeshPtr concrete, concreteRubble;
  MeshPtr stinger;
  MeshPtr arrow, crack, oil;
  MeshPtr cashNote, goldCoin;
  MeshPtr forceFieldIcon, magnetIcon, rocketIcon;
  MeshPtr glowQuad, shadowBlob;

  static const LaneObjectAssets& Get();
};

}  // namespace Korvane

// Building blocks of the road meshes. Parts that run along the road are cut into short segments,
// because the world bend moves vertices, not the straight lines between them.
#pragma once
#include "engine/render/MeshBuilder.h"

namespace Korvane::RoadGeometry {

// A box from (x0, y0, z0) to (x1, y1, z1), cut along z every `segment` metres.
void Slab(MeshBuilder& b, float x0, float x1, float y0, float y1, float z0, float z1, const Color& c,
          float segment = 0);
// An upward face at height y, cut along z.
void Ground(MeshBuilder& b, float x0, float x1, float y, float z0, float z1, const Color& c);
// The same on both sides of the road's centre line: x0..x1 and -x1..-x0.
void GroundBothSides(MeshBuilder& b, float x0, float x1, float y, float z0, float z1, const Color& c);
void SlabBothSides(MeshBuilder& b, float x0, float x1, float y0, float y1, float z0, float z1, const Color& c);

// The five lanes from z0 to z1: lane bands, edge lines, and dividers dashed in step with the
// road's dash period (or solid when `solidDividers`).
void MainCarriageway(MeshBuilder& b, float z0, float z1, bool solidDividers);
// A line across the five lanes (a stop line), centred at z.
void StopLine(MeshBuilder& b, float z, float width);
// Zebra bars across the main road, from z0 to z1.
void ZebraAcrossMainRoad(MeshBuilder& b, float z0, float z1);
// Kerb blocks alternating red and white along z on both road edges, from x = innerX outwards.
void Kerbs(MeshBuilder& b, float innerX, float z0, float z1);

}  // namespace Korvane::RoadGeometry

/*
 * Adds the strips, slabs, kerbs and markings that road pieces are made of to a mesh builder owned
 * by the caller. Runs go along z and are cut into short lengths; flat areas go through Ground,
 * raised ones through RunBlock. The two-sided helpers mirror a range given for positive x. Callers
 * pass the lower bound first, and the builder's colour is left changed afterwards.
 */
#include "content/road/RoadGeometry.h"

#include <algorithm>
#include <cmath>

#include "content/road/RoadLook.h"

namespace Korvane::RoadGeometry {

using namespace RoadLook;

namespace {
// The small subtraction keeps rounding from adding a cut: a ratio of 3.0004 gives 3, not 4. A zero
// length still gives one.
int Cuts(float length) { return std::max(1, static_cast<int>(std::ceil(length / SEGMENT - 1e-3f))); }

// One block of a run along z. The ends it shares with its neighbours are never seen, nor is the bottom
// of a block standing on the ground, so only the run's own two ends and a raised block's bottom get
// faces: a third of a box's triangles for kerbs and pavements.
void RunBlock(MeshBuilder& b, float x0, float x1, float y0, float y1, float za, float zb, bool capStart, bool capEnd) {
  b.Quad(Vector3(x0, y1, za), Vector3(x0, y1, zb), Vector3(x1, y1, zb), Vector3(x1, y1, za), Vector3(0, 1, 0));
  b.Quad(Vector3(x0, y0, za), Vector3(x0, y0, zb), Vector3(x0, y1, zb), Vector3(x0, y1, za), Vector3(-1, 0, 0));
  b.Quad(Vector3(x1, y0, za), Vector3(x1, y1, za), Vector3(x1, y1, zb), Vector3(x1, y0, zb), Vector3(1, 0, 0));
  // Pavement from -0.05 and kerbs from 0 skip this face; a guardrail beam from 0.45 gets it, as it
  // can be seen from below.
  if (y0 > 0.f)
    b.Quad(Vector3(x0, y0, za), Vector3(x1, y0, za), Vector3(x1, y0, zb), Vector3(x0, y0, zb), Vector3(0, -1, 0));
  if (capStart)
    b.Quad(Vector3(x0, y0, za), Vector3(x0, y1, za), Vector3(x1, y1, za), Vector3(x1, y0, za), Vector3(0, 0, -1));
  if (capEnd)
    b.Quad(Vector3(x0, y0, zb), Vector3(x1, y0, zb), Vector3(x1, y1, zb), Vector3(x0, y1, zb), Vector3(0, 0, 1));
}
}  // namespace

void Slab(MeshBuilder& b, float x0, float x1, float y0, float y1, float z0, float z1, const Color& c, float segment) {
  b.SetColor(c);
  const float length = z1 - z0;
  // A positive segment overrides the default cut length. The blocks come out equal: 25 m with a
  // segment of 10 gives three of about 8.33 m.
  const int n = segment > 0 ? std::max(1, static_cast<int>(std::ceil(length / segment - 1e-3f))) : Cuts(length);
  const float dz = length / static_cast<float>(n);
  for (int i = 0; i < n; ++i) {
    const float za = z0 + dz * static_cast<float>(i);
    // The last block ends at z1 itself rather than at a summed value, so rounding leaves no gap to
    // the next piece.
    RunBlock(b, x0, x1, y0, y1, za, i == n - 1 ? z1 : za + dz, i == 0, i == n - 1);
  }
}

void Ground(MeshBuilder& b, float x0, float x1, float y, float z0, float z1, const Color& c) {
  b.SetColor(c);
  b.Plane(Vector3((x0 + x1) / 2, y, (z0 + z1) / 2), x1 - x0, z1 - z0, 1, Cuts(z1 - z0));
}

void GroundBothSides(MeshBuilder& b, float x0, float x1, float y, float z0, float z1, const Color& c) {
  Ground(b, x0, x1, y, z0, z1, c);
  Ground(b, -x1, -x0, y, z0, z1, c);
}

void SlabBothSides(MeshBuilder& b, float x0, float x1, float y0, float y1, float z0, float z1, const Color& c) {
  Slab(b, x0, x1, y0, y1, z0, z1, c);
  Slab(b, -x1, -x0, y0, y1, z0, z1, c);
}

void MainCarriageway(MeshBuilder& b, float z0, float z1, bool solidDividers) {
  for (int lane = 0; lane < 5; ++lane) {
    const float x0 = -ROAD_HALF_WIDTH + LANE_WIDTH * static_cast<float>(lane);
    Ground(b, x0, x0 + LANE_WIDTH, 0.f, z0, z1, lane % 2 == 0 ? ASPHALT : ASPHALT_LIGHT);
  }
  const float edge = ROAD_HALF_WIDTH - 0.35f;
  GroundBothSides(b, edge - LINE_WIDTH, edge, MARK_HEIGHT, z0, z1, MARKING);
  // The dividers are fixed positions 4.5 apart and do not follow LANE_WIDTH, so a change of lane
  // width has to be made here too.
  for (float x : {-6.75f, -2.25f, 2.25f, 6.75f}) {
    if (solidDividers) {
      Ground(b, x - LINE_WIDTH / 2, x + LINE_WIDTH / 2, MARK_HEIGHT, z0, z1, MARKING);
      continue;
    }
    // Dashes sit at the same place in every period, so pieces whose lengths are whole periods
    // continue each other's pattern.
    for (float p = z0; p + 1e-3f < z1; p += DASH_PERIOD) {
      // Half the gap comes before the dash and half after. Were the period 6 and the dash 3, a 10
      // m piece would get 1.5 to 4.5 and a second dash clipped to 7.5 to 10; a piece ending within
      // a gap gets none there.
      const float a = p + (DASH_PERIOD - DASH_LENGTH) / 2, e = std::min(a + DASH_LENGTH, z1);
      if (e > a) Ground(b, x - LINE_WIDTH / 2, x + LINE_WIDTH / 2, MARK_HEIGHT, a, e, MARKING);
    }
  }
}

void StopLine(MeshBuilder& b, float z, float width) {
  // Half as high again as the lane lines, which it crosses; at equal height the faces would
  // flicker.
  Ground(b, -ROAD_HALF_WIDTH + 0.4f, ROAD_HALF_WIDTH - 0.4f, MARK_HEIGHT * 1.5f, z - width / 2, z + width / 2, MARKING);
}

void ZebraAcrossMainRoad(MeshBuilder& b, float z0, float z1) {
  const float bar = 0.7f, gap = 0.7f;
  // A bar is drawn only if it ends at least 0.5 m inside the right edge, so the last is left out
  // rather than cut.
  for (float x = -ROAD_HALF_WIDTH + 0.6f; x + bar <= ROAD_HALF_WIDTH - 0.5f; x += bar + gap)
    Ground(b, x, x + bar, MARK_HEIGHT * 1.5f, z0, z1, MARKING);
}

void Kerbs(MeshBuilder& b, float innerX, float z0, float z1) {
  const float block = 1.f;
  int i = 0;
  for (float z = z0; z + 1e-3f < z1; z += block, ++i) {
    const float e = std::min(z + block, z1);
    // Uses the loop's own tolerance, so the block after which the loop stops is the one that gets
    // the end face.
    const bool first = z == z0, last = e + 1e-3f >= z1;
    // Colours count from z0, so each run starts red; runs of an even number of whole metres
    // continue each other's pattern.
    const Color& c = i % 2 == 0 ? KERB_RED : KERB_WHITE;
    b.SetColor(c);
    RunBlock(b, innerX, innerX + KERB_WIDTH, 0.f, KERB_HEIGHT, z, e, first, last);
    RunBlock(b, -innerX - KERB_WIDTH, -innerX, 0.f, KERB_HEIGHT, z, e, first, last);
  }
}

}  // namespace Korvane::RoadGeometry

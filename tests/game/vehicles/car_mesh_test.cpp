/*
 * Builds the car body and checks the geometry that denting it relies on. Every vertex has to
 * belong to one damage group, and the blend shape of that group has to move its own vertices and
 * no others. Vertices that share a place must also share a group, since otherwise a dent would
 * pull a seam open. The last test looks at the surface kinds held in the UVs, the vertex colours
 * and the overall size.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "content/vehicles/CarMeshes.h"
#include "content/vehicles/VehiclePaint.h"

namespace Korvane {
namespace {

TEST(CarMeshes, EveryBodyVertexBelongsToExactlyOneDamageAreaAndOnlyItsDentMovesIt) {
  CarMeshes::Body body = CarMeshes::BuildBody();
  ASSERT_TRUE(body.mesh);
  const size_t n = body.mesh->VertexCount();
  ASSERT_EQ(body.groups.size(), CarMeshes::DamageAreas().size());
  // Holds the group that claimed each vertex. The -1 means none so far, so a second claim shows up
  // at once and a vertex left out shows up at the end.
  std::vector<int> owner(n, -1);
  for (size_t g = 0; g < body.groups.size(); ++g) {
    SCOPED_TRACE(CarMeshes::DamageAreas()[g].name);
    EXPECT_GT(body.groups[g].ColorIndexCount(), 0);
    const BlendShape* shape = body.mesh->GetBlendShape(body.groups[g].BlendShapeIndex());
    ASSERT_NE(shape, nullptr);
    std::set<int> mine(body.groups[g].vertexColorIndexes.begin(), body.groups[g].vertexColorIndexes.end());
    for (int i : mine) {
      ASSERT_GE(i, 0);
      ASSERT_LT(static_cast<size_t>(i), n);
      EXPECT_EQ(owner[static_cast<size_t>(i)], -1) << "vertex " << i << " in two areas";
      owner[static_cast<size_t>(i)] = static_cast<int>(g);
    }
    for (size_t i = 0; i < n; ++i) {
      float moved = glm::length(shape->deltaVertices[i]);
      if (mine.count(static_cast<int>(i))) {
        // A vertex of the area must move by more than 1 cm, so one that is listed but barely
        // dented fails too.
        EXPECT_GT(moved, 0.01f);
      } else {
        EXPECT_EQ(moved, 0.f);
      }
    }
  }
  for (size_t i = 0; i < n; ++i) EXPECT_NE(owner[i], -1) << "vertex " << i << " in no area";
}

TEST(CarMeshes, VerticesAtOnePlaceShareAnAreaSoADentNeverTearsTheBody) {
  CarMeshes::Body body = CarMeshes::BuildBody();
  const auto& v = body.mesh->Vertices();
  std::vector<int> area(v.size());
  for (size_t g = 0; g < body.groups.size(); ++g)
    for (int i : body.groups[g].vertexColorIndexes) area[static_cast<size_t>(i)] = static_cast<int>(g);
  // Compares each pair of vertices once. Coinciding vertices are separate entries in the mesh, so
  // nothing but equal areas keeps them together when a dent moves one of them.
  for (size_t i = 0; i < v.size(); ++i)
    for (size_t j = i + 1; j < v.size(); ++j)
      if (glm::length(v[i] - v[j]) < 1e-5f) {
        ASSERT_EQ(area[i], area[j]) << "vertices " << i << " and " << j;
      }
}

TEST(CarMeshes, TheBodyCarriesPaintGlassLightsAndTrimAndNoDamageMarks) {
  CarMeshes::Body body = CarMeshes::BuildBody();
  std::set<int> kinds;
  // The whole part of a vertex's u coordinate is its surface kind, so a u of 2.3 would count as
  // kind 2.
  for (const Vector2& uv : body.mesh->UV()) kinds.insert(static_cast<int>(std::floor(uv.x)));
  for (int k :
       {VehiclePaint::Paint, VehiclePaint::Glass, VehiclePaint::Light1, VehiclePaint::Light2, VehiclePaint::Trim})
    EXPECT_TRUE(kinds.count(k)) << "kind " << k;
  // A new body starts with black vertex colours, and any other value here would be a mark already
  // present.
  for (const Color32& c : body.mesh->Colors()) ASSERT_EQ(c.r + c.g + c.b, 0);
  // A car about 4.2 m long, 2 m wide and 1.6 m tall, standing on y = 0.3 above the road.
  Bounds b = body.mesh->LocalBounds();
  EXPECT_NEAR(b.Size().z, 4.25f, 0.15f);
  EXPECT_NEAR(b.Size().x, 2.1f, 0.15f);
  EXPECT_NEAR(b.Max().y, 1.63f, 0.05f);
}

}  // namespace
}  // namespace Korvane

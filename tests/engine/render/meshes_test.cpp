/*
 * Checks mesh building, mesh data and the way renderers turn meshes into draw calls. The first
 * tests look at geometry alone: winding, normals, bounds and cap areas. The next ones cover what a
 * copy shares with its source and which input is refused. Then skinned renderers are asked for the
 * mesh they would draw, which is the shared mesh until a weight or a bone makes a deformed one
 * necessary. The last tests render whole frames and read the batching statistics, so they need a
 * camera and a started render system first.
 */
#include <gtest/gtest.h>

#include "engine/core/AllocationCounter.h"
#include "tests/engine/render/render_fixture.h"

namespace Korvane {
namespace {

using TestRender::RenderTest;
using TestRender::W;

struct ShapeCase {
  const char* name;
  MeshPtr (*build)();
  Vector3 size;
};

// Every face of a closed shape must look outwards: its winding normal points away from the centre.
class Shapes : public ::testing::TestWithParam<ShapeCase> {};

// The cross product of two edges gives the direction the winding faces, and it must point the same
// way as the line from the bounds' centre to the triangle's middle. That holds for convex shapes
// only, so a concave one can't be added to these cases.
TEST_P(Shapes, FacesLookOutwardsAndBoundsFit) {
  MeshPtr m = GetParam().build();
  ASSERT_GT(m->Indices().size(), 0u);
  const auto& v = m->Vertices();
  const auto& idx = m->Indices();
  Vector3 c = m->LocalBounds().center;
  for (size_t i = 0; i < idx.size(); i += 3) {
    Vector3 a = v[idx[i]], b = v[idx[i + 1]], d = v[idx[i + 2]];
    Vector3 n = glm::cross(b - a, d - a);
    // A triangle with almost no area has no meaningful direction and is passed over.
    if (glm::length(n) < 1e-8f) continue;
    Vector3 mid = (a + b + d) / 3.f;
    EXPECT_GT(glm::dot(n, mid - c), 0.f) << GetParam().name << " triangle " << i / 3;
    // A positive dot product is enough, since smooth normals, as on a curved side, need not equal
    // the face's own.
    EXPECT_GT(glm::dot(m->Normals()[idx[i]], n), 0.f) << "normal disagrees with winding";
  }
  Vector3 s = m->LocalBounds().Size();
  EXPECT_NEAR(s.x, GetParam().size.x, 1e-4f);
  EXPECT_NEAR(s.y, GetParam().size.y, 1e-4f);
  EXPECT_NEAR(s.z, GetParam().size.z, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Builders, Shapes,
    ::testing::Values(
        ShapeCase{"box", [] { return MeshBuilder().Box(Vector3(0), Vector3(2, 1, 3)).Build("b"); }, Vector3(2, 1, 3)},
        ShapeCase{"bevel", [] { return MeshBuilder().BevelBox(Vector3(0), Vector3(2, 1, 3), 0.2f).Build("b"); },
                  Vector3(2, 1, 3)},
        ShapeCase{"cylinder", [] { return MeshBuilder().Cylinder(Vector3(0), 1.f, 2.f, 24).Build("c"); },
                  Vector3(2, 2, 2)},
        ShapeCase{"rotated_cylinder",
                  [] {
                    // A cylinder of radius 1 and height 4 stands along y. The quarter turn about z
                    // lays it along x, hence the expected size of 4, 2, 2.
                    return MeshBuilder()
                        .SetTransform(Vector3(0), Math::Euler(0, 0, 90))
                        .Cylinder(Vector3(0), 1.f, 4.f, 16)
                        .Build("c");
                  },
                  Vector3(4, 2, 2)},
        ShapeCase{"mirrored_box",
                  [] {
                    // A scale of -1 on one axis turns every triangle inside out, so the builder
                    // has to reverse the index order to keep the faces outward.
                    return MeshBuilder()
                        .SetTransform(Vector3(0), Math::Identity(), Vector3(-1, 1, 1))
                        .Box(Vector3(0), Vector3(1))
                        .Build("m");
                  },
                  Vector3(1, 1, 1)},
        ShapeCase{"extrusion_either_winding",
                  [] {
                    std::vector<Vector2> p = {{0, 0}, {0, 1.5f}, {1, 2}, {2, 1.5f}, {2, 0}};  // clockwise
                    return MeshBuilder().Extrusion(p, -0.5f, 0.5f).Build("p");
                  },
                  Vector3(2, 2, 1)}),
    [](const auto& info) { return std::string(info.param.name); });

// The L is a 2 by 2 square without a 1 by 1 corner, so each cap must add up to 3. A triangulation
// that filled the notch would give more, and one that lost a piece would give less.
TEST(Meshes, AConcaveExtrusionCapsItsWholeAreaFacingOut) {
  std::vector<Vector2> l = {{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}};  // an L of area 3
  MeshPtr m = MeshBuilder().Extrusion(l, 0.f, 1.f).Build("l");
  float front = 0, back = 0;
  const auto& v = m->Vertices();
  const auto& idx = m->Indices();
  for (size_t i = 0; i < idx.size(); i += 3) {
    Vector3 n = glm::cross(v[idx[i + 1]] - v[idx[i]], v[idx[i + 2]] - v[idx[i]]);
    // The cross product is twice the triangle's area, so half of its z is the area facing that
    // way. The side walls have no z part and drop out of both sums.
    if (n.z > 1e-6f) front += n.z * 0.5f;
    if (n.z < -1e-6f) back -= n.z * 0.5f;
  }
  EXPECT_NEAR(front, 3.f, 1e-4f);
  EXPECT_NEAR(back, 3.f, 1e-4f);
}

TEST(Meshes, PlaneFacesUp) {
  MeshPtr m = MeshBuilder().Plane(Vector3(0), 4, 6, 2, 3).Build("p");
  // The plane has 2 by 3 cells of two triangles each, which makes 36 indices.
  EXPECT_EQ(m->Indices().size(), 2u * 3u * 6u);
  for (const auto& n : m->Normals()) EXPECT_EQ(n, Vector3(0, 1, 0));
}

TEST(Meshes, CopyKeepsTheNameAndVertexColoursRoundTripWithoutResizing) {
  MeshPtr src = MeshBuilder().SetColor(Color32(10, 20, 30, 255)).Box(Vector3(0), Vector3(1)).Build("Body");
  MeshPtr copy = src->Copy();
  copy->MarkDynamic();
  EXPECT_EQ(copy->Name(), "Body");
  EXPECT_TRUE(copy->IsDynamic());
  EXPECT_FALSE(src->IsDynamic());
  std::vector<Color32> colors;
  // Ample capacity is reserved up front so that a second read has no reason to grow the list; a
  // changed data pointer would then mean it was replaced.
  colors.reserve(5000);
  copy->GetColors(colors);
  ASSERT_EQ(colors.size(), copy->VertexCount());
  const Color32* storage = colors.data();
  colors[3] = Color32(255, 255, 255, 255);
  // The version has to rise with each accepted write, as that is how a holder of an older number
  // can tell that the colours changed.
  uint32_t before = copy->Version();
  EXPECT_TRUE(copy->WriteColors(colors));
  EXPECT_GT(copy->Version(), before);
  EXPECT_EQ(copy->Colors()[3], Color32(255, 255, 255, 255));
  EXPECT_EQ(src->Colors()[3], Color32(10, 20, 30, 255)) << "the copy's colours are its own";
  copy->GetColors(colors);
  EXPECT_EQ(colors.data(), storage) << "reading again reuses the list";
  // A list one entry short is refused as a whole, and the colours written earlier stay.
  colors.pop_back();
  EXPECT_FALSE(copy->WriteColors(colors));
  EXPECT_EQ(copy->Colors()[3], Color32(255, 255, 255, 255));
}

TEST(Meshes, CopiesShareTheirBlendShapesUntilOneAddsAnother) {
  MeshPtr src = MeshBuilder().Box(Vector3(0), Vector3(1)).Build("Body");
  // AddBlendShape returns the index of the new shape, so the first is 0 and the next 1; -1 means
  // it was refused.
  ASSERT_EQ(src->AddBlendShape({"front", std::vector<Vector3>(src->VertexCount(), Vector3(0, 0, 1)), {}}), 0);
  MeshPtr copy = src->Copy();
  ASSERT_EQ(copy->BlendShapeCount(), 1);
  EXPECT_EQ(copy->GetBlendShape(0), src->GetBlendShape(0)) << "one set of deltas for both";
  // Adding to either mesh must first part it from the shared list, or the new shape would appear
  // in the other one too. The source is tried the same way below.
  ASSERT_EQ(copy->AddBlendShape({"roof", std::vector<Vector3>(src->VertexCount(), Vector3(0, -1, 0)), {}}), 1);
  EXPECT_EQ(src->BlendShapeCount(), 1) << "the source keeps its own";
  EXPECT_EQ(src->GetBlendShapeIndex("roof"), -1);
  EXPECT_EQ(copy->GetBlendShapeIndex("roof"), 1);
  EXPECT_EQ(copy->GetBlendShape(0)->deltaVertices[0], Vector3(0, 0, 1));
  ASSERT_EQ(src->AddBlendShape({"back", std::vector<Vector3>(src->VertexCount(), Vector3(0, 0, -1)), {}}), 1);
  EXPECT_EQ(copy->GetBlendShape(1)->name, "roof") << "nor does the source's change reach the copy";
}

TEST(Meshes, BadTrianglesAreDroppedNotKept) {
  Mesh m("bad");
  m.SetVertices({Vector3(0), Vector3(1, 0, 0), Vector3(0, 1, 0)});
  // The second triangle names vertex 9 of a mesh with three, and the last index has no partners to
  // form a triangle. Only the first triangle remains.
  m.SetTriangles({0, 1, 2, 0, 1, 9, 2});
  EXPECT_EQ(m.Indices(), (std::vector<uint32_t>{0, 1, 2}));
}

TEST(Meshes, BlendShapeWeightsAndBonesDeformTheDrawnMesh) {
  World world;
  MeshPtr m = MeshBuilder().Box(Vector3(0), Vector3(1)).Build("dent");
  BlendShape dent{"front", std::vector<Vector3>(m->VertexCount(), Vector3(0)), {}};
  dent.deltaVertices[0] = Vector3(0, 0, 1);
  ASSERT_EQ(m->AddBlendShape(dent), 0);
  EXPECT_EQ(m->GetBlendShapeIndex("front"), 0);
  BlendShape wrong{"short", std::vector<Vector3>(3), {}};
  // Three deltas don't match the box's vertex count, and a shape must have one for each vertex.
  EXPECT_EQ(m->AddBlendShape(wrong), -1);

  SceneObject* o = world.CreateObject("car");
  auto* r = o->AddComponent<SkinnedMeshRenderer>();
  r->SetSharedMesh(m);
  EXPECT_EQ(r->MeshForDraw(), m.get()) << "no weight, no bones: the shared mesh itself";
  r->SetBlendShapeWeight(0, 50.f);
  const Mesh* drawn = r->MeshForDraw();
  ASSERT_NE(drawn, m.get());
  // Weights run in percent: 50 of a delta of 1 along z moves the vertex by 0.5. Vertex 1 has a
  // zero delta and stays put.
  EXPECT_EQ(drawn->Vertices()[0], m->Vertices()[0] + Vector3(0, 0, 0.5f));
  EXPECT_EQ(drawn->Vertices()[1], m->Vertices()[1]);
  EXPECT_EQ(r->GetBlendShapeWeight(0), 50.f);
  // An index with no shape reads as weight 0 instead of failing.
  EXPECT_EQ(r->GetBlendShapeWeight(7), 0.f);

  // A body bone lifted by 1 carries the vertices bound to it.
  m->SetBoneIndices(std::vector<uint8_t>(m->VertexCount(), 0));
  // With an identity bind pose the bone's own movement is exactly what its vertices receive.
  m->SetBindPoses({Matrix4(1.f)});
  SceneObject* bone = world.CreateObject("body bone", o);
  r->SetBones({bone});
  // With the weight back at zero, the bone alone must still call for a deformed mesh.
  r->SetBlendShapeWeight(0, 0.f);
  bone->SetLocalPosition(Vector3(0, 1, 0));
  drawn = r->MeshForDraw();
  EXPECT_EQ(drawn->Vertices()[2], m->Vertices()[2] + Vector3(0, 1, 0));
  // Vertex colours written to the shared mesh show on the deformed one.
  std::vector<Color32> colors;
  m->GetColors(colors);
  colors[2] = Color32(255, 0, 0, 255);
  // Neither weight nor bone changes here, so MeshForDraw has to notice the colour write by itself.
  m->WriteColors(colors);
  EXPECT_EQ(r->MeshForDraw()->Colors()[2], Color32(255, 0, 0, 255));
}

// A dented body swapped onto a copy of its mesh with other colours keeps its dents and its deformed
// mesh, which takes the copy's colours; a mesh of another shape starts again from no weights.
TEST(Meshes, SwappingToACopyKeepsTheWeightsAndTheDeformedMesh) {
  World world;
  MeshPtr m = MeshBuilder().Box(Vector3(0), Vector3(1)).Build("body");
  BlendShape dent{"front", std::vector<Vector3>(m->VertexCount(), Vector3(0)), {}};
  dent.deltaVertices[0] = Vector3(0, 0, 1);
  ASSERT_EQ(m->AddBlendShape(dent), 0);
  // The copy is taken after the shape was added, so both meshes have the same vertices and the
  // same blend shape.
  MeshPtr copy = m->Copy();
  std::vector<Color32> colors;
  copy->GetColors(colors);
  colors[0] = Color32(255, 255, 255, 255);
  copy->WriteColors(colors);
  auto* r = world.CreateObject("car")->AddComponent<SkinnedMeshRenderer>();
  r->SetSharedMesh(m);
  r->SetBlendShapeWeight(0, 50.f);
  const Mesh* deformed = r->MeshForDraw();
  ASSERT_NE(deformed, m.get());
  // The count spans the swap and the next MeshForDraw. Zero allocations means the existing
  // deformed mesh took the new colours in place.
  const long long before = AllocationCounter::Count();
  r->SwapMesh(copy);
  const Mesh* drawn = r->MeshForDraw();
  EXPECT_EQ(AllocationCounter::Count() - before, 0);
  EXPECT_EQ(r->SharedMesh(), copy);
  EXPECT_EQ(drawn, deformed) << "the deformed mesh is kept";
  EXPECT_EQ(r->GetBlendShapeWeight(0), 50.f);
  EXPECT_EQ(drawn->Vertices()[0], m->Vertices()[0] + Vector3(0, 0, 0.5f));
  EXPECT_EQ(drawn->Colors()[0], Color32(255, 255, 255, 255)) << "with the copy's colours";
  r->SwapMesh(m);
  EXPECT_EQ(r->MeshForDraw()->Colors()[0], m->Colors()[0]) << "and back";
  // The extra plane changes the vertex count and this mesh has no blend shapes, so the old weight
  // of 50 has nothing to apply to and must be dropped.
  r->SwapMesh(MeshBuilder().Box(Vector3(0), Vector3(2)).Plane(Vector3(0), 1, 1).Build("other"));
  EXPECT_EQ(r->GetBlendShapeWeight(0), 0.f);
}

TEST(Meshes, MeshSwapToNoneDrawsNothing) {
  World world;
  MeshPtr base = MeshBuilder().Box(Vector3(0), Vector3(1)).Build("base");
  SceneObject* o = world.CreateObject("block");
  auto* f = o->AddComponent<MeshFilter>();
  auto* r = o->AddComponent<MeshRenderer>();
  f->SetSharedMesh(base);
  EXPECT_EQ(r->MeshForDraw(), base.get());
  // A filter without a mesh is a legal state, and the renderer must answer null instead of keeping
  // the previous mesh.
  f->SetSharedMesh(nullptr);
  EXPECT_EQ(r->MeshForDraw(), nullptr);
}

class Batching : public RenderTest {};

TEST_F(Batching, RepeatedMeshesDrawInstancedInFewCalls) {
  Start(false);
  MakeCamera(Vector3(0, 30, -60), Vector3(25, 0, 0));
  std::vector<MeshPtr> meshes;
  // The sizes run from 1.0 to 2.9, giving twenty separate meshes that can't be merged into one
  // batch.
  for (int i = 0; i < 20; ++i) meshes.push_back(MeshBuilder().Box(Vector3(0), Vector3(1.f + 0.1f * i)).Build("m"));
  MaterialPtr mat = Material::Create("Standard");
  for (int i = 0; i < 2000; ++i) {
    SceneObject* o = world.CreateObject("o");
    // Fifty columns run from x = -17.5 to 16.8 and forty rows from z = 0 to 78, all within the
    // camera's view, since the test expects 2000 visible renderers.
    o->SetPosition(Vector3((static_cast<float>(i % 50) - 25.f) * 0.7f, 0, static_cast<float>(i / 50) * 2.f));
    o->AddComponent<MeshFilter>()->SetSharedMesh(meshes[i % 20]);
    o->AddComponent<MeshRenderer>()->SetSharedMaterial(mat);
  }
  Frame();
  const RenderStats& s = render->Stats();
  EXPECT_EQ(s.visibleRenderers, 2000);
  // Each of the 20 meshes is used by 100 objects with one material, so the limit leaves room for
  // two calls per mesh.
  EXPECT_LE(s.draw.drawCalls, 40);
  EXPECT_EQ(s.draw.instances, 2000);
}

TEST_F(Batching, RenderersWithDifferentBlocksDoNotShareABatchButEqualBlocksDo) {
  Start(false);
  MakeCamera(Vector3(0, 0, -20));
  MaterialPtr mat = Unlit(Color::White());
  PropertyBlock square, circle;
  square.SetFloat("_Shape", 1.f);
  circle.SetFloat("_Shape", 0.f);
  for (int i = 0; i < 6; ++i)
    MakeBox(Vector3(static_cast<float>(i) - 3.f, 0, 0), mat)->SetPropertyBlock(i < 3 ? square : circle);
  Frame();
  // Material and shape are alike for all six boxes, so the property block alone splits them: three
  // with 1 and three with 0 make two draws.
  EXPECT_EQ(render->Stats().draw.drawCalls, 2);
}

}  // namespace
}  // namespace Korvane

// Blob shadow shapes, the camera's cull box and layer distances (also under the world bend), the
// lightmap list bookkeeping and the loading icon's spin.
#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "game/fx/BlobShadow.h"
#include "game/fx/CameraCullOffset.h"
#include "game/fx/Rotator.h"
#include "game/fx/RuntimeLightmapData.h"
#include "game/fx/RuntimeLightmapManager.h"
#include "tests/engine/render/render_fixture.h"

namespace Korvane {
namespace {

// Adds nothing of its own. It gives the suite its name and inherits the world and the helpers that
// make boxes and cameras.
class RenderAids : public TestRender::RenderTest {};

TEST_F(RenderAids, BlobShadowShapeIsSetWhateverTheSharedBlockHeld) {
  Start(false);
  const int shape = Shader::PropertyToID(BlobShadow::SHAPE_PROPERTY);
  struct Case {
    BlobShadowShape shape;
    float expected;
  };
  // The square comes back after the circle, so a 0 left in the shared block by the second shadow
  // would show up in the third.
  for (const Case c : {Case{BlobShadowShape::Square, 1.f}, Case{BlobShadowShape::Circle, 0.f},
                       Case{BlobShadowShape::Square, 1.f}}) {
    MeshRenderer* r = MakeBox(Vector3(0, 0, 10), Unlit(Color::White()));
    auto* shadow = r->Object().AddComponent<BlobShadow>();
    shadow->shadowShape = c.shape;
    Frame();
    // The fallback of -1 is neither of the two shape values, so a property that was never set
    // cannot pass for a circle.
    EXPECT_EQ(r->Block().GetFloat(shape, -1.f), c.expected);
    EXPECT_EQ(r->Block().Count(), 1u) << "nothing carried over from another shadow";
    shadow->DisableRenderer();
    EXPECT_FALSE(r->Enabled());
    shadow->EnableRenderer();
    EXPECT_TRUE(r->Enabled());
  }
}

TEST_F(RenderAids, CameraCullOffsetGivesTheLayerDistancesAndCullsWithTheBoxThenDrawsTheRealView) {
  Start(false);
  Camera* cam = MakeCamera(Vector3(0, 5, 0), Vector3(20, 0, 0));
  auto* cull = cam->Object().AddComponent<CameraCullOffset>();
  for (const auto& [layer, distance] : CameraCullOffset::LayerDistances()) {
    const int n = Physics::NameToLayer(layer);
    // Stops the test for a name without a layer, since a negative number cast to size_t would
    // index far outside the distances.
    ASSERT_GE(n, 0) << layer;
    EXPECT_EQ(cam->layerCullDistances[static_cast<size_t>(n)], distance) << layer;
  }
  EXPECT_EQ(cam->layerCullDistances[0], 0.f) << "Default culls at the far clip";

  // Kept for comparison after the frame: culling may look through another view, but the camera has
  // to end up with its own tilt again.
  const Quaternion tilt = cam->Object().LocalRotation();
  // The cull box reaches 100 to each side, so x 85 lies inside it and x 130 below lies outside.
  // The pitch turns about the x axis and leaves both sideways distances as they are.
  MeshRenderer* wide = MakeBox(Vector3(85, 20, 60), Unlit(Color::White()));  // outside the perspective view
  MeshRenderer* outside = MakeBox(Vector3(130, 0, 60), Unlit(Color::White()));
  MeshRenderer* farShadow = MakeBox(Vector3(0, 0, 70), Unlit(Color::White()));
  // The box stands straight ahead at 70 m, well within the width of the cull box, so only the
  // distance of its layer can hide it.
  farShadow->Object().SetLayer(Physics::NameToLayer("BlobShadows"));
  Frame();
  EXPECT_TRUE(wide->IsVisible());
  EXPECT_FALSE(outside->IsVisible());
  EXPECT_FALSE(farShadow->IsVisible()) << "blob shadows end at 50 m";
  EXPECT_EQ(cam->Object().LocalRotation(), tilt) << "drawn with its own rotation";
  EXPECT_FALSE(cam->HasCustomProjection());
  // From a height of 5 the ground lies within the 10 m below the camera, so the bottom stays at
  // -10. The next test covers a camera high enough to need more.
  EXPECT_EQ(cull->OrthoCullMatrix(), Math::Ortho(-100, 100, -10, 100, cam->nearClip, cam->farClip));
}

TEST_F(RenderAids, AHighCameraKeepsTheRoadAndTheCarsOnIt) {
  Start(false);
  // The game's rig: 12.7 m up, pitched 12 degrees down; the road at y 0 lies below the 10 m of the box.
  Camera* cam = MakeCamera(Vector3(0, 12.7f, 0), Vector3(12, 0, 0));
  auto* cull = cam->Object().AddComponent<CameraCullOffset>();
  // At y 0 the road is 12.7 m below the camera and would fall outside a box that ended at 10 m.
  // The second box at y -30 is 42.7 m below and must stay out.
  MeshRenderer* road = MakeBox(Vector3(0, 0, 40), Unlit(Color::White()));
  MeshRenderer* below = MakeBox(Vector3(0, -30, 40), Unlit(Color::White()));
  Frame();
  EXPECT_TRUE(road->IsVisible());
  EXPECT_FALSE(below->IsVisible()) << "the box still ends a little under the ground";
  EXPECT_EQ(cull->OrthoCullMatrix(),
            Math::Ortho(-100, 100, -(12.7f + CameraCullOffset::BELOW_GROUND), 100, cam->nearClip, cam->farClip));
}

TEST_F(RenderAids, AFarObjectTheBendBringsIntoTheBoxIsKept) {
  Start(false);
  Camera* cam = MakeCamera();
  cam->Object().AddComponent<CameraCullOffset>();
  // Straight, 140 m to the right is outside the 100 m half-width; bent left by 60 m at 100 m it is inside.
  MeshRenderer* far = MakeBox(Vector3(140, 0, 100), Unlit(Color::White()));
  // The straight frame is the control. The box has to be culled here, or its being visible later
  // would prove nothing about the bend.
  Frame();
  ASSERT_FALSE(far->IsVisible());
  Shader::EnableKeyword("WORLD_BEND_ON");
  Shader::SetGlobalFloat("_TurnAmount", -60.f * 100.f / RenderSettings::Get().bendDistance *
                                            100.f / RenderSettings::Get().bendDistance);
  Frame();
  // Shifted left by 60, the box lies at 140 - 60 = 80, inside the half-width of 100.
  EXPECT_TRUE(far->IsVisible());
}

TEST_F(RenderAids, LightmapSetsAreAddedOncePerLightmapAndSortedByIndex) {
  Start(false);
  // Each call makes a separate texture. They are compared as pointers, so equal size and content
  // do not make two of them the same lightmap.
  auto tex = [] { return std::make_shared<Texture>(1, 1); };
  TexturePtr a = tex(), b = tex(), c = tex();
  MeshRenderer* r0 = MakeBox(Vector3(0), Unlit(Color::White()));
  MeshRenderer* r1 = MakeBox(Vector3(0), Unlit(Color::White()));
  MeshRenderer* r2 = MakeBox(Vector3(0), Unlit(Color::White()));
  MeshRenderer* r3 = MakeBox(Vector3(0), Unlit(Color::White()));
  auto* data = world.CreateObject("RoadPiece")->AddComponent<RuntimeLightmapData>();
  const Vector4 offset(0.5f, 0.5f, 0.25f, 0.f);
  // The indices come as 2, 0, 0, 1, out of order and with one repeated, so four entries must give
  // three sets in the order a, b, c.
  data->lightmapRendererInfos = {{r0, 2, offset, c, nullptr, nullptr},
                                 {r1, 0, offset, a, nullptr, nullptr},
                                 {r2, 0, offset, a, nullptr, nullptr},  // the same colour lightmap
                                 {r3, 1, offset, b, nullptr, nullptr}};
  auto* manager = world.CreateObject("Level")->AddComponent<RuntimeLightmapManager>();
  // Starts from the other mode, so the NonDirectional found below must have been set by the
  // manager.
  RenderSettings::SetLightmapMode(LightmapMode::Directional);
  manager->FindAndAssignLightmaps();
  const auto& sets = RenderSettings::Lightmaps();
  ASSERT_EQ(sets.size(), 3u);
  EXPECT_EQ(sets[0].color, a);
  EXPECT_EQ(sets[1].color, b);
  EXPECT_EQ(sets[2].color, c);
  EXPECT_EQ(RenderSettings::GetLightmapMode(), LightmapMode::NonDirectional);
  EXPECT_EQ(r0->lightmapIndex, 2);
  EXPECT_EQ(r3->lightmapIndex, 1);
  // The renderer that shares a lightmap adds no set but still has to get its own scale and offset.
  EXPECT_EQ(r2->lightmapScaleOffset, offset);

  // The search stops at an entry without a colour lightmap, so a lightmap behind it is added again.
  data->lightmapRendererInfos = {{r0, 0, offset, nullptr, nullptr, nullptr}, {r1, 1, offset, a, nullptr, nullptr},
                                 {r2, 1, offset, a, nullptr, nullptr}};
  // Three entries give three sets: the one without colour, then a, then a once more because the
  // search for it ends at the first set.
  EXPECT_EQ(manager->ExtractLightmaps().size(), 3u);

  world.Destroy(&manager->Object());
  Frame();
  EXPECT_TRUE(RenderSettings::Lightmaps().empty()) << "cleared when the game scene ends";
}

TEST_F(RenderAids, RotatorTurnsAQuarterTurnPerSecondAboutItsOwnAxis) {
  Start(false);
  SceneObject* parent = world.CreateObject("Parent");
  // The quarter turn of the parent sets the icon's own z axis apart from the world's, so turning
  // about the wrong one would change the local result.
  parent->SetRotation(Math::Euler(0, 90, 0));
  SceneObject* icon = world.CreateObject("Icon", parent);
  auto* spin = icon->AddComponent<Rotator>();
  spin->axis = Vector3(0, 0, 1);
  EXPECT_EQ(spin->speed, 90.f);
  // Sixty steps of a sixtieth add up to one second, which at 90 degrees per second is a quarter
  // turn.
  for (int i = 0; i < 60; ++i) world.Frame(1.f / 60.f);
  const Vector3 right = icon->LocalRotation() * Math::Right;
  EXPECT_NEAR(right.x, 0.f, 1e-3f);
  // The absolute value accepts a turn in either direction.
  EXPECT_NEAR(std::fabs(right.y), 1.f, 1e-3f) << "a quarter turn about its own z";
  // The icon's forward axis has not moved, which shows that the whole turn was about z.
  EXPECT_NEAR(glm::dot(icon->LocalRotation() * Math::Forward, Math::Forward), 1.f, 1e-4f);
}

}  // namespace
}  // namespace Korvane

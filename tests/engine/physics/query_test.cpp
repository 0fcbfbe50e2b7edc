// Ray and segment casts: nearest hit and its fields, masks, triggers, back faces, shapes.
#include "PhysicsTestKit.h"

namespace Korvane {
namespace {

using testkit::PhysicsTest;

TEST_F(PhysicsTest, NearestHitNamesColliderObjectBodyAndRoot) {
  SceneObject* pool = Object("pool", Vector3(0));
  SceneObject* car = Object("car", Vector3(0, 0, 10), pool);
  car->SetLayer(Layer("Vehicle"));
  AddBody(car, true);
  SceneObject* front = Object("front", Vector3(0, 0.5f, 11.5f), car);
  front->SetLayer(Layer("Vehicle"));
  front->SetTag("BodyArea");
  BoxCollider* frontBox = AddBox(front, Vector3(2, 1, 1));
  BoxObject("behind", Vector3(0, 0.5f, 20), Vector3(4), Layer("Vehicle"));
  RaycastHit hit;
  // The direction has length 2, so it need not be normalised by the caller. Coming from z 30, the
  // ray meets the larger box at z 22 before it can reach the car.
  ASSERT_TRUE(Physics::Raycast(Vector3(0, 0.5f, 30), Vector3(0, 0, -2), hit, 100.f, Physics::MaskOf("Vehicle"),
                               QueryTriggers::Ignore));
  EXPECT_EQ(hit.collider->Object().Name(), "behind") << "nearest first";
  // This start lies between the two boxes, with the larger one behind it at z 18, so only the
  // car's front part is ahead, its face at z 12.
  ASSERT_TRUE(Physics::Raycast(Vector3(0, 0.5f, 17), Vector3(0, 0, -1), hit, 100.f, Physics::MaskOf("Vehicle"),
                               QueryTriggers::Ignore));
  EXPECT_EQ(hit.collider, frontBox);
  EXPECT_NEAR(hit.distance, 17.f - 12.f, 1e-4f) << "exact, not padded by a margin";
  EXPECT_NEAR(hit.point.z, 12.f, 1e-4f);
  EXPECT_NEAR(hit.normal.z, 1.f, 1e-5f);
  // The objects named by a hit come from three levels: Object is the one with the collider,
  // BodyObject the one with the rigid body, and Root the top of the tree.
  EXPECT_EQ(hit.Object(), front);
  EXPECT_EQ(hit.Object()->Tag(), "BodyArea");
  EXPECT_EQ(hit.rigidBody, car->GetComponent<RigidBody>());
  EXPECT_EQ(hit.BodyObject(), car);
  EXPECT_EQ(hit.Root(), pool);
  // The face is 5 m away, so a limit of 4.9 must stop just before it.
  EXPECT_FALSE(Physics::Raycast(Vector3(0, 0.5f, 17), Vector3(0, 0, -1), 4.9f, Physics::MaskOf("Vehicle"),
                                QueryTriggers::Ignore))
      << "too short";
}

// A body's box is crossed by rays that miss most of its parts; parts are passed over only when the ray
// cannot reach them. Each ray here passes a hair inside or outside the farthest point of one part: a
// corner of a turned cube, met square to its diagonal, and the far face of a hull built off its origin.
TEST_F(PhysicsTest, RaysThroughABodyHitThePartsTheyGrazeAndNoOthers) {
  SceneObject* car = Object("car", Vector3(0));
  car->SetLayer(Layer("Vehicle"));
  AddBody(car, true);
  SceneObject* cube = Object("cube", Vector3(-4, 0, 0), car);
  cube->SetLocalRotation(Math::Euler(0, 30, 0));
  AddBox(cube, Vector3(2));
  // The hull's points run from x 1 to 3 in its own space, all on one side of its origin, and reach
  // world x 7. A reach taken from its half width alone would fall short of that face.
  SceneObject* hull = Object("hull", Vector3(4, 0, 0), car);
  hull->AddComponent<ConvexCollider>()->SetPoints({{1, -0.5f, -0.5f}, {3, -0.5f, -0.5f}, {1, 0.5f, -0.5f},
                                                    {3, 0.5f, -0.5f}, {1, -0.5f, 0.5f}, {3, -0.5f, 0.5f},
                                                    {1, 0.5f, 0.5f}, {3, 0.5f, 0.5f}});
  // The car's layer does not pass down to its parts, so each needs its own for the mask to find
  // it.
  for (SceneObject* o : {cube, hull}) o->SetLayer(Layer("Vehicle"));
  struct Ray {
    Vector3 through, direction;
    const char* expected;  // nullptr: no hit
  };
  // At a right angle to the diagonal from the centre to the corner at (1, 1, 1), since 1 - 1 + 0 =
  // 0. That corner is the cube's farthest point, so a ray through it at 0.999 just clips the cube
  // and one at 1.001 misses.
  const Vector3 along = cube->TransformDirection(Math::Normalized(Vector3(1, -1, 0)));
  const std::vector<Ray> rays = {
      {cube->TransformPoint(Vector3(1.f - 1e-3f)), along, "cube"},
      {cube->TransformPoint(Vector3(1.f + 1e-3f)), along, nullptr},
      {Vector3(7.f - 1e-3f, 0, 0), Vector3(0, 0, 1), "hull"},
      {Vector3(7.f + 1e-3f, 0, 0), Vector3(0, 0, 1), nullptr},
  };
  for (const Ray& r : rays) {
    RaycastHit hit;
    // Each cast starts 10 m before the point and runs 20 m, which puts the grazed point in the
    // middle, well away from either end.
    const bool found = Physics::Raycast(r.through - r.direction * 10.f, r.direction, hit, 20.f,
                                        Physics::MaskOf("Vehicle"), QueryTriggers::Ignore);
    // The x printed on failure tells which ray of the table went wrong.
    EXPECT_EQ(found, r.expected != nullptr) << r.through.x;
    if (found && r.expected) EXPECT_EQ(hit.collider->Object().Name(), r.expected) << r.through.x;
  }
}

// One cast along a row of three boxes. The distance is compared only when a hit is expected.
struct MaskCase {
  const char* name;
  uint32_t mask;
  QueryTriggers triggers;
  const char* expected;  // nullptr: no hit
  float distance;
};

class Masks : public PhysicsTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(Masks, LayerMaskAndTriggerSwitchChooseWhatIsHit) {
  const MaskCase& mc = GetParam();
  // The three boxes are 1 m cubes at z 2, 5 and 8, so a ray from the origin meets their faces at
  // 1.5, 4.5 and 7.5. Whatever the mask or the trigger switch leaves out must let the ray pass on
  // to the next.
  SceneObject* pickup = BoxObject("pickup", Vector3(0, 0, 2), Vector3(1), Layer("Pickup"));
  pickup->GetComponent<BoxCollider>()->SetIsTrigger(true);
  BoxObject("obstacle", Vector3(0, 0, 5), Vector3(1), Layer("Obstacle"));
  BoxObject("floor", Vector3(0, 0, 8), Vector3(1), Layer("Floor"));
  RaycastHit hit;
  bool any = Physics::Raycast(Vector3(0), Vector3(0, 0, 1), hit, 20.f, mc.mask, mc.triggers);
  // Leaves before the hit's fields are read, as they mean nothing after a miss.
  if (!mc.expected) {
    EXPECT_FALSE(any);
    return;
  }
  ASSERT_TRUE(any);
  EXPECT_EQ(hit.collider->Object().Name(), mc.expected);
  EXPECT_NEAR(hit.distance, mc.distance, 1e-4f);
}

// gtest works out these masks while it builds the list of cases, before any SetUp runs. The layer
// names therefore have to be registered by then, or a mask asked for by name would come out as 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, Masks,
    ::testing::Values(
        MaskCase{"all_with_triggers", Physics::ALL_LAYERS, QueryTriggers::Collide, "pickup", 1.5f},
        MaskCase{"all_without_triggers", Physics::ALL_LAYERS, QueryTriggers::Ignore, "obstacle", 4.5f},
        MaskCase{"floor_only", Physics::MaskOf("Floor"), QueryTriggers::Ignore, "floor", 7.5f},
        MaskCase{"obstacle_or_floor", Physics::GetMask("Obstacle", "Floor"), QueryTriggers::Collide, "obstacle", 4.5f},
        MaskCase{"vehicle_only", Physics::MaskOf("Vehicle"), QueryTriggers::Collide, nullptr, 0.f},
        MaskCase{"pickup_ignoring_triggers", Physics::MaskOf("Pickup"), QueryTriggers::Ignore, nullptr, 0.f}),
    [](const auto& info) { return std::string(info.param.name); });

// One segment cast against one shape at the origin. The distance counts from start and is compared
// only when a hit is expected.
struct InsideCase {
  const char* name;
  ColliderShape shape;
  bool backfaces;
  Vector3 start;
  Vector3 end;
  bool hits;
  float distance;
};

class Segments : public PhysicsTest, public ::testing::WithParamInterface<InsideCase> {};

TEST_P(Segments, SegmentsFromInsideCountOnlyWithBackFaces) {
  const InsideCase& ic = GetParam();
  SceneObject* o = Object("shape", Vector3(0));
  switch (ic.shape) {
    case ColliderShape::Box:
      AddBox(o, Vector3(2));
      break;
    case ColliderShape::Sphere:
      o->AddComponent<SphereCollider>()->SetRadius(1);
      break;
    // The height includes the rounded ends and direction 0 is the x axis: the shape reaches x -2
    // to 2, with the cap centres at x -1 and 1.
    case ColliderShape::Capsule: {
      auto* c = o->AddComponent<CapsuleCollider>();
      c->SetRadius(1);
      c->SetHeight(4);
      c->SetDirection(0);
      break;
    }
    // The corners of a 2 m cube plus its centre. The centre lies inside the hull and must not
    // change its surface.
    case ColliderShape::Convex:
      o->AddComponent<ConvexCollider>()->SetPoints({{-1, -1, -1},
                                                    {1, -1, -1},
                                                    {-1, 1, -1},
                                                    {1, 1, -1},
                                                    {-1, -1, 1},
                                                    {1, -1, 1},
                                                    {-1, 1, 1},
                                                    {1, 1, 1},
                                                    {0, 0, 0}});
      break;
  }
  // This setting is shared by all queries, so each case sets it before casting.
  Physics::SetQueriesHitBackfaces(ic.backfaces);
  RaycastHit hit;
  bool any = Physics::Linecast(ic.start, ic.end, hit, Physics::ALL_LAYERS, QueryTriggers::Ignore);
  EXPECT_EQ(any, ic.hits);
  // A wrong result has already failed above, so the distance is compared only where there is a hit
  // to measure.
  if (any && ic.hits) {
    EXPECT_NEAR(hit.distance, ic.distance, 1e-4f);
  }
}

constexpr auto kBox = ColliderShape::Box;
constexpr auto kSphere = ColliderShape::Sphere;
constexpr auto kCapsule = ColliderShape::Capsule;
constexpr auto kConvex = ColliderShape::Convex;

// With back faces on, a segment that starts inside hits at its very start, distance 0, and not at
// the far wall; it need not even leave the shape. In capsule_cap the line at x 1.6 passes 0.6 from
// the cap's centre at x 1, so it enters sqrt(1 - 0.36) = 0.8 before the middle, at 5 - 0.8 = 4.2.
INSTANTIATE_TEST_SUITE_P(
    Cases, Segments,
    ::testing::Values(InsideCase{"box_inside_off", kBox, false, {0, 0, 0}, {0, 0, 5}, false, 0},
                      InsideCase{"box_inside_on", kBox, true, {0, 0, 0}, {0, 0, 5}, true, 0},
                      InsideCase{"box_wholly_inside_on", kBox, true, {0, 0, -0.5f}, {0, 0, 0.5f}, true, 0},
                      InsideCase{"box_through_off", kBox, false, {0, 0, -5}, {0, 0, 5}, true, 4},
                      InsideCase{"box_beyond", kBox, true, {0, 0, 3}, {0, 0, 5}, false, 0},
                      InsideCase{"box_short_of_it", kBox, true, {0, 0, -5}, {0, 0, -1.5f}, false, 0},
                      InsideCase{"sphere_inside_on", kSphere, true, {0.5f, 0, 0}, {5, 0, 0}, true, 0},
                      InsideCase{"sphere_inside_off", kSphere, false, {0.5f, 0, 0}, {5, 0, 0}, false, 0},
                      InsideCase{"sphere_through", kSphere, false, {-5, 0, 0}, {5, 0, 0}, true, 4},
                      InsideCase{"sphere_grazing_miss", kSphere, false, {-5, 1.01f, 0}, {5, 1.01f, 0}, false, 0},
                      InsideCase{"capsule_along_axis", kCapsule, false, {-5, 0, 0}, {5, 0, 0}, true, 3},
                      InsideCase{"capsule_across", kCapsule, false, {0.5f, 0, -5}, {0.5f, 0, 5}, true, 4},
                      InsideCase{"capsule_cap", kCapsule, false, {1.6f, 0, -5}, {1.6f, 0, 5}, true, 4.2f},
                      InsideCase{"capsule_past_cap", kCapsule, false, {2.1f, 0, -5}, {2.1f, 0, 5}, false, 0},
                      InsideCase{"capsule_inside_on", kCapsule, true, {1.8f, 0, 0}, {1.8f, 0, 5}, true, 0},
                      InsideCase{"capsule_inside_off", kCapsule, false, {1.8f, 0, 0}, {1.8f, 0, 5}, false, 0},
                      InsideCase{"convex_through", kConvex, false, {0, 0, -5}, {0, 0, 5}, true, 4},
                      InsideCase{"convex_corner_miss", kConvex, false, {1.1f, 1.1f, -5}, {1.1f, 1.1f, 5}, false, 0},
                      InsideCase{"convex_inside_on", kConvex, true, {0, 0, 0.5f}, {0, 0, 5}, true, 0},
                      InsideCase{"convex_inside_off", kConvex, false, {0, 0, 0.5f}, {0, 0, 5}, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, CastsSeeTransformMovesAtOnceAndIgnoreBodiesWithoutDetection) {
  SceneObject* block = BoxObject("block", Vector3(0, 0, 5), Vector3(1));
  // Lets the physics world take the block in at z 5, so the next cast would give 4.5 if it used
  // that old pose.
  Step();
  block->SetPosition(Vector3(0, 0, 3));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(0), Vector3(0, 0, 1), hit));
  EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
  // The body is also added without a step, and the very next hit must name it.
  RigidBody* rb = AddBody(block, false);
  ASSERT_TRUE(Physics::Raycast(Vector3(0), Vector3(0, 0, 1), hit));
  EXPECT_EQ(hit.rigidBody, rb);
  // Switching detection off on the body hides its colliders from casts as well as from contacts.
  rb->SetDetectCollisions(false);
  EXPECT_FALSE(Physics::Raycast(Vector3(0), Vector3(0, 0, 1)));
}

// Back-to-back casts skip taking in the scene only while nothing changed between them.
TEST_F(PhysicsTest, BackToBackCastsSeeEveryChangeBetweenThem) {
  SceneObject* holder = Object("holder", Vector3(0));
  SceneObject* block = BoxObject("block", Vector3(0, 0, 5), Vector3(1));
  // The holder stands at the origin and has no collider. It is there so that a move from above can
  // be tried later.
  block->SetParent(holder);
  Step();
  // Bit 0 is the default layer, on which the block starts. Pickup is left out, so moving the block
  // to that layer hides it from these casts.
  const uint32_t mask = Physics::MaskOf("Vehicle") | 1u;
  // A miss gives -1, which no real distance can equal. The lambda runs no step, so each reading
  // depends on the cast noticing the change by itself.
  auto distance = [&]() {
    RaycastHit hit;
    return Physics::Raycast(Vector3(0), Vector3(0, 0, 1), hit, 100.f, mask, QueryTriggers::Ignore) ? hit.distance
                                                                                                   : -1.f;
  };
  EXPECT_NEAR(distance(), 4.5f, 1e-4f);
  // Nothing has changed since the last cast, so this is the case where the scene may be reused,
  // and the answer must be the same.
  EXPECT_NEAR(distance(), 4.5f, 1e-4f);
  block->SetPosition(Vector3(0, 0, 3));
  EXPECT_NEAR(distance(), 2.5f, 1e-4f);
  // The block keeps its place relative to the holder, so it goes from z 3 back to 5.
  holder->SetPosition(Vector3(0, 0, 2));  // an ancestor moves it
  EXPECT_NEAR(distance(), 4.5f, 1e-4f);
  block->SetLayer(Layer("Pickup"));
  EXPECT_FLOAT_EQ(distance(), -1.f);
  block->SetLayer(Layer("Vehicle"));
  EXPECT_NEAR(distance(), 4.5f, 1e-4f);
  block->SetActive(false);
  EXPECT_FLOAT_EQ(distance(), -1.f);
  block->SetActive(true);
  EXPECT_NEAR(distance(), 4.5f, 1e-4f);
  // A new collider also counts as a change. Its face at z 1.5 hides the older block.
  BoxObject("nearer", Vector3(0, 0, 2), Vector3(1));
  EXPECT_NEAR(distance(), 1.5f, 1e-4f);
}

// Only objects that carry colliders are watched; moves that reach one through any chain still count.
TEST_F(PhysicsTest, CastsSeeMovesThroughUnwatchedAncestorsAndReparenting) {
  SceneObject* top = Object("top", Vector3(0));
  SceneObject* middle = Object("middle", Vector3(0), top);
  SceneObject* other = Object("other", Vector3(0, 0, 10));
  SceneObject* block = BoxObject("block", Vector3(0, 0, 5), Vector3(1));
  // The block now has two plain objects above it, and a move of either has to reach it.
  block->SetParent(middle);
  Step();
  // The same reading as in the test above, but with a mask that takes in every layer.
  auto distance = [&]() {
    RaycastHit hit;
    return Physics::Raycast(Vector3(0), Vector3(0, 0, 1), hit, 100.f, ~0u, QueryTriggers::Ignore) ? hit.distance
                                                                                                  : -1.f;
  };
  EXPECT_NEAR(distance(), 4.5f, 1e-4f);
  top->SetPosition(Vector3(0, 0, 1));  // two levels up, neither carries a collider
  EXPECT_NEAR(distance(), 5.5f, 1e-4f);
  // The block's local z is still 5, because the move of its old top object changed only the world
  // pose. Under an object at z 10 that makes 15, with the near face at 14.5.
  block->SetParent(other, false);  // the local pose is kept: 5 m past "other"
  EXPECT_NEAR(distance(), 14.5f, 1e-4f);
  // If the old link were still followed, this move by -1 would show up as 13.5.
  top->SetPosition(Vector3(0));  // no longer above it
  EXPECT_NEAR(distance(), 14.5f, 1e-4f);
  // The new parent must now count in place of the old one: 20 + 5 - 0.5 = 24.5.
  other->SetPosition(Vector3(0, 0, 20));
  EXPECT_NEAR(distance(), 24.5f, 1e-4f);
}

TEST_F(PhysicsTest, DegenerateCastsHitNothing) {
  BoxObject("block", Vector3(0, 0, 5), Vector3(1));
  // A zero vector gives no direction to cast along. A negative length and a segment with equal
  // ends are turned down in the same way, with false and no error.
  EXPECT_FALSE(Physics::Raycast(Vector3(0), Vector3(0), 10.f));
  EXPECT_FALSE(Physics::Raycast(Vector3(0), Vector3(0, 0, 1), -1.f));
  EXPECT_FALSE(Physics::Linecast(Vector3(0), Vector3(0)));
  // Shows that the block really stands in the way, so the misses above come from the bad
  // arguments.
  EXPECT_TRUE(Physics::Raycast(Vector3(0), Vector3(0, 0, 1)));
  // The casts are static calls that go through the current physics world. Once it is destroyed
  // they must answer false and not reach for the one that is gone.
  physics.reset();
  EXPECT_FALSE(Physics::Raycast(Vector3(0), Vector3(0, 0, 1))) << "no physics world, nothing to hit";
}

}  // namespace
}  // namespace Korvane

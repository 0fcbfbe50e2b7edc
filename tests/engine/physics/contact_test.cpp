// Contacts: which pairs report, to whom, with what, and what handlers may do while they are delivered.
#include "PhysicsTestKit.h"

namespace Korvane {
namespace {

using testkit::ContactProbe;
using testkit::PhysicsTest;

// Static means the block has no rigid body at all. The two kinematic kinds have the same setup and
// differ only in whether the test moves the block.
enum class OtherKind { Static, KinematicStill, KinematicMoving, Dynamic };

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct PairCase {
  const char* name;
  OtherKind kind;
  Vector3 expectedForCar;  // other's velocity minus the car's
};

class PairKinds : public PhysicsTest, public ::testing::WithParamInterface<PairCase> {};

// A kinematic car driving +z at 30 m/s runs into a block of each kind.
TEST_P(PairKinds, EveryKindOfPairReportsOnceWithRelativeVelocityOtherMinusThis) {
  const PairCase& pc = GetParam();
  SceneObject* car = BoxObject("car", Vector3(0, 0.5f, 0), Vector3(2, 1, 4), Layer("Player"));
  RigidBody* carBody = AddBody(car, true);
  ContactProbe* carProbe = Probe(car);
  SceneObject* block = BoxObject("block", Vector3(0, 0.5f, 3), Vector3(1), Layer("Obstacle"));
  RigidBody* blockBody = nullptr;
  if (pc.kind != OtherKind::Static) blockBody = AddBody(block, pc.kind != OtherKind::Dynamic);
  ContactProbe* blockProbe = Probe(block);
  // The car's front is at z 2 and the block's face at 2.5, so this step runs with the two apart
  // and the contact can only come from the drive.
  Step();
  for (int i = 0; i < 6; ++i) {
    // A kinematic body's velocity comes from its moves: 0.6 m in a 0.02 s step is 30 m/s.
    carBody->MovePosition(carBody->Position() + Vector3(0, 0, 0.6f));
    // This is 10 m/s, so the block's velocity minus the car's is 10 - 30 = -20. The gap closes by
    // 0.4 m a step and the two meet on the second move, not the first.
    if (pc.kind == OtherKind::KinematicMoving) blockBody->MovePosition(blockBody->Position() + Vector3(0, 0, 0.2f));
    Step();
  }
  // The overlap lasts for several steps, yet each side hears of it once, when it begins.
  ASSERT_EQ(carProbe->contacts.size(), 1u);
  ASSERT_EQ(blockProbe->contacts.size(), 1u);
  const auto& seenByCar = carProbe->contacts[0];
  const auto& seenByBlock = blockProbe->contacts[0];
  // Each receiver gets the contact from its own side: thisCollider is its own, other is the
  // opposite one, and the collider named in the contact points is swapped to match.
  EXPECT_EQ(seenByCar.thisCollider, car->GetComponent<BoxCollider>());
  EXPECT_EQ(seenByCar.other, block->GetComponent<BoxCollider>());
  EXPECT_EQ(seenByBlock.thisCollider, block->GetComponent<BoxCollider>());
  EXPECT_GT(seenByCar.pointCount, 0);
  EXPECT_EQ(seenByCar.pointThisCollider, seenByCar.thisCollider);
  EXPECT_EQ(seenByBlock.pointThisCollider, seenByBlock.thisCollider);
  EXPECT_NEAR(seenByCar.relativeVelocity.z, pc.expectedForCar.z, 0.05f);
  EXPECT_NEAR(seenByCar.relativeVelocity.x, 0.f, 0.05f);
  // The same velocity with its sign turned, since this and other have changed places.
  EXPECT_NEAR(seenByBlock.relativeVelocity.z, -pc.expectedForCar.z, 0.05f);
  // The negated, normalised relative velocity points along the car's travel.
  EXPECT_GT(Math::Normalized(-seenByCar.relativeVelocity).z, 0.99f);
}

// The dynamic block expects the same -30 as the ones that cannot be pushed. The reported velocity
// is the one from before the impact; taken after the push, it would be much smaller.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PairKinds,
    ::testing::Values(PairCase{"static", OtherKind::Static, Vector3(0, 0, -30)},
                      PairCase{"kinematic_still", OtherKind::KinematicStill, Vector3(0, 0, -30)},
                      PairCase{"kinematic_moving", OtherKind::KinematicMoving, Vector3(0, 0, -20)},
                      PairCase{"dynamic", OtherKind::Dynamic, Vector3(0, 0, -30)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, FallingBoxTouchesTheFloorOnceAndRests) {
  SceneObject* floor = BoxObject("floor", Vector3(0, -0.5f, 0), Vector3(20, 1, 20), Layer("Floor"));
  // The floor has no body, and its own object still hears of the contact.
  ContactProbe* floorProbe = Probe(floor);
  SceneObject* box = BoxObject("box", Vector3(0, 2, 0), Vector3(1));
  AddBody(box, false, true);
  std::vector<Vector3> normals;
  ContactProbe* boxProbe = Probe(box);
  // The handler works beside the probe's recording and does not replace it, so the contact count
  // below still holds.
  boxProbe->onContact = [&](const Contact& c) { normals.push_back(c.GetContact(0).normal); };
  // The fall takes about 0.55 s of these 3 s. The rest is spent lying on the floor, which must not
  // give further contacts.
  Step(150);
  EXPECT_EQ(floorProbe->contacts.size(), 1u);
  ASSERT_EQ(boxProbe->contacts.size(), 1u);
  // A drop of 1.5 m ends at about 5.4 m/s, so the limit of 3 leaves room for the step at which the
  // contact is found. The floor sees the box's downward speed and the box sees the floor coming
  // up.
  EXPECT_LT(floorProbe->contacts[0].relativeVelocity.y, -3.f) << "the box came down onto the floor";
  EXPECT_GT(boxProbe->contacts[0].relativeVelocity.y, 3.f);
  EXPECT_GT(normals[0].y, 0.99f) << "normals point out of the other collider";
  EXPECT_NEAR(box->Position().y, 0.5f, 0.03f);
}

// A kinematic car sunk into a quiet floor makes no contact with it (and with nothing else the floor
// holds back); the same car on a floor of another layer does; turned dynamic, it lands on the quiet one.
TEST_F(PhysicsTest, AQuietFloorMeetsKinematicBodiesOnlyOnceTheyTurnDynamic) {
  // Quietness belongs to the layer, so it covers the floor and leaves the road, which is on
  // Obstacle, as it was.
  Physics::SetQuietForKinematics(Layer("Floor"));
  SceneObject* floor = BoxObject("floor", Vector3(0, -0.5f, 0), Vector3(20, 1, 20), Layer("Floor"));
  ContactProbe* floorProbe = Probe(floor);
  SceneObject* road = BoxObject("road", Vector3(30, -0.5f, 0), Vector3(20, 1, 20), Layer("Obstacle"));
  ContactProbe* roadProbe = Probe(road);
  // With a half height of 0.5, a centre at 0.45 sinks the car 5 cm into the floor. The other car
  // is sunk by the same amount into the road, so the layer is the only difference.
  SceneObject* car = BoxObject("car", Vector3(0, 0.45f, 0), Vector3(2, 1, 4), Layer("Vehicle"));
  RigidBody* carBody = AddBody(car, true);
  ContactProbe* carProbe = Probe(car);
  SceneObject* other = BoxObject("other", Vector3(30, 0.45f, 0), Vector3(2, 1, 4), Layer("Vehicle"));
  AddBody(other, true);
  Step(5);
  EXPECT_EQ(floorProbe->contacts.size(), 0u);
  EXPECT_EQ(carProbe->contacts.size(), 0u);
  EXPECT_EQ(roadProbe->contacts.size(), 1u) << "a floor on a layer not made quiet still reports";
  // The car has overlapped the floor all along, so turning dynamic must itself start the contact.
  // No move brings it about.
  carBody->SetKinematic(false);
  carBody->SetUseGravity(true);
  Step(100);
  ASSERT_EQ(carProbe->contacts.size(), 1u);
  EXPECT_EQ(carProbe->contacts[0].other, floor->GetComponent<BoxCollider>());
  EXPECT_EQ(floorProbe->contacts.size(), 1u);
  EXPECT_NEAR(car->Position().y, 0.5f, 0.03f) << "the wreck rests on the floor, pushed out of it";
  carBody->SetKinematic(true);
  car->SetPosition(Vector3(0, 0.3f, 0));
  // These steps run while the car is kinematic, so the pair from its dynamic spell has to end
  // here. If it were kept, the next switch would count as the same touch going on and the count
  // would stay at one.
  Step(3);
  carBody->SetKinematic(false);
  Step(2);
  EXPECT_EQ(carProbe->contacts.size(), 2u) << "points kept from the dynamic spell are dropped while kinematic";
}

// A driven car's parts meet and leave the floor's tiles as its pose says, whether the floor is quiet
// or not: the pairs kept for its parts are the same step by step while it drives, rises and lands.
TEST_F(PhysicsTest, ADrivenCarKeepsTheSamePartPairsOnAQuietFloorAsOnAnyOther) {
  // Each run builds its own world, so the pairs and poses of the first cannot leak into the
  // second.
  auto drive = [&](bool quiet) {
    // The physics world is built on a reference to the world, so it has to go before that world is
    // replaced.
    physics.reset();
    world = std::make_unique<World>();
    physics = std::make_unique<PhysicsWorld>(*world);
    // Set in both runs, so neither depends on what was left by the one before.
    Physics::SetQuietForKinematics(Layer("Floor"), quiet);
    // Five tiles, each 4 m long, cover z -2 to 18 without a gap. The car's front edge ends at
    // about 17.9, still over the last one.
    for (int k = 0; k < 5; ++k) BoxObject("tile", Vector3(0, -0.5f, 4.f * k), Vector3(10, 1, 4), Layer("Floor"));
    SceneObject* car = Object("car", Vector3(0, 0.5f, -1));
    car->SetLayer(Layer("Vehicle"));
    AddBox(Object("front", Vector3(0, 0.2f, 0), car), Vector3(2, 0.4f, 1));
    AddBox(Object("back", Vector3(0, 0.2f, -2), car), Vector3(2, 0.4f, 1));
    AddBox(Object("roof", Vector3(0, 1.1f, -1), car), Vector3(1.5f, 0.4f, 1.5f));
    RigidBody* body = AddBody(car, true);
    std::vector<int> manifolds;
    for (int i = 0; i < 48; ++i) {
      // Level for i below 20, then up by 0.12 a step to 0.72 at i = 25, then down by 0.1 a step.
      // At i = 32 it is 0.02, and from i = 33 the max holds it at 0.
      float rise = i < 20 ? 0.f : i < 26 ? 0.12f * static_cast<float>(i - 19) : std::max(0.f, 0.72f - 0.1f * static_cast<float>(i - 25));
      body->MovePosition(Vector3(0, 0.5f + rise, -1 + 0.37f * static_cast<float>(i)));
      // The 4 degree pitch lasts from i = 20 to 29, so the front and back parts leave the tiles
      // and come back to them on different steps.
      body->MoveRotation(Math::Euler(i >= 20 && i < 30 ? 4.f : 0.f, 0, 0));
      Step();
      // One count is kept for each step, so a pair made or dropped a single step early or late
      // makes the two lists differ.
      manifolds.push_back(physics->GetStats().manifolds);
    }
    return manifolds;
  };
  const std::vector<int> plain = drive(false);
  const std::vector<int> quiet = drive(true);
  EXPECT_EQ(quiet, plain);
  // Guards against an empty match: two runs with a constant count, even zero, would also compare
  // equal.
  EXPECT_NE(*std::min_element(plain.begin(), plain.end()), *std::max_element(plain.begin(), plain.end()))
      << "the drive makes and drops part pairs";
}

TEST_F(PhysicsTest, ContactsReachTheBodysObjectAndTheColliderOwnObject) {
  SceneObject* car = Object("car", Vector3(0, 0.5f, 0));
  // The car has no collider of its own, so its probe can hear of contacts only through the body.
  RigidBody* body = AddBody(car, true);
  ContactProbe* carProbe = Probe(car);
  SceneObject* area = Object("front", Vector3(0, 0.5f, 1.5f), car);
  BoxCollider* areaBox = AddBox(area, Vector3(2, 1, 1));
  ContactProbe* areaProbe = Probe(area);
  SceneObject* wheel = Object("wheel", Vector3(0, 0.5f, -1.5f), car);
  wheel->SetTag("WheelCollider");
  AddBox(wheel, Vector3(2, 1, 1));
  ContactProbe* wheelProbe = Probe(wheel);
  SceneObject* wall = BoxObject("wall", Vector3(0, 0.5f, 3), Vector3(4, 1, 1));
  Step();
  EXPECT_EQ(areaBox->AttachedRigidBody(), body);
  for (int i = 0; i < 3; ++i) {
    // The front part's face goes from z 2 to 3.2 and passes the wall's face at 2.5 on the second
    // move. The wheel's front edge gets no further than z 0.2.
    body->MovePosition(body->Position() + Vector3(0, 0, 0.4f));
    Step();
  }
  ASSERT_EQ(carProbe->contacts.size(), 1u);
  // The body's object is told which child was struck, not just that the car was.
  EXPECT_EQ(carProbe->contacts[0].thisCollider, areaBox);
  EXPECT_EQ(carProbe->contacts[0].pointThisCollider, areaBox);
  ASSERT_EQ(areaProbe->contacts.size(), 1u);
  EXPECT_EQ(areaProbe->contacts[0].other, wall->GetComponent<BoxCollider>());
  // A contact does not go to the other colliders' objects under the same body.
  EXPECT_TRUE(wheelProbe->contacts.empty());
}

TEST_F(PhysicsTest, TwoCollidersOfOneBodyStruckInOneStepGiveTwoEnters) {
  SceneObject* car = Object("car", Vector3(0, 0.5f, 0));
  RigidBody* body = AddBody(car, true);
  ContactProbe* probe = Probe(car);
  BoxCollider* left = AddBox(Object("left", Vector3(-0.6f, 0.5f, 0), car), Vector3(1, 1, 4));
  BoxCollider* right = AddBox(Object("right", Vector3(0.6f, 0.5f, 0), car), Vector3(1, 1, 4));
  BoxObject("wall", Vector3(0, 0.5f, 2.6f), Vector3(4, 1, 1));
  Step();
  body->MovePosition(body->Position() + Vector3(0, 0, 0.2f));
  Step();
  // Each collider makes its own pair with the wall, so two children give two contacts even though
  // the body and the wall are the same. Their order is left open: the checks ask only that they
  // differ and are both the car's.
  ASSERT_EQ(probe->contacts.size(), 2u);
  EXPECT_NE(probe->contacts[0].thisCollider, probe->contacts[1].thisCollider);
  for (const auto& c : probe->contacts) EXPECT_TRUE(c.thisCollider == left || c.thisCollider == right);
}

TEST_F(PhysicsTest, StaticCollidersNeverReportToEachOther) {
  // The cubes overlap by 1.5 m from the start, so only their lack of bodies keeps them silent.
  ContactProbe* a = Probe(BoxObject("a", Vector3(0), Vector3(2)));
  ContactProbe* b = Probe(BoxObject("b", Vector3(0.5f, 0, 0), Vector3(2)));
  Step(5);
  EXPECT_TRUE(a->contacts.empty());
  EXPECT_TRUE(b->contacts.empty());
}

// Two kinematic boxes half a metre apart, the car on Player and the block on Obstacle. The step at
// the end of SetUp runs before they touch, so each test starts without contacts.
class Filtering : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    car = BoxObject("car", Vector3(0, 0.5f, 0), Vector3(2, 1, 4), Layer("Player"));
    carBody = AddBody(car, true);
    carProbe = Probe(car);
    block = BoxObject("block", Vector3(0, 0.5f, 3), Vector3(1), Layer("Obstacle"));
    blockBody = AddBody(block, true);
    blockProbe = Probe(block);
    Step();
  }
  // With perStep at 0 the car stays where it is and only steps pass, which shows a change of
  // filter acting on an overlap that is already there.
  void Drive(int steps, float perStep = 0.6f) {
    for (int i = 0; i < steps; ++i) {
      carBody->MovePosition(carBody->Position() + Vector3(0, 0, perStep));
      Step();
    }
  }
  SceneObject* car = nullptr;
  RigidBody* carBody = nullptr;
  ContactProbe* carProbe = nullptr;
  SceneObject* block = nullptr;
  RigidBody* blockBody = nullptr;
  ContactProbe* blockProbe = nullptr;
};

TEST_F(Filtering, LayerMatrixAndPairIgnoresKeepPairsApart) {
  Physics::IgnoreLayerCollision(Layer("Player"), Layer("Obstacle"));
  // After 1.8 m the car's front is at z 3.8, past the block's far face at 3.5, so it overlaps the
  // block from here on.
  Drive(3);
  EXPECT_TRUE(carProbe->contacts.empty());
  Physics::IgnoreLayerCollision(Layer("Player"), Layer("Obstacle"), false);
  auto* carBox = car->GetComponent<BoxCollider>();
  auto* blockBox = block->GetComponent<BoxCollider>();
  Physics::IgnoreCollision(*carBox, *blockBox);
  // Asked with the two colliders swapped: the ignore belongs to the pair, not to an order.
  EXPECT_TRUE(Physics::GetIgnoreCollision(*blockBox, *carBox));
  // The layers may collide again, so only the pair ignore holds them apart now.
  Drive(1, 0.f);
  EXPECT_TRUE(carProbe->contacts.empty());
  Physics::IgnoreCollision(*carBox, *blockBox, false);
  Drive(1, 0.f);
  EXPECT_EQ(carProbe->contacts.size(), 1u) << "still overlapping once the ignore is lifted: it is a new contact";
}

TEST_F(Filtering, BodiesWithDetectionOffMeetNothing) {
  blockBody->SetDetectCollisions(false);
  Drive(3);
  EXPECT_TRUE(carProbe->contacts.empty());
  EXPECT_TRUE(blockProbe->contacts.empty());
  blockBody->SetDetectCollisions(true);
  // The car does not move. Turning detection back on makes the lasting overlap a new contact for
  // both sides.
  Drive(1, 0.f);
  EXPECT_EQ(carProbe->contacts.size(), 1u);
  EXPECT_EQ(blockProbe->contacts.size(), 1u);
}

TEST_F(Filtering, LayerChangesInsideAHandlerApplyFromTheNextStep) {
  Physics::IgnoreLayerCollision(Layer("Player"), Layer("ObstacleGhost"));
  // The layer changes while the step's contacts are still being handed out, before or after the
  // block has had its turn. The block has to hear of it either way.
  carProbe->onContact = [&](const Contact& c) { c.OtherObject().SetLayer(Layer("ObstacleGhost")); };
  Drive(4);
  EXPECT_EQ(carProbe->contacts.size(), 1u);
  EXPECT_EQ(blockProbe->contacts.size(), 1u) << "the other side still hears of the contact it was in";
  EXPECT_EQ(block->Layer(), Layer("ObstacleGhost"));
  // Without this the next contact would put the block on the ghost layer again.
  carProbe->onContact = nullptr;
  block->SetLayer(Layer("Obstacle"));
  Drive(1, 0.f);
  EXPECT_EQ(carProbe->contacts.size(), 2u) << "back on its layer while overlapping: touching again";
  EXPECT_EQ(blockProbe->contacts.size(), 2u);
}

TEST_F(Filtering, AHandlerMayTurnTheOtherBodyDynamicAndFlingIt) {
  blockProbe->onContact = [&](const Contact&) {
    // The velocity is given while the block is still kinematic. The distance checked below is
    // reached only if it outlives the switch to dynamic.
    blockBody->SetVelocity(Vector3(0, 10, 20));
    blockBody->SetKinematic(false);
    blockBody->SetUseGravity(true);
    // The car still overlaps the block here. The ignore keeps it from pushing the block and
    // spoiling the flight.
    Physics::IgnoreCollision(*car->GetComponent<BoxCollider>(), *block->GetComponent<BoxCollider>());
  };
  Drive(2);
  ASSERT_EQ(blockProbe->contacts.size(), 1u);
  Vector3 at = block->Position();
  Step(5);
  // Five steps are 0.1 s, so 2 m along z. In the same time the block rises about 0.95 m, gravity
  // included.
  EXPECT_NEAR(block->Position().z - at.z, 20.f * 0.1f, 0.05f);
  EXPECT_GT(block->Position().y, at.y + 0.5f);
}

TEST_F(Filtering, DestroyingAndTeleportingInsideHandlersIsSafe) {
  // It stands beside the block with its face also at z 2.5, and the car is wide enough to reach
  // both. They are struck in the same step, so one delivery changes the scene while the other is
  // still to come. It has no body.
  SceneObject* second = BoxObject("second", Vector3(0.9f, 0.5f, 3), Vector3(0.6f, 1, 1), Layer("Obstacle"));
  ContactProbe* secondProbe = Probe(second);
  int deliveries = 0;
  carProbe->onContact = [&](const Contact& c) {
    ++deliveries;
    if (&c.OtherObject() == block) world->Destroy(block);
    else c.OtherObject().SetPosition(Vector3(0, 0, -50));
  };
  for (int i = 0; i < 4; ++i) {
    carBody->MovePosition(carBody->Position() + Vector3(0, 0, 0.6f));
    // The checks below count what is left after Destroy, so whole frames are run here.
    world->Frame(testkit::STEP);
  }
  // One delivery for each obstacle, with no repeat over the later frames.
  EXPECT_EQ(deliveries, 2);
  EXPECT_EQ(secondProbe->contacts.size(), 1u);
  EXPECT_EQ(world->FindObjectOfType<RigidBody>(), carBody) << "the destroyed block's body is gone";
  // The car's body alone: the block's went with its object.
  EXPECT_EQ(physics->GetStats().bodies, 1);
  // The mask leaves out the car, which is on Player and may lie in the ray's path.
  EXPECT_FALSE(Physics::Raycast(Vector3(0.9f, 0.5f, 10), Vector3(0, 0, -1), 10.f, Physics::MaskOf("Obstacle")))
      << "the teleported block left the road";
}

}  // namespace
}  // namespace Korvane

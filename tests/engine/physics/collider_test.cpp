// Colliders: which body owns them, their own flags, layers and surfaces, and run-time shape changes.
#include "PhysicsTestKit.h"

namespace Korvane {
namespace {

using testkit::ContactProbe;
using testkit::PhysicsTest;

// AttachedRigidBody is read after SyncTransforms each time, because that call is where a change in
// the bodies above a collider is taken in. Object takes world positions even when given a parent,
// so the coordinates here are not offsets.
TEST_F(PhysicsTest, ACollidersBodyIsTheNearestOneAbove) {
  SceneObject* truck = Object("truck", Vector3(0));
  RigidBody* truckBody = AddBody(truck, true);
  BoxCollider* cab = AddBox(Object("cab", Vector3(0, 1, 2), truck));
  SceneObject* trailer = Object("trailer", Vector3(0, 0, -4), truck);
  RigidBody* trailerBody = AddBody(trailer, true);
  // The load hangs under a plain frame object with no body, so the search has to walk past one
  // empty level before it finds the trailer.
  BoxCollider* load = AddBox(Object("load", Vector3(0, 1, -4), Object("frame", Vector3(0, 0, -4), trailer)));
  BoxCollider* scenery = AddBox(Object("sign", Vector3(10, 0, 0)));
  physics->SyncTransforms();
  EXPECT_EQ(cab->AttachedRigidBody(), truckBody);
  EXPECT_EQ(load->AttachedRigidBody(), trailerBody);
  EXPECT_EQ(scenery->AttachedRigidBody(), nullptr);
  // A disabled body counts as absent: the search goes on upwards instead of leaving the load
  // without an owner.
  trailerBody->SetEnabled(false);
  physics->SyncTransforms();
  EXPECT_EQ(load->AttachedRigidBody(), truckBody) << "the next body up takes it";
  truckBody->SetEnabled(false);
  physics->SyncTransforms();
  EXPECT_EQ(cab->AttachedRigidBody(), nullptr) << "with no body left it is static";
  truckBody->SetEnabled(true);
  trailerBody->SetEnabled(true);
  physics->SyncTransforms();
  EXPECT_EQ(cab->AttachedRigidBody(), truckBody);
  EXPECT_EQ(load->AttachedRigidBody(), trailerBody);
  // The trailer's body moves its collider.
  trailerBody->SetPosition(Vector3(0, 0, -40));
  RaycastHit hit;
  // The move from z -4 to z -40 takes the load along. The ray covers z -30 to -50, so it would
  // miss the load at its old place. No SyncTransforms comes before it: the cast itself has to take
  // the move in.
  ASSERT_TRUE(Physics::Raycast(Vector3(0, 1, -30), Vector3(0, 0, -1), hit, 20.f));
  EXPECT_EQ(hit.collider, load);
}

TEST_F(PhysicsTest, DisabledCollidersTakeNoPart) {
  SceneObject* car = BoxObject("car", Vector3(0, 0.5f, 0), Vector3(2, 1, 4));
  RigidBody* body = AddBody(car, true);
  ContactProbe* probe = Probe(car);
  SceneObject* block = BoxObject("block", Vector3(0, 0.5f, 3), Vector3(1));
  auto* blockBox = block->GetComponent<BoxCollider>();
  blockBox->SetEnabled(false);
  // The ray runs from z 10 to z 3 and would meet the block's face at 3.5. The car's front at z 2
  // is out of reach, so only the block could turn this true.
  EXPECT_FALSE(Physics::Raycast(Vector3(0, 0.5f, 10), Vector3(0, 0, -1), 7.f));
  // The car's front goes to z 3, half a metre into the block.
  body->MovePosition(Vector3(0, 0.5f, 1));
  Step();
  EXPECT_TRUE(probe->contacts.empty());
  // Nothing moves after this. Enabling a collider that already overlaps is enough to start a
  // contact on the next step.
  blockBox->SetEnabled(true);
  Step();
  EXPECT_EQ(probe->contacts.size(), 1u);
  EXPECT_TRUE(Physics::Raycast(Vector3(0, 0.5f, 10), Vector3(0, 0, -1), 7.f));
}

TEST_F(PhysicsTest, BoxCentreAndSizeChangeAtRunTime) {
  SceneObject* floorObj = Object("floor", Vector3(0));
  floorObj->SetLayer(Layer("Floor"));
  BoxCollider* floor = AddBox(floorObj, Vector3(1));
  SceneObject* box = BoxObject("box", Vector3(0, 1, 30), Vector3(1));
  AddBody(box, false, true);
  // One step with the 1 m floor lets the later changes act on a collider the physics world already
  // holds.
  Step();
  // A floor 22.5 wide, 1 thick with its top at 0, as long as the road, moved to the road's centre.
  floorObj->SetPosition(Vector3(0, -0.5f, 25));
  // Centred on z 25, the floor now spans z -5 to 55 and x -11.25 to 11.25. The ray at x 10, z 50
  // lands only if the new size is used.
  floor->SetSize(Vector3(22.5f, 1, 60));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(10, 5, 50), Vector3(0, -1, 0), hit, 10.f, Physics::MaskOf("Floor")));
  EXPECT_NEAR(hit.point.y, 0.f, 1e-4f);
  Step(100);
  EXPECT_NEAR(box->Position().y, 0.5f, 0.03f) << "the box lands on the resized floor";
  // The centre is local, so the floor now spans z -45 to 15 and leaves both the ray at z 50 and
  // the box at z 30 without support.
  floor->SetCenter(Vector3(0, 0, -40));  // the floor slides away from under the box
  EXPECT_FALSE(Physics::Raycast(Vector3(10, 5, 50), Vector3(0, -1, 0), 10.f, Physics::MaskOf("Floor")));
  // The box had come to rest, so it must start moving again by itself. In 0.6 s it falls about 1.8
  // m.
  Step(30);
  EXPECT_LT(box->Position().y, 0.f);
}

TEST_F(PhysicsTest, LayerAndTagComeFromEachCollidersOwnObject) {
  Physics::IgnoreLayerCollision(Layer("ObstacleGhost"), Layer("Obstacle"));
  SceneObject* car = Object("car", Vector3(0, 0.5f, 0));
  car->SetLayer(Layer("Vehicle"));
  RigidBody* body = AddBody(car, true);
  ContactProbe* probe = Probe(car);
  SceneObject* left = Object("left", Vector3(-0.6f, 0.5f, 0), car);
  left->SetLayer(Layer("ObstacleGhost"));
  BoxCollider* leftBox = AddBox(left, Vector3(1, 1, 4));
  SceneObject* right = Object("right", Vector3(0.6f, 0.5f, 0), car);
  right->SetLayer(Layer("Vehicle"));
  right->SetTag("WheelCollider");
  BoxCollider* rightBox = AddBox(right, Vector3(1, 1, 4));
  BoxObject("wall", Vector3(0, 0.5f, 2.6f), Vector3(4, 1, 1), Layer("Obstacle"));
  Step();
  // The fronts go from z 2 to 2.2, past the wall's face at 2.1. Both colliders reach it, so only
  // the layers tell them apart.
  body->MovePosition(body->Position() + Vector3(0, 0, 0.2f));
  Step();
  ASSERT_EQ(probe->contacts.size(), 1u) << "the ghosted collider passes through";
  EXPECT_EQ(probe->contacts[0].thisCollider, rightBox);
  RaycastHit hit;
  // Each mask is matched against the child's own layer. The left box is found as ObstacleGhost
  // although the car above it is on Vehicle.
  ASSERT_TRUE(Physics::Raycast(Vector3(-0.6f, 0.5f, -10), Vector3(0, 0, 1), hit, 20.f,
                               Physics::MaskOf("ObstacleGhost")));
  EXPECT_EQ(hit.collider, leftBox);
  ASSERT_TRUE(Physics::Raycast(Vector3(0.6f, 0.5f, -10), Vector3(0, 0, 1), hit, 20.f, Physics::MaskOf("Vehicle")));
  EXPECT_TRUE(hit.Object()->CompareTag("WheelCollider"));
  // Ghosting the whole car at run time takes the right collider out too.
  right->SetLayer(Layer("ObstacleGhost"));
  // Backing off ends the first contact. Without that, the unchanged count below would prove
  // nothing, since a lasting overlap is not reported twice.
  body->MovePosition(Vector3(0, 0.5f, -10));
  Step();
  body->MovePosition(Vector3(0, 0.5f, 0.2f));
  Step();
  EXPECT_EQ(probe->contacts.size(), 1u);
}

class Surfaces : public PhysicsTest {
 protected:
  // Launches a 1 m box from z 0 at 5 m/s and returns the z where it stops, which is therefore the
  // distance slid. It needs a floor with its top at y 0.
  float SlideDistance(const PhysicsMaterial* material) {
    SceneObject* box = BoxObject("box", Vector3(0, 0.5f, 0), Vector3(1));
    box->GetComponent<BoxCollider>()->SetMaterial(material);
    RigidBody* rb = AddBody(box, false, true);
    Step(20);
    rb->SetVelocity(Vector3(0, 0, 5));
    // Three seconds is enough for the slowest case: at 0.325 g the box stops after about 1.6 s.
    Step(150);
    float z = box->Position().z;
    world->Destroy(box);
    // The frame lets the removal take effect, so the next call does not put its box where the last
    // one still stands.
    world->Frame(testkit::STEP);
    return z;
  }
};

TEST_F(Surfaces, MaterialSwapChangesHowFarABoxSlides) {
  BoxObject("floor", Vector3(0, -0.5f, 0), Vector3(40, 1, 40));
  PhysicsMaterial rubber{1.f, 0.f};
  PhysicsMaterial metal{0.05f, 0.f};
  float onRubber = SlideDistance(&rubber);
  float onMetal = SlideDistance(&metal);
  // Average friction against the floor's 0.6: 0.8 g and 0.325 g of deceleration from 5 m/s.
  EXPECT_NEAR(onRubber, 25.f / (2 * 0.8f * 9.81f), 0.3f);
  // About 3.92 m, against 1.59 m on rubber.
  EXPECT_NEAR(onMetal, 25.f / (2 * 0.325f * 9.81f), 0.5f);
}

TEST_F(PhysicsTest, ConvexHullsAndScaledShapesRestOnTheirSurface) {
  BoxObject("floor", Vector3(0, -0.5f, 0), Vector3(40, 1, 40));
  SceneObject* hull = Object("hull", Vector3(0, 3, 0));
  hull->AddComponent<ConvexCollider>()->SetPoints(
      {{-1, 0, -1}, {1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {0, 1, 0}});  // a pyramid standing on its base
  AddBody(hull, false, true);
  SceneObject* scaled = Object("scaled", Vector3(5, 3, 0));
  scaled->SetLocalScale(Vector3(2, 0.5f, 2));
  AddBox(scaled, Vector3(1));
  AddBody(scaled, false, true);
  Step(150);
  // The pyramid's base is at local y 0, so at rest its origin lies on the floor. The scaled box is
  // 0.5 high, which puts its centre at 0.25.
  EXPECT_NEAR(hull->Position().y, 0.f, 0.03f);
  EXPECT_NEAR(scaled->Position().y, 0.25f, 0.03f);
  EXPECT_LT(Math::Angle(hull->Rotation(), Math::Identity()), 1.f);
}

}  // namespace
}  // namespace Korvane

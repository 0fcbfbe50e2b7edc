// Triggers: who gets entries, for which pairs, and again after pooled objects come back.
#include "PhysicsTestKit.h"

namespace Korvane {
namespace {

using testkit::ContactProbe;
using testkit::PhysicsTest;

class Triggers : public PhysicsTest {
 protected:
  // The pickup gets no body of its own, so in these tests an entry needs a body on the other side.
  SceneObject* Pickup(const Vector3& at) {
    SceneObject* p = BoxObject("pickup", at, Vector3(1), Layer("Pickup"));
    p->GetComponent<BoxCollider>()->SetIsTrigger(true);
    return p;
  }
  // Returns the body and hands the object back through the reference, since callers need both.
  RigidBody* Car(SceneObject*& car, const char* layer, const Vector3& at = Vector3(0, 0.5f, 0)) {
    car = BoxObject("car", at, Vector3(2, 1, 4), Layer(layer));
    return AddBody(car, true);
  }
  // Each target is taken from the body's current position, so a perStep of 0 still runs the steps
  // while holding the body in place.
  void Drive(RigidBody* body, int steps, float perStep = 0.6f) {
    for (int i = 0; i < steps; ++i) {
      body->MovePosition(body->Position() + Vector3(0, 0, perStep));
      Step();
    }
  }
};

TEST_F(Triggers, BodylessPickupIsEnteredByTheKinematicPlayerOnly) {
  Physics::IgnoreLayerCollision(Layer("Pickup"), Layer("Vehicle"));
  SceneObject* pickup = Pickup(Vector3(0, 0.5f, 5));
  ContactProbe* pickupProbe = Probe(pickup);
  SceneObject* player;
  RigidBody* playerBody = Car(player, "Player");
  ContactProbe* playerProbe = Probe(player);
  SceneObject* traffic;
  RigidBody* trafficBody = Car(traffic, "Vehicle", Vector3(0, 0.5f, -20));
  // Fifteen steps of 0.6 take the player from z 0 to 9. Its nose, 2 ahead, passes the pickup's
  // near face at 4.5 on the fifth step, and its tail is clear of the far face at 5.5 by the
  // thirteenth, so it goes right through.
  Drive(playerBody, 15);
  playerBody->SetPosition(Vector3(20, 0.5f, 0));  // out of the traffic's way
  // Sixty steps of 0.6 cover 36, from z -20 to 16, so the traffic car also passes the whole
  // pickup. The single recorded entry therefore has to be the player's, and the ignored layer pair
  // is what keeps the traffic out.
  for (int i = 0; i < 60; ++i) {
    trafficBody->MovePosition(trafficBody->Position() + Vector3(0, 0, 0.6f));
    Step();
  }
  ASSERT_EQ(pickupProbe->triggers.size(), 1u);
  EXPECT_EQ(pickupProbe->triggers[0], player->GetComponent<BoxCollider>());
  // The flag tells whether the other collider is itself a trigger: false here for the car's solid
  // box, true below for the pickup.
  EXPECT_FALSE(pickupProbe->triggerFlags[0]);
  ASSERT_EQ(playerProbe->triggers.size(), 1u);
  EXPECT_EQ(playerProbe->triggers[0], pickup->GetComponent<BoxCollider>());
  EXPECT_TRUE(playerProbe->triggerFlags[0]) << "the entering side can tell it met a trigger";
  EXPECT_TRUE(pickupProbe->contacts.empty());
  EXPECT_TRUE(playerProbe->contacts.empty());
  EXPECT_GT(traffic->Position().z, 10.f) << "the traffic car drove through the pickup";
}

TEST_F(Triggers, ATriggerOnACodeMovedBodyMeetsStaticsAndOtherTriggers) {
  SceneObject* rocket = Object("rocket", Vector3(0, 1, 0));
  auto* sphere = rocket->AddComponent<SphereCollider>();
  sphere->SetRadius(0.3f);
  sphere->SetIsTrigger(true);
  RigidBody* body = AddBody(rocket, true);
  ContactProbe* rocketProbe = Probe(rocket);
  SceneObject* pickup = Pickup(Vector3(0, 1, 3));
  SceneObject* wall = BoxObject("wall", Vector3(0, 1, 8), Vector3(4, 2, 1));
  ContactProbe* wallProbe = Probe(wall);
  Step();
  // The rocket moves 1 per step with radius 0.3, so it overlaps the pickup only at z 3 and the
  // wall only at z 8. Each meeting lasts a single step and must still be reported, in that order.
  for (int i = 0; i < 10; ++i) {
    body->MovePosition(body->Position() + Vector3(0, 0, 1.f));
    Step();
  }
  ASSERT_EQ(rocketProbe->triggers.size(), 2u);
  EXPECT_EQ(rocketProbe->triggers[0], pickup->GetComponent<BoxCollider>());
  EXPECT_TRUE(rocketProbe->triggerFlags[0]);
  EXPECT_EQ(rocketProbe->triggers[1], wall->GetComponent<BoxCollider>());
  EXPECT_FALSE(rocketProbe->triggerFlags[1]);
  ASSERT_EQ(wallProbe->triggers.size(), 1u);
  EXPECT_EQ(wallProbe->triggers[0], sphere);
  EXPECT_TRUE(wallProbe->contacts.empty()) << "a trigger never makes a contact";
}

TEST_F(Triggers, StaticTriggersIgnoreStaticColliders) {
  ContactProbe* probe = Probe(Pickup(Vector3(0)));
  // The two unit boxes are only 0.2 apart, so they overlap from the start, but neither has a body.
  BoxObject("scenery", Vector3(0.2f, 0, 0), Vector3(1));
  Step(5);
  EXPECT_TRUE(probe->triggers.empty());
}

TEST_F(Triggers, FiresAgainAfterThePickupIsParkedAndRespawned) {
  SceneObject* player;
  RigidBody* playerBody = Car(player, "Player");
  SceneObject* pickup = Pickup(Vector3(0, 0.5f, 1));
  ContactProbe* probe = Probe(pickup);
  // Moves the pickup from inside its own trigger callback, so the world has to cope with a
  // collider leaving while entries are being delivered.
  probe->onTrigger = [&](Collider&) { pickup->SetPosition(Vector3(0, 0, -50)); };  // collected: parked
  Step();
  ASSERT_EQ(probe->triggers.size(), 1u);
  Step(2);
  EXPECT_EQ(probe->triggers.size(), 1u);
  // Cleared first, or the next entry would park the pickup again.
  probe->onTrigger = nullptr;
  pickup->SetPosition(Vector3(0, 0.5f, 1));  // respawned where the player still is
  Step();
  EXPECT_EQ(probe->triggers.size(), 2u);
  // The player's body leaving and coming back counts the same.
  playerBody->SetPosition(Vector3(30, 0.5f, 0));
  // This step gives the world a moment in which the pair is apart, before the body comes back and
  // a third entry is due.
  Step();
  playerBody->SetPosition(Vector3(0, 0.5f, 0));
  Step();
  EXPECT_EQ(probe->triggers.size(), 3u);
  Drive(playerBody, 1, 0.f);
  EXPECT_EQ(probe->triggers.size(), 3u) << "staying inside is not a new entry";
}

TEST_F(Triggers, OverlappingBoundingBoxesAreNotAnEntry) {
  // A thin trigger turned 45 degrees: its bounding box covers the corner where the car sits, its volume does not.
  SceneObject* gate = Object("gate", Vector3(0, 0.5f, 0));
  gate->SetRotation(Math::Euler(0, 45, 0));
  // Turned by 45 degrees, the long side runs through (3, -3), where car2 sits. The bounding box
  // reaches (5 + 0.1) * 0.707, about 3.6, along x and z, so it also covers the other car at (3,
  // 3.2), which is over 4 away from the gate itself.
  auto* box = AddBox(gate, Vector3(10, 1, 0.2f));
  box->SetIsTrigger(true);
  ContactProbe* probe = Probe(gate);
  SceneObject* car = BoxObject("car", Vector3(3, 0.5f, 3.2f), Vector3(0.5f));
  SceneObject* car2 = BoxObject("car2", Vector3(3, 0.5f, -3.f), Vector3(0.5f));
  AddBody(car, true);
  AddBody(car2, true);
  Step(3);
  // Guards the test's premise: if the bounds missed the car, the missing entry would prove
  // nothing.
  ASSERT_TRUE(gate->GetComponent<BoxCollider>()->WorldBounds().Contains(car->Position()));
  ASSERT_EQ(probe->triggers.size(), 1u);
  EXPECT_EQ(probe->triggers[0], car2->GetComponent<BoxCollider>());
}

TEST_F(Triggers, EachColliderOfABodyEntersSeparately) {
  SceneObject* player = Object("player", Vector3(0, 0.5f, 0));
  RigidBody* body = AddBody(player, true);
  AddBox(Object("left", Vector3(-0.6f, 0.5f, 0), player), Vector3(1, 1, 4));
  AddBox(Object("right", Vector3(0.6f, 0.5f, 0), player), Vector3(1, 1, 4));
  SceneObject* pickup = Pickup(Vector3(0, 0.5f, 2.6f));
  // Widened to span x -2 to 2 so that it faces both boxes. Its near face is at 2.6 - 0.5 = 2.1,
  // just beyond their fronts at 2.0, so the first step finds nothing and a move of 0.2 brings both
  // in together.
  pickup->GetComponent<BoxCollider>()->SetSize(Vector3(4, 1, 1));
  ContactProbe* probe = Probe(pickup);
  Step();
  ASSERT_TRUE(probe->triggers.empty());
  Drive(body, 1, 0.2f);
  EXPECT_EQ(probe->triggers.size(), 2u) << "both areas entered in the same step";
}

}  // namespace
}  // namespace Korvane

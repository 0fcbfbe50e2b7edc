// Small scenes for the physics tests: a World with a PhysicsWorld, builders for boxes and bodies, and a
// probe component that records the contacts and trigger entries it receives.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace Korvane::testkit {

constexpr float STEP = 0.02f;

struct SeenContact {
  Collider* thisCollider;
  Collider* other;
  Vector3 relativeVelocity;
  int pointCount;
  Collider* pointThisCollider;
};

class ContactProbe : public Component {
 public:
  std::vector<SeenContact> contacts;
  std::vector<Collider*> triggers;
  std::vector<bool> triggerFlags;  // other.IsTrigger() at delivery
  std::function<void(const Contact&)> onContact;
  std::function<void(Collider&)> onTrigger;

  void OnContactEnter(const Contact& c) override {
    contacts.push_back({c.thisCollider, c.other, c.relativeVelocity, c.pointCount,
                        c.pointCount > 0 ? c.GetContact(0).thisCollider : nullptr});
    if (onContact) onContact(c);
  }
  void OnTriggerEnter(Collider& other) override {
    triggers.push_back(&other);
    triggerFlags.push_back(other.IsTrigger());
    if (onTrigger) onTrigger(other);
  }
  int ContactsWith(const Collider* other) const {
    int n = 0;
    for (auto& c : contacts) n += c.other == other;
    return n;
  }
  int TriggersWith(const Collider* other) const {
    int n = 0;
    for (auto* t : triggers) n += t == other;
    return n;
  }
};

// The engine names no layer but "Default"; these tests use a game's table of names.
inline void RegisterTestLayerNames() {
  Physics::RegisterLayerNames(8, {"Player", "Vehicle", "Obstacle", "ObstacleGhost", "Floor", "Projectile",
                                  "BackgroundHigh", "BackgroundLow", "Pickup", "Particles", "BlobShadows"});
}
// Before any test's table of cases is made, since those look masks up by name.
inline const bool testLayerNamesRegistered = (RegisterTestLayerNames(), true);

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Clock::Reset();
    RegisterTestLayerNames();
    Physics::ResetLayerNames();
    Physics::ResetLayerCollisionMatrix();
    Physics::SetQueriesHitBackfaces(false);
    world = std::make_unique<World>();
    physics = std::make_unique<PhysicsWorld>(*world);
  }
  void TearDown() override {
    physics.reset();
    world.reset();
    Physics::ResetLayerCollisionMatrix();
    Physics::SetQueriesHitBackfaces(false);
    Time::Clock::Reset();
  }

  SceneObject* Object(const std::string& name, const Vector3& position, SceneObject* parent = nullptr) {
    SceneObject* o = world->CreateObject(name, parent);
    o->SetPosition(position);
    return o;
  }
  BoxCollider* AddBox(SceneObject* o, const Vector3& size = Vector3(1), const Vector3& center = Vector3(0)) {
    auto* b = o->AddComponent<BoxCollider>();
    b->SetSize(size);
    b->SetCenter(center);
    return b;
  }
  RigidBody* AddBody(SceneObject* o, bool kinematic, bool gravity = false) {
    auto* rb = o->AddComponent<RigidBody>();
    rb->SetKinematic(kinematic);
    rb->SetUseGravity(gravity);
    return rb;
  }
  // A box object, with a body when asked.
  SceneObject* BoxObject(const std::string& name, const Vector3& position, const Vector3& size, int layer = 0) {
    SceneObject* o = Object(name, position);
    o->SetLayer(layer);
    AddBox(o, size);
    return o;
  }
  ContactProbe* Probe(SceneObject* o) { return o->AddComponent<ContactProbe>(); }
  void Step(int n = 1, float dt = STEP) {
    for (int i = 0; i < n; ++i) physics->PhysicsStep(dt);
  }
  static int Layer(const char* name) { return Physics::NameToLayer(name); }

  std::unique_ptr<World> world;
  std::unique_ptr<PhysicsWorld> physics;
};

}  // namespace Korvane::testkit

/*
 * Keeps the process-wide physics settings in one state object and passes casts and gravity on to
 * whichever PhysicsWorld is current. Matrix changes only edit the masks here and raise a version;
 * a world compares that version when it syncs and then recomputes the tags of its colliders and
 * bodies. Pair ignores are stored on the two colliders instead, in mirrored lists, and a world is
 * told of them at once. The Contact and RaycastHit accessors turn colliders and bodies into scene
 * objects.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"

namespace Korvane {

SceneObject& Contact::OtherObject() const { return other->Object(); }
SceneObject& Contact::OtherRoot() const { return *other->Object().Root(); }
// A static collider has no body, so its own object is given instead.
SceneObject& Contact::OtherBodyObject() const { return otherBody ? otherBody->Object() : other->Object(); }

// An empty hit is allowed here and in the two below: without a collider or body the result is
// null.
SceneObject* RaycastHit::Object() const { return collider ? collider->ObjectPtr() : nullptr; }
SceneObject* RaycastHit::BodyObject() const {
  if (rigidBody) return rigidBody->ObjectPtr();
  return Object();
}
SceneObject* RaycastHit::Root() const { return collider ? collider->Object().Root() : nullptr; }

namespace Physics {
namespace {

struct LayerState {
  std::array<std::string, LAYER_COUNT> names;
  std::array<uint32_t, LAYER_COUNT> masks;
  uint32_t version = 1;
  uint32_t quietForKinematics = 0;
  bool backfaces = false;
  Vector3 gravity = DEFAULT_GRAVITY;
  Bounds broadphase;
  LayerState() {
    // The registered array is declared further down but is already constructed, and empty, when
    // this body runs. The names therefore start blank except for layer 0.
    ResetNames();
    masks.fill(ALL_LAYERS);
  }
  std::array<std::string, LAYER_COUNT> registered;  // the application's names, kept across resets
  void ResetNames() {
    names = registered;
    names[0] = "Default";
  }
};

// Built on first use, so layer names can be registered even during static initialisation
// elsewhere.
LayerState& State() {
  static LayerState s;
  return s;
}

bool ValidLayer(int layer) { return layer >= 0 && layer < LAYER_COUNT; }

}  // namespace

std::string_view LayerToName(int layer) {
  if (!ValidLayer(layer)) return {};
  // The view points into the table and lasts only until this layer is renamed or the names are
  // reset.
  return State().names[static_cast<size_t>(layer)];
}

int NameToLayer(std::string_view name) {
  // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
  if (name.empty()) return -1;
  const auto& names = State().names;
  for (int i = 0; i < LAYER_COUNT; ++i)
    if (names[static_cast<size_t>(i)] == name) return i;
  return -1;
}

void SetLayerName(int layer, std::string_view name) {
  if (!ValidLayer(layer)) return;
  State().names[static_cast<size_t>(layer)] = std::string(name);
}

void ResetLayerNames() { State().ResetNames(); }

// Writes both tables, so a name takes effect now and also survives ResetLayerNames. Skipped
// numbers still use up a name: starting at 0 with two names drops the first and gives the second
// to layer 1.
void RegisterLayerNames(int firstLayer, std::initializer_list<std::string_view> layerNames) {
  LayerState& s = State();
  int layer = firstLayer;
  for (std::string_view name : layerNames) {
    if (ValidLayer(layer) && layer != DEFAULT_LAYER) {
      s.registered[static_cast<size_t>(layer)] = std::string(name);
      s.names[static_cast<size_t>(layer)] = std::string(name);
    }
    ++layer;
  }
}

uint32_t MaskOf(std::string_view name) {
  int layer = NameToLayer(name);
  return layer < 0 ? 0u : (1u << layer);
}

void IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (!ValidLayer(layerA) || !ValidLayer(layerB)) return;
  auto& m = State().masks;
  // Both directions are edited to keep the matrix symmetric. Ignoring 2 and 5 clears 0x20 in the
  // mask of layer 2 and 0x4 in the mask of layer 5.
  uint32_t bitA = 1u << layerA, bitB = 1u << layerB;
  if (ignore) {
    m[static_cast<size_t>(layerA)] &= ~bitB;
    m[static_cast<size_t>(layerB)] &= ~bitA;
  } else {
    m[static_cast<size_t>(layerA)] |= bitB;
    m[static_cast<size_t>(layerB)] |= bitA;
  }
  ++State().version;
}

bool GetIgnoreLayerCollision(int layerA, int layerB) {
  // An out-of-range layer reads as ignored, in line with the empty mask LayerCollisionMask returns
  // for it.
  if (!ValidLayer(layerA) || !ValidLayer(layerB)) return true;
  return (State().masks[static_cast<size_t>(layerA)] & (1u << layerB)) == 0;
}

uint32_t LayerCollisionMask(int layer) { return ValidLayer(layer) ? State().masks[static_cast<size_t>(layer)] : 0u; }

void ResetLayerCollisionMatrix() {
  State().masks.fill(ALL_LAYERS);
  State().quietForKinematics = 0;
  ++State().version;
}

void SetQuietForKinematics(int staticLayer, bool quiet) {
  if (!ValidLayer(staticLayer)) return;
  uint32_t bit = 1u << staticLayer;
  State().quietForKinematics = quiet ? State().quietForKinematics | bit : State().quietForKinematics & ~bit;
}

uint32_t QuietForKinematicsMask() { return State().quietForKinematics; }

uint32_t MatrixVersion() { return State().version; }

void IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  if (&a == &b) return;
  auto& la = a.Slot().ignored;
  auto& lb = b.Slot().ignored;
  // The lists mirror each other and hold no duplicates, so looking in one is enough and a repeated
  // call changes nothing.
  bool present = std::find(la.begin(), la.end(), &b) != la.end();
  if (ignore == present) return;
  if (ignore) {
    la.push_back(&b);
    lb.push_back(&a);
  } else {
    std::erase(la, &b);
    std::erase(lb, &a);
  }
  if (PhysicsWorld* w = a.Slot().world) w->PairIgnoreChanged(a, b);
  else if (PhysicsWorld* wb = b.Slot().world) wb->PairIgnoreChanged(a, b);
}

bool GetIgnoreCollision(const Collider& a, const Collider& b) {
  const auto& la = a.Slot().ignored;
  return std::find(la.begin(), la.end(), &b) != la.end();
}

bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance, uint32_t layerMask,
             QueryTriggers triggers) {
  PhysicsWorld* w = PhysicsWorld::Current();
  if (!w) return false;
  return w->Raycast(origin, direction, hit, maxDistance, layerMask, triggers, State().backfaces);
}

bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask,
             QueryTriggers triggers) {
  RaycastHit hit;
  return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, uint32_t layerMask, QueryTriggers triggers) {
  Vector3 d = end - start;
  float length = glm::length(d);
  // Coinciding ends leave no direction to normalise. Otherwise the length becomes the cast's
  // limit: (0,0,0) to (0,0,4) casts along (0,0,1) for 4.
  if (length <= 0.f) return false;
  return Raycast(start, d / length, hit, length, layerMask, triggers);
}

bool Linecast(const Vector3& start, const Vector3& end, uint32_t layerMask, QueryTriggers triggers) {
  RaycastHit hit;
  return Linecast(start, end, hit, layerMask, triggers);
}

void SetQueriesHitBackfaces(bool hit) { State().backfaces = hit; }
bool QueriesHitBackfaces() { return State().backfaces; }

Vector3 Gravity() {
  if (PhysicsWorld* w = PhysicsWorld::Current()) return w->Gravity();
  return State().gravity;
}

void SetGravity(const Vector3& gravity) {
  // Kept here as well, so Gravity() still has the value when no world is current.
  State().gravity = gravity;
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->SetGravity(gravity);
}

void RebuildBroadphase(const Bounds& worldBounds, int subdivisions) {
  (void)subdivisions;
  State().broadphase = worldBounds;
}

Bounds BroadphaseBounds() { return State().broadphase; }

}  // namespace Physics
}  // namespace Korvane

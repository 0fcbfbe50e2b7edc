/*
 * Holds a tree of objects and derives world transforms and active state from local values. World
 * position, rotation and scale are computed on demand by recursing to the root, while active state
 * and chain versions are pushed down to the children when something changes. LocalToWorld caches
 * its matrix against the version sum, so code that writes a local value has to call Touch, as the
 * setters do.
 */
#include "engine/scene/SceneObject.h"

#include <algorithm>

#include "engine/scene/World.h"

namespace Korvane {

SceneObject::SceneObject(World& world, Scene* scene, std::string name)
    : world_(world), scene_(scene), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

SceneObject* SceneObject::Root() {
  SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

SceneObject* SceneObject::Find(const std::string& path) {
  size_t slash = path.find('/');
  std::string head = path.substr(0, slash);
  // For "a/b" the child "a" is searched for "b"; if that fails, the next child also named "a" is
  // tried.
  for (auto* c : children_) {
    if (c->name_ == head) {
      if (slash == std::string::npos) return c;
      if (auto* r = c->Find(path.substr(slash + 1))) return r;
    }
  }
  return nullptr;
}

// Depth first: a match deep under the first child wins over a later direct child.
SceneObject* SceneObject::FindDeep(const std::string& name) {
  for (auto* c : children_) {
    if (c->name_ == name) return c;
    if (auto* r = c->FindDeep(name)) return r;
  }
  return nullptr;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
  if (parent == parent_ || parent == this) return;
  // Read before relinking, because these values are computed through the old parent.
  Vector3 wp = Position();
  Quaternion wr = Rotation();
  Vector3 ws = LossyScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
    scene_ = parent_->scene_;
  }
  RecomputeChain();
  if (keepWorld) {
    SetPosition(wp);
    SetRotation(wr);
    Vector3 ps = parent_ ? parent_->LossyScale() : Vector3(1);
    // World scale 6 under a parent scale of 2 gives 3; on an axis where the parent's scale is 0
    // the world scale is stored as it is.
    localScale_ =
        Vector3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z);
  }
  Touch();
  UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

Vector3 SceneObject::Position() const {
  if (!parent_) return localPosition_;
  return parent_->TransformPoint(localPosition_);
}

Quaternion SceneObject::Rotation() const {
  if (!parent_) return localRotation_;
  return parent_->Rotation() * localRotation_;
}

Vector3 SceneObject::LossyScale() const {
  if (!parent_) return localScale_;
  return parent_->LossyScale() * localScale_;
}

void SceneObject::SetPosition(const Vector3& p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  Touch();
}

void SceneObject::SetRotation(const Quaternion& q) {
  localRotation_ = parent_ ? glm::inverse(parent_->Rotation()) * q : q;
  Touch();
}

void SceneObject::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  SetPosition(p);
  SetRotation(q);
}

Matrix4 SceneObject::LocalToWorld() const {
  // Kept until this object's or an ancestor's transform changes (the summed versions only grow while
  // the parent stays), so siblings under a moving parent share one product of the chain.
  const uint64_t version = TransformVersion();
  // The parent is compared too, because sums can coincide: version 2 gives 5 under either of two
  // parents whose own sum is 3.
  if (version == worldMatrixVersion_ && parent_ == worldMatrixParent_) return worldMatrix_;
  Matrix4 local =
      glm::translate(Matrix4(1), localPosition_) * glm::mat4_cast(localRotation_) * glm::scale(Matrix4(1), localScale_);
  worldMatrix_ = parent_ ? parent_->LocalToWorld() * local : local;
  worldMatrixVersion_ = version;
  worldMatrixParent_ = parent_;
  return worldMatrix_;
}

Matrix4 SceneObject::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

Vector3 SceneObject::TransformPoint(const Vector3& p) const {
  Vector3 local = localRotation_ * (localScale_ * p) + localPosition_;
  return parent_ ? parent_->TransformPoint(local) : local;
}

Vector3 SceneObject::InverseTransformPoint(const Vector3& p) const {
  // Undoes TransformPoint from the root down, so the parent's part goes first. An axis with scale
  // 0 has no inverse and yields 0.
  Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
  Vector3 v = glm::inverse(localRotation_) * (inParent - localPosition_);
  return Vector3(localScale_.x != 0 ? v.x / localScale_.x : 0, localScale_.y != 0 ? v.y / localScale_.y : 0,
                 localScale_.z != 0 ? v.z / localScale_.z : 0);
}

void SceneObject::AddToChain() {
  ++chainVersion_;
  if (watched_) ++watchedChangeCount_;
  if (still_) ++stillChangeCount_;
  for (SceneObject* c : children_) c->AddToChain();
}

void SceneObject::RecomputeChain() {
  // Parent before children, as each sum reads the one above: version 2 under 5 gives 7, and a
  // child of version 1 then gives 8.
  chainVersion_ = version_ + (parent_ ? parent_->chainVersion_ : 0);
  for (SceneObject* c : children_) c->RecomputeChain();
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void SceneObject::UpdateActiveInHierarchy(bool parentActive) {
  bool now = parentActive && activeSelf_;
  // Descendants depend only on this result, so an unchanged one ends the walk.
  if (now == activeInHierarchy_) return;
  // Set before notifying, so IsActiveAndEnabled already gives the new state.
  activeInHierarchy_ = now;
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->enabled_ && !c->destroyed_) world_.NotifyEnabled(c, now);
  }
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->UpdateActiveInHierarchy(now);
}

void SceneObject::AttachComponent(std::unique_ptr<Component> c) {
  // Has to be set before registering, since the component's GetWorld goes through it.
  c->object_ = this;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  world_.RegisterComponent(raw);
}

}  // namespace Korvane

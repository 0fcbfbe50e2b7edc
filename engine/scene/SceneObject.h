// Scene objects: a transform in a hierarchy, a layer, a tag, an active flag and components.
// Objects are owned by the World; components by their object. Destruction is deferred to a safe point.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace Korvane {

class Component;
class Scene;
class World;

class SceneObject {
 public:
  SceneObject(World& world, Scene* scene, std::string name);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  const std::string& Name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  int Layer() const { return layer_; }
  void SetLayer(int layer) {
    layer_ = layer;
    ++layerVersion_;
    ++changeCount_;
    if (watched_) {
      ++watchedChangeCount_;
      ++stillChangeCount_;
    }
  }
  uint32_t LayerVersion() const { return layerVersion_; }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(const std::string& t) const { return tag_ == t; }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool IsDestroyed() const { return destroyed_; }

  Scene* GetScene() const { return scene_; }
  World& GetWorld() const { return world_; }

  // Hierarchy.
  SceneObject* Parent() const { return parent_; }
  SceneObject* Root();
  const std::vector<SceneObject*>& Children() const { return children_; }
  SceneObject* Find(const std::string& childName);  // direct child, or a path "a/b"
  SceneObject* FindDeep(const std::string& name);   // any descendant
  // Reparents; with keepWorld the world pose is kept, otherwise the local pose is.
  void SetParent(SceneObject* parent, bool keepWorld = true);

  // Transform (local values relative to the parent).
  const Vector3& LocalPosition() const { return localPosition_; }
  const Quaternion& LocalRotation() const { return localRotation_; }
  const Vector3& LocalScale() const { return localScale_; }
  void SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    Touch();
  }
  void SetLocalRotation(const Quaternion& q) {
    localRotation_ = q;
    Touch();
  }
  void SetLocalScale(const Vector3& s) {
    localScale_ = s;
    Touch();
  }
  void SetLocalEulerAngles(const Vector3& deg) { SetLocalRotation(Math::Euler(deg)); }
  Vector3 LocalEulerAngles() const { return Math::EulerAngles(localRotation_); }

  Vector3 Position() const;
  Quaternion Rotation() const;
  Vector3 LossyScale() const;
  void SetPosition(const Vector3& p);
  void SetRotation(const Quaternion& q);
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
  Vector3 EulerAngles() const { return Math::EulerAngles(Rotation()); }
  void SetEulerAngles(const Vector3& deg) { SetRotation(Math::Euler(deg)); }
  Vector3 Forward() const { return Rotation() * Math::Forward; }
  Vector3 Right() const { return Rotation() * Math::Right; }
  Vector3 Up() const { return Rotation() * Math::Up; }
  Matrix4 LocalToWorld() const;
  Matrix4 WorldToLocal() const;
  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const { return Rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const { return glm::inverse(Rotation()) * d; }
  void Translate(const Vector3& worldDelta) { SetPosition(Position() + worldDelta); }
  // Rotation by Euler deltas about the world axes, or in local space (rotation x euler).
  void RotateWorld(const Vector3& eulerDeg) { SetRotation(Math::Euler(eulerDeg) * Rotation()); }
  void RotateLocal(const Vector3& eulerDeg) { SetLocalRotation(localRotation_ * Math::Euler(eulerDeg)); }
  // Grows on every change of this object's or an ancestor's transform; lets bodies and renderers sync lazily.
  // It is the sum of the own change counts along the parent chain, kept up to date on write (a change
  // adds one to the object and to each descendant), so reading it costs nothing however deep the object.
  uint64_t TransformVersion() const { return chainVersion_; }
  // Grows on every transform or layer change of any object: an unchanged count means nothing moved.
  static uint64_t ChangeCount() { return changeCount_; }
  // Marks the object as one whose moves and layer changes matter to a system that polls them (it
  // carries a collider or a body); never cleared.
  void WatchTransform() { watched_ = true; }
  // Grows on every transform or layer change that reaches a watched object (its own or an ancestor's):
  // an unchanged count means nothing watched moved, whatever else did.
  static uint64_t WatchedChangeCount() { return watchedChangeCount_; }
  // Marks a watched object that carries a collider standing on its own (no body): the physics world
  // walks all of those only when one of them moved or a watched layer changed. Never cleared.
  void WatchAsStill() {
    watched_ = true;
    still_ = true;
  }
  // Grows on every transform change that reaches an object marked still, and on every layer change
  // of a watched one.
  static uint64_t StillChangeCount() { return stillChangeCount_; }

  // Components.
  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;  // self included
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = true) const;
  template <class T>
  T* GetComponentInParent() const;  // self included
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

 private:
  friend class World;
  void Touch() {
    ++version_;
    ++changeCount_;
    AddToChain();
  }
  void AddToChain();
  void RecomputeChain();
  static inline uint64_t changeCount_ = 0;
  static inline uint64_t watchedChangeCount_ = 0;
  static inline uint64_t stillChangeCount_ = 0;
  void AttachComponent(std::unique_ptr<Component> c);
  void UpdateActiveInHierarchy(bool parentActive);

  World& world_;
  Scene* scene_;
  std::string name_;
  int layer_ = 0;
  uint32_t layerVersion_ = 0;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  bool watched_ = false;
  bool still_ = false;
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  Vector3 localPosition_{0};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1};
  uint64_t version_ = 1;
  uint64_t chainVersion_ = 1;  // version_ summed over this object and its ancestors
  mutable Matrix4 worldMatrix_{1.f};
  mutable uint64_t worldMatrixVersion_ = 0;
  mutable const SceneObject* worldMatrixParent_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace Korvane

#include "engine/scene/Component.h"

namespace Korvane {

template <class T, class... Args>
T* SceneObject::AddComponent(Args&&... args) {
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = c.get();
  AttachComponent(std::move(c));
  return raw;
}

template <class T>
T* SceneObject::GetComponent() const {
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) return t;
  return nullptr;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (auto* child : children_)
    if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
void SceneObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
  for (auto* child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* SceneObject::GetComponentInParent() const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (auto* t = o->GetComponent<T>()) return t;
  return nullptr;
}

}  // namespace Korvane

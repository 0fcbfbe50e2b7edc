// The World owns every scene object, the scenes, the routine scheduler and the frame schedule.
//
// One frame, in order:
//  1. boundary: finished scene loads/unloads integrate (creation hooks, then enables); queued
//     application-pause notifications and advert callbacks are delivered; the clock advances.
//  2. input systems sample touches.
//  3. pending first-enable (OnStart) hooks run.
//  4. physics steps, k = floor(accumulated scaled time / fixed step), at most MAX_STEPS_PER_FRAME,
//     none at time scale 0. Each step: OnFixedStep hooks, then the step systems in order
//     (animation with root motion, then the simulation with contact and trigger dispatch).
//  5. OnUpdate hooks.
//  6. routines resume (one-frame, scaled-time and polled waits; nested routines continue).
//  7. OnLateUpdate hooks.
//  8. visibility: what each camera sees is decided, whether or not anything will be drawn; then the
//     render systems draw.
//  9. end-of-frame waits resume.
// 10. deferred destruction; frame counter += 1.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/SceneObject.h"

namespace Korvane {

class Scene {
 public:
  int BuildIndex() const { return buildIndex_; }
  const std::string& Name() const { return name_; }
  bool IsLoaded() const { return loaded_; }
  std::vector<SceneObject*> RootObjects() const;

 private:
  friend class World;
  World* world_ = nullptr;
  int buildIndex_ = -1;
  std::string name_;
  bool loaded_ = false;
};

// A named blueprint of an object tree. Copying runs the builder on a fresh root; compared by identity.
class Template {
 public:
  using Builder = std::function<void(SceneObject& root)>;
  Template(std::string name, Builder builder) : name_(std::move(name)), builder_(std::move(builder)) {}
  const std::string& Name() const { return name_; }
  void Build(SceneObject& root) const { builder_(root); }

 private:
  std::string name_;
  Builder builder_;
};

class AsyncOperation {
 public:
  bool IsDone() const { return done_; }
  float Progress() const { return done_ ? 1.f : 0.f; }

 private:
  friend class World;
  bool done_ = false;
};
using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

// Engine subsystems plug into fixed points of the frame.
class FrameSystem {
 public:
  virtual ~FrameSystem() = default;
  virtual void FrameBegin() {}                   // step 2
  virtual void PhysicsStep(float /*dt*/) {}      // inside step 4, after OnFixedStep hooks
  virtual void Visibility() {}                   // step 8, before any system renders
  virtual void Render() {}                       // step 8
  virtual void ObjectDestroyed(SceneObject&) {}  // before an object is freed
  virtual int StepOrder() const { return 0; }    // lower runs first within a physics step
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  static World* Current();

  // Objects.
  SceneObject* CreateObject(const std::string& name, SceneObject* parent = nullptr);
  SceneObject* Instantiate(const Template& tpl);  // to the active scene's root, at the origin
  void Destroy(SceneObject* obj);                 // deferred to a safe point
  // Groups object creation so that every creation hook runs after the whole batch exists,
  // then the enable hooks. Nested scopes flush when the outermost one closes.
  void BeginConstruction();
  void EndConstruction();

  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const;

  // Scenes.
  using SceneBuilder = std::function<void(World&, Scene&)>;
  void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
  int SceneCountInBuild() const;
  // A scene with a builder is registered under this build index.
  bool IsSceneInBuild(int buildIndex) const;
  bool IsSceneLoaded(int buildIndex) const;
  Scene* GetSceneByBuildIndex(int buildIndex);
  void RootObjectsOf(const Scene* scene, std::vector<SceneObject*>& out) const;
  Scene* ActiveScene() const { return activeScene_; }
  void SetActiveScene(Scene* scene);
  // Loads build index 0 at once (the persistent scene); others go through LoadSceneAsync.
  Scene* LoadSceneNow(int buildIndex);
  AsyncOperationPtr LoadSceneAsync(int buildIndex);    // additive; integrates at the next frame boundary
  AsyncOperationPtr UnloadSceneAsync(int buildIndex);  // scene 0 is never unloaded
  AsyncOperationPtr UnloadUnusedAssetsAsync();

  // Application life.
  void PostApplicationPause(bool paused);         // delivered at the next frame boundary
  void PostMainThread(std::function<void()> fn);  // run at the next frame boundary

  // The frame.
  void AddSystem(FrameSystem* system);
  void RemoveSystem(FrameSystem* system);
  void Frame(float realDelta);
  int64_t FixedStepCount() const { return fixedSteps_; }
  RoutineScheduler& Routines() { return routines_; }

  // The per-frame hooks, each walked over its own list: the live (created, enabled, active, not
  // destroyed) components that have the hook, in creation order. Components join a list as they go
  // live and leave it after the walk that finds them parked, disabled or without the hook.
  enum Hook { HOOK_FIXED_STEP, HOOK_UPDATE, HOOK_LATE_UPDATE, HOOK_COUNT };
  size_t HookListSize(Hook hook) const { return hooks_[hook].items.size(); }

  // Internal, for components and objects.
  void RegisterComponent(Component* c);
  void NotifyEnabled(Component* c, bool enabled);
  size_t ComponentCount() const { return components_.size(); }
  const std::vector<Component*>& AllComponents() const { return components_; }

 private:
  void FrameBoundary();
  void RunStarts();
  void EnsureStarted(Component* c);
  void DestroyNow(SceneObject* obj);
  void CollectDestroyed();
  void IntegrateLoad(int buildIndex);
  void IntegrateUnload(int buildIndex);
  void FlushConstruction();
  static bool Live(const Component* c);
  void Listen(Component* c);
  template <class Call>
  void Walk(Hook hook, Call&& call);
  template <class Drop>
  void Compact(Hook hook, Drop&& drop);

  struct SceneEntry {
    std::string name;
    SceneBuilder builder;
  };
  struct PendingOp {
    int kind;  // 0 load, 1 unload, 2 unload assets
    int buildIndex;
    AsyncOperationPtr op;
  };

  World* previous_ = nullptr;
  RoutineScheduler routines_;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<Component*> components_;
  std::vector<Component*> pendingStart_;  // sorted by creation order
  size_t startCursor_ = 0;
  bool runningStarts_ = false;
  std::vector<Component*> constructed_;
  std::vector<SceneObject*> toDestroy_;
  int constructionDepth_ = 0;
  uint64_t nextOrder_ = 0;
  bool componentsDirty_ = false;

  std::vector<SceneEntry> sceneTable_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* activeScene_ = nullptr;
  Scene* buildScene_ = nullptr;
  std::vector<PendingOp> pendingOps_;
  std::vector<bool> pendingPause_;
  std::vector<std::function<void()>> mainThreadQueue_;
  std::vector<std::function<void()>> mainThreadRunning_;

  struct HookList {
    std::vector<Component*> items;  // sorted by creation order
    size_t cursor = 0;              // the item being called while walking
    bool walking = false;
  };
  HookList hooks_[HOOK_COUNT];

  std::vector<FrameSystem*> systems_;
  double stepAccumulator_ = 0;
  int64_t fixedSteps_ = 0;
};

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
  for (Component* c : components_) {
    if (c->IsDestroyed()) continue;
    if (!includeInactive && !c->Object().ActiveInHierarchy()) continue;
    if (auto* t = dynamic_cast<T*>(c)) return t;
  }
  return nullptr;
}

template <class T>
void World::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) const {
  for (Component* c : components_) {
    if (c->IsDestroyed()) continue;
    if (!includeInactive && !c->Object().ActiveInHierarchy()) continue;
    if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
  }
}

}  // namespace Korvane

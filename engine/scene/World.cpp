/*
 * Runs the engine's frame: it creates and destroys objects, loads and unloads scenes, and calls
 * component hooks in a set order. New components are registered with a rising order number, get
 * their creation and enable hooks, and then sit on per-hook lists sorted by that number. Frame
 * walks those lists between calls to the plugged-in systems. Hooks may create, enable or destroy
 * things mid-walk, so cursors shift on insertion, batches are swapped out before they run, and
 * freeing waits for CollectDestroyed. The lists hold raw pointers, so they must be purged before
 * the owning objects are erased.
 */
#include "engine/scene/World.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/time/Time.h"

namespace Korvane {

namespace {
// SetActiveScene calls, so a hook's own choice of active scene is kept over the one set around it.
uint64_t gActiveSceneSets = 0;
}  // namespace

namespace {
// Returned by reference so the World constructor and destructor can assign the pointer as well as
// read it.
World*& CurrentWorld() {
  static World* w = nullptr;
  return w;
}
// Slack for rounding in the step accumulator: a total that falls 5e-8 short of a fixed step still
// runs that step.
constexpr double kStepEpsilon = 1e-7;
}  // namespace

std::vector<SceneObject*> Scene::RootObjects() const {
  std::vector<SceneObject*> out;
  if (world_) world_->RootObjectsOf(this, out);
  return out;
}

// Worlds nest: the newest becomes current and remembers the one it replaced. The reserves just
// avoid early reallocation; each list can still grow past them.
World::World() {
  previous_ = CurrentWorld();
  CurrentWorld() = this;
  components_.reserve(4096);
  pendingStart_.reserve(1024);
  mainThreadQueue_.reserve(32);
  mainThreadRunning_.reserve(32);
  for (HookList& list : hooks_) list.items.reserve(4096);
}

// Queues only the roots, since DestroyNow recurses into children. The world is still current while
// the final OnDisable and OnDestroy hooks run, and the previous one returns only if no other world
// has taken over since.
World::~World() {
  for (auto& o : objects_)
    if (!o->parent_) Destroy(o.get());
  CollectDestroyed();
  if (CurrentWorld() == this) CurrentWorld() = previous_;
}

World* World::Current() { return CurrentWorld(); }

// ---- objects ----

SceneObject* World::CreateObject(const std::string& name, SceneObject* parent) {
  // A child takes its parent's scene. A root goes to the scene being built, or to the active scene
  // when none is.
  Scene* scene = parent ? parent->GetScene() : (buildScene_ ? buildScene_ : activeScene_);
  objects_.push_back(std::make_unique<SceneObject>(*this, scene, name));
  SceneObject* obj = objects_.back().get();
  if (parent) {
    obj->parent_ = parent;
    parent->children_.push_back(obj);
    obj->RecomputeChain();
    // Objects start out active, so one made under an inactive parent must copy that state, or Live
    // would let its hooks run.
    obj->activeInHierarchy_ = parent->activeInHierarchy_;
  }
  return obj;
}

SceneObject* World::Instantiate(const Template& tpl) {
  // The open scope holds back creation hooks until the builder has finished, so OnCreate can find
  // the whole tree.
  BeginConstruction();
  Scene* saved = buildScene_;
  buildScene_ = activeScene_;  // copies go to the active scene, even while another scene builds
  SceneObject* root = CreateObject(tpl.Name());
  tpl.Build(*root);
  // Put back before the scope closes, so objects made by the hooks that EndConstruction runs
  // follow the caller's scene choice, not this copy's.
  buildScene_ = saved;
  EndConstruction();
  return root;
}

void World::BeginConstruction() { ++constructionDepth_; }

void World::EndConstruction() {
  if (--constructionDepth_ == 0) FlushConstruction();
}

void World::FlushConstruction() {
  // The batch is swapped out first because a hook may build more objects. Those fill or flush
  // constructed_ without disturbing the vector being walked.
  while (!constructed_.empty()) {
    std::vector<Component*> batch;
    batch.swap(constructed_);
    for (Component* c : batch) {
      if (c->destroyed_) continue;
      c->created_ = true;
      c->OnCreate();
    }
    // A second pass, so no enable hook in the batch runs before every surviving component in it
    // has had OnCreate.
    for (Component* c : batch)
      if (!c->destroyed_ && c->IsActiveAndEnabled()) NotifyEnabled(c, true);
  }
}

// The order number only rises, so appending keeps pendingStart_ sorted. Outside a construction
// scope the creation and enable hooks run before this returns.
void World::RegisterComponent(Component* c) {
  c->order_ = nextOrder_++;
  components_.push_back(c);
  pendingStart_.push_back(c);
  c->awaitingStart_ = true;
  if (constructionDepth_ > 0) {
    constructed_.push_back(c);
    return;
  }
  c->created_ = true;
  c->OnCreate();
  if (!c->destroyed_ && c->IsActiveAndEnabled()) NotifyEnabled(c, true);
}

// enableCalled_ pairs the hooks: OnDisable runs only after an OnEnable, and neither repeats. It is
// set before the hook so a nested call sees the new state. Disabling leaves the hook lists alone;
// the next Walk drops the component.
void World::NotifyEnabled(Component* c, bool enabled) {
  if (!c->created_ || c->destroyed_) return;
  if (enabled) Listen(c);
  if (enabled && !c->enableCalled_) {
    c->enableCalled_ = true;
    c->OnEnable();
  } else if (!enabled && c->enableCalled_) {
    c->enableCalled_ = false;
    c->OnDisable();
  }
}

bool World::Live(const Component* c) {
  return c->created_ && !c->destroyed_ && c->enabled_ && c->object_->activeInHierarchy_;
}

// Puts a component that went live on the lists of the hooks it may have (not yet known to lack).
void World::Listen(Component* c) {
  if (!c->started_ && !c->awaitingStart_) {
    // Finds the place that keeps creation order: with orders 2, 5, 9 pending, a component of order
    // 7 goes in at index 2.
    auto at = std::upper_bound(pendingStart_.begin(), pendingStart_.end(), c->order_,
                               [](uint64_t order, const Component* o) { return order < o->order_; });
    const auto index = static_cast<size_t>(at - pendingStart_.begin());
    pendingStart_.insert(at, c);
    // An insertion at or before the cursor pushes the component being started one place on. With
    // the cursor at 3 and an insertion at 1, it moves to 4; without the shift it would be visited
    // again.
    if (runningStarts_ && index <= startCursor_) ++startCursor_;
    c->awaitingStart_ = true;
  }
  for (int h = 0; h < HOOK_COUNT; ++h) {
    const uint8_t bit = static_cast<uint8_t>(1u << h);
    if ((c->listedHooks_ | c->lacksHooks_) & bit) continue;
    HookList& list = hooks_[h];
    auto at = std::upper_bound(list.items.begin(), list.items.end(), c->order_,
                               [](uint64_t order, const Component* o) { return order < o->order_; });
    const auto index = static_cast<size_t>(at - list.items.begin());
    list.items.insert(at, c);
    // Made live during this hook's walk, ahead of the one being called: the walk goes on after it.
    if (list.walking && index <= list.cursor) ++list.cursor;
    c->listedHooks_ |= bit;
  }
}

template <class Drop>
void World::Compact(Hook hook, Drop&& drop) {
  // Filters in place, keeping order, and clears the listed bit of each dropped component so Listen
  // can add it again. The cursor moves back once per entry dropped before it: in A B C D with
  // cursor 2, dropping A leaves cursor 1, still on C.
  HookList& list = hooks_[hook];
  const uint8_t bit = static_cast<uint8_t>(1u << hook);
  size_t kept = 0, cursor = list.cursor;
  for (size_t i = 0; i < list.items.size(); ++i) {
    Component* c = list.items[i];
    if (drop(c)) {
      c->listedHooks_ &= static_cast<uint8_t>(~bit);
      if (i < list.cursor) --cursor;
      continue;
    }
    list.items[kept++] = c;
  }
  list.items.resize(kept);
  list.cursor = cursor;
}

// Calls `call` on the listed components made before the walk began that are live when their turn
// comes, exactly as a walk over every component would, then drops those found parked or hookless.
template <class Call>
void World::Walk(Hook hook, Call&& call) {
  HookList& list = hooks_[hook];
  // Order numbers at or above this snapshot belong to components made during the walk. As the list
  // is sorted, the first such entry ends it, and they wait for the next walk.
  const uint64_t madeBefore = nextOrder_;
  list.walking = true;
  // Indexes through the stored cursor rather than an iterator, because a hook can make Listen
  // insert into this vector and reallocate it.
  for (list.cursor = 0; list.cursor < list.items.size(); ++list.cursor) {
    Component* c = list.items[list.cursor];
    if (c->order_ >= madeBefore) break;  // the rest were made during this walk
    if (Live(c)) call(c);
  }
  list.walking = false;
  list.cursor = 0;
  const uint8_t bit = static_cast<uint8_t>(1u << hook);
  Compact(hook, [bit](const Component* c) { return !Live(c) || (c->lacksHooks_ & bit); });
}

void World::Destroy(SceneObject* obj) {
  if (!obj || obj->destroyed_) return;
  // Only queues the object. destroyed_ stays false, so its hooks keep running until
  // CollectDestroyed; the search keeps a repeated call from queuing it twice.
  if (std::find(toDestroy_.begin(), toDestroy_.end(), obj) == toDestroy_.end()) toDestroy_.push_back(obj);
}

void World::DestroyNow(SceneObject* obj) {
  if (obj->destroyed_) return;
  // Set before any hook runs, so a Destroy call on this object from its own hooks does nothing.
  // Children go before the object's own components.
  obj->destroyed_ = true;
  for (size_t i = 0; i < obj->children_.size(); ++i) DestroyNow(obj->children_[i]);
  for (auto& cp : obj->components_) {
    Component* c = cp.get();
    if (c->destroyed_) continue;
    if (c->enableCalled_) {
      // Cleared before the call, so disabling the component from inside its own OnDisable cannot
      // trigger the hook again.
      c->enableCalled_ = false;
      c->OnDisable();
    }
    // A component destroyed before its construction scope flushed never had OnCreate, so it gets
    // no OnDestroy.
    if (c->created_) c->OnDestroy();
    routines_.StopAll(c);
    c->destroyed_ = true;
  }
  for (auto* s : systems_) s->ObjectDestroyed(*obj);
  componentsDirty_ = true;
}

void World::CollectDestroyed() {
  // OnDestroy hooks may destroy further objects, so this repeats until a pass queues nothing new.
  while (!toDestroy_.empty()) {
    std::vector<SceneObject*> batch;
    batch.swap(toDestroy_);
    for (SceneObject* o : batch) {
      // A surviving parent must drop its pointer to the child. A destroyed parent is freed in the
      // same collection, so its list can stay as it is.
      if (o->parent_ && !o->parent_->destroyed_) std::erase(o->parent_->children_, o);
      DestroyNow(o);
    }
  }
  if (!componentsDirty_) return;
  componentsDirty_ = false;
  routines_.Collect();
  for (int h = 0; h < HOOK_COUNT; ++h) Compact(static_cast<Hook>(h), [](const Component* c) { return c->destroyed_; });
  std::erase_if(components_, [](Component* c) { return c->destroyed_; });
  std::erase_if(pendingStart_, [](Component* c) { return c->destroyed_; });
  std::erase_if(constructed_, [](Component* c) { return c->destroyed_; });
  // Must come last: erasing an object frees its components, and the purges above read destroyed_
  // through raw pointers to them.
  std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return o->destroyed_; });
}

// ---- scenes ----

void World::RootObjectsOf(const Scene* scene, std::vector<SceneObject*>& out) const {
  for (auto& o : objects_)
    if (o->GetScene() == scene && !o->parent_ && !o->destroyed_) out.push_back(o.get());
}

void World::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
  if (buildIndex < 0) return;
  // Indices may leave gaps: registering 5 in a table of two grows it to six, and 2 to 4 have no
  // builder. SceneCountInBuild counts those gaps; IsSceneInBuild rejects them.
  if (static_cast<int>(sceneTable_.size()) <= buildIndex) sceneTable_.resize(buildIndex + 1);
  sceneTable_[buildIndex] = SceneEntry{std::move(name), std::move(builder)};
}

int World::SceneCountInBuild() const { return static_cast<int>(sceneTable_.size()); }

bool World::IsSceneInBuild(int buildIndex) const {
  return buildIndex >= 0 && buildIndex < static_cast<int>(sceneTable_.size()) &&
         static_cast<bool>(sceneTable_[static_cast<size_t>(buildIndex)].builder);
}

bool World::IsSceneLoaded(int buildIndex) const {
  for (auto& s : scenes_)
    if (s->buildIndex_ == buildIndex && s->loaded_) return true;
  return false;
}

Scene* World::GetSceneByBuildIndex(int buildIndex) {
  for (auto& s : scenes_)
    if (s->buildIndex_ == buildIndex) return s.get();
  return nullptr;
}

void World::SetActiveScene(Scene* scene) {
  if (!scene || !scene->loaded_) return;
  activeScene_ = scene;
  // Counted even when the scene was already active, so a hook that deliberately picks the current
  // scene is still respected.
  ++gActiveSceneSets;
}

Scene* World::LoadSceneNow(int buildIndex) {
  IntegrateLoad(buildIndex);
  return GetSceneByBuildIndex(buildIndex);
}

AsyncOperationPtr World::LoadSceneAsync(int buildIndex) {
  auto op = std::make_shared<AsyncOperation>();
  pendingOps_.push_back({0, buildIndex, op});
  return op;
}

AsyncOperationPtr World::UnloadSceneAsync(int buildIndex) {
  auto op = std::make_shared<AsyncOperation>();
  pendingOps_.push_back({1, buildIndex, op});
  return op;
}

AsyncOperationPtr World::UnloadUnusedAssetsAsync() {
  auto op = std::make_shared<AsyncOperation>();
  pendingOps_.push_back({2, -1, op});
  return op;
}

void World::IntegrateLoad(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= SceneCountInBuild() || !sceneTable_[buildIndex].builder) {
    Log::Error("Scene " + std::to_string(buildIndex) + " is not in the build.");
    return;
  }
  auto scene = std::make_unique<Scene>();
  scene->world_ = this;
  scene->buildIndex_ = buildIndex;
  scene->name_ = sceneTable_[buildIndex].name;
  // Set before the builder runs, because SetActiveScene ignores a scene that is not loaded and
  // hooks may choose this one.
  scene->loaded_ = true;
  Scene* raw = scene.get();
  scenes_.push_back(std::move(scene));
  if (!activeScene_) activeScene_ = raw;
  Scene* saved = buildScene_;
  buildScene_ = raw;
  // While the scene builds and its creation and enable hooks run, it is the active scene, so the
  // copies they make (pools, effects) belong to it and go when it unloads.
  Scene* savedActive = activeScene_;
  const uint64_t sets = gActiveSceneSets;
  activeScene_ = raw;
  BeginConstruction();
  sceneTable_[buildIndex].builder(*this, *raw);
  buildScene_ = saved;
  EndConstruction();
  // Unless a hook chose the active scene itself.
  if (sets == gActiveSceneSets && savedActive && savedActive->loaded_) activeScene_ = savedActive;
}

void World::IntegrateUnload(int buildIndex) {
  if (buildIndex == 0) return;  // the persistent scene stays
  Scene* scene = GetSceneByBuildIndex(buildIndex);
  if (!scene) return;
  // Destroy only appends to toDestroy_, so objects_ can be iterated safely here. The objects go
  // while the Scene still exists, since each holds a raw pointer to it.
  for (auto& o : objects_)
    if (o->GetScene() == scene && !o->parent_) Destroy(o.get());
  CollectDestroyed();
  scene->loaded_ = false;
  if (activeScene_ == scene) activeScene_ = GetSceneByBuildIndex(0);
  std::erase_if(scenes_, [scene](const std::unique_ptr<Scene>& s) { return s.get() == scene; });
}

// ---- application life ----

void World::PostApplicationPause(bool paused) { pendingPause_.push_back(paused); }

void World::PostMainThread(std::function<void()> fn) { mainThreadQueue_.push_back(std::move(fn)); }

// ---- the frame ----

void World::AddSystem(FrameSystem* system) {
  // Systems are not owned. They must outlive the world or be removed first, as its destructor
  // still reports destroyed objects to them. The stable sort keeps equal StepOrder values in the
  // order they were added.
  systems_.push_back(system);
  std::stable_sort(systems_.begin(), systems_.end(),
                   [](FrameSystem* a, FrameSystem* b) { return a->StepOrder() < b->StepOrder(); });
}

void World::RemoveSystem(FrameSystem* system) { std::erase(systems_, system); }

void World::FrameBoundary() {
  if (!pendingOps_.empty()) {
    // Swapped out so that operations queued by hooks during this loop wait for the next boundary.
    std::vector<PendingOp> ops;
    ops.swap(pendingOps_);
    for (auto& op : ops) {
      if (op.kind == 0) IntegrateLoad(op.buildIndex);
      if (op.kind == 1) IntegrateUnload(op.buildIndex);
      op.op->done_ = true;
    }
  }
  if (!pendingPause_.empty()) {
    std::vector<bool> pauses;
    pauses.swap(pendingPause_);
    for (bool p : pauses) {
      // Indexed with the size read afresh, as a pause hook may add components and reallocate the
      // vector.
      for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c->created_ && !c->destroyed_) c->OnApplicationPause(p);
      }
    }
  }
  if (!mainThreadQueue_.empty()) {
    mainThreadRunning_.clear();
    // Trades the two buffers so both keep their capacity. A function posted by a running one lands
    // in the other buffer and runs at the next boundary.
    mainThreadRunning_.swap(mainThreadQueue_);
    for (auto& fn : mainThreadRunning_) fn();
    mainThreadRunning_.clear();
  }
}

void World::EnsureStarted(Component* c) {
  if (c->started_) return;
  // Set before OnStart, so a nested call for the same component returns at once.
  c->started_ = true;
  // A first-enable hook makes its objects in its own scene, even before the loader has made that
  // scene the active one: a freshly loaded scene starts while the persistent scene is still active.
  Scene* own = c->object_->scene_;
  if (!own || own == activeScene_ || !own->loaded_) {
    c->OnStart();
    return;
  }
  Scene* savedActive = activeScene_;
  const uint64_t sets = gActiveSceneSets;
  activeScene_ = own;
  c->OnStart();
  if (sets == gActiveSceneSets) activeScene_ = savedActive;
}

// Starts the live components not yet started, in creation order; parked ones leave the list until
// they go live again.
void World::RunStarts() {
  if (pendingStart_.empty()) return;
  runningStarts_ = true;
  // The size is read on each turn, so components created by an OnStart are appended and started in
  // this same pass if live.
  for (startCursor_ = 0; startCursor_ < pendingStart_.size(); ++startCursor_) {
    Component* c = pendingStart_[startCursor_];
    if (!c->started_ && Live(c)) EnsureStarted(c);
  }
  runningStarts_ = false;
  std::erase_if(pendingStart_, [](Component* c) {
    // Keeps live components that were inserted behind the cursor and so missed this pass. For the
    // rest, clearing awaitingStart_ lets Listen queue them again if they were never started.
    if (!c->started_ && !c->destroyed_ && Live(c)) return false;
    c->awaitingStart_ = false;
    return true;
  });
}

void World::Frame(float realDelta) {
  // 1. boundary
  FrameBoundary();
  Time::Clock::BeginFrame(realDelta);
  // 2. input
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FrameBegin();
  // 3. first-enable hooks
  RunStarts();
  // 4. physics steps
  if (Time::TimeScale() > 0.f) {
    // Leftover time carries over: with a 0.02 step, a scaled delta of 0.05 runs two steps and
    // leaves 0.01 for the next frame.
    stepAccumulator_ += Time::DeltaTime();
    int steps = 0;
    while (stepAccumulator_ + kStepEpsilon >= Time::FixedDeltaTime() && steps < Time::MAX_STEPS_PER_FRAME) {
      // Read again each step because a hook may change it; the local copy keeps the simulated and
      // subtracted time equal.
      const float step = Time::FixedDeltaTime();
      Time::Clock::SetInFixedStep(true);
      Walk(HOOK_FIXED_STEP, [this](Component* c) {
        EnsureStarted(c);
        c->OnFixedStep();
      });
      for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->PhysicsStep(step);
      Time::Clock::SetInFixedStep(false);
      stepAccumulator_ -= step;
      ++fixedSteps_;
      ++steps;
    }
    if (steps == Time::MAX_STEPS_PER_FRAME && stepAccumulator_ > Time::FixedDeltaTime())
      stepAccumulator_ = 0;  // too far behind: drop the debt rather than spiral
    // The epsilon can allow a step slightly early, leaving a tiny negative remainder.
    if (stepAccumulator_ < 0) stepAccumulator_ = 0;
  }
  // 5. per-frame updates
  Walk(HOOK_UPDATE, [this](Component* c) {
    // Covers components that went live after RunStarts, so OnStart still comes before their first
    // update.
    EnsureStarted(c);
    c->OnUpdate();
  });
  // 6. routines
  routines_.ResumeFrame();
  // 7. after-update hooks
  Walk(HOOK_LATE_UPDATE, [](Component* c) {
    // Does not start anything: a component that went live too late for this frame's update walk
    // waits until a later pass has started it.
    if (c->started_) c->OnLateUpdate();
  });
  // 8. visibility, then render
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Visibility();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Render();
  // 9. end-of-frame waits
  routines_.ResumeEndOfFrame();
  routines_.Collect();
  // 10. deferred destruction, next frame
  CollectDestroyed();
  Time::Clock::EndFrame();
}

}  // namespace Korvane

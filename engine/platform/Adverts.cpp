#include "engine/platform/Adverts.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/time/Time.h"

namespace Korvane {
namespace {
AdvertService*& CurrentService() {
  static AdvertService* s = nullptr;
  return s;
}
const std::string EMPTY;
}  // namespace

// ---- the interface ----

AdvertService::AdvertService() : self_(std::make_shared<AdvertService*>(this)) {}

AdvertService::~AdvertService() {
  *self_ = nullptr;
  if (CurrentService() == this) CurrentService() = nullptr;
}

AdvertService* AdvertService::Current() { return CurrentService(); }
void AdvertService::SetCurrent(AdvertService* service) { CurrentService() = service; }

void AdvertService::AddListener(AdvertListener* listener) {
  if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
    listeners_.push_back(listener);
}

void AdvertService::RemoveListener(AdvertListener* listener) { std::erase(listeners_, listener); }

void AdvertService::Raise(const std::function<void(AdvertListener&)>& call) {
  // A listener may add or remove listeners (itself included) from inside its callback.
  std::vector<AdvertListener*> snapshot = listeners_;
  for (AdvertListener* l : snapshot)
    if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) call(*l);
}

void AdvertService::Post(std::function<void(AdvertListener&)> call) {
  World* world = World::Current();
  if (!world) {
    Raise(call);
    return;
  }
  std::weak_ptr<AdvertService*> weak = self_;
  world->PostMainThread([weak, call = std::move(call)] {
    if (auto self = weak.lock(); self && *self) (*self)->Raise(call);
  });
}

void AdvertService::PostReady(std::string placement) {
  Post([p = std::move(placement)](AdvertListener& l) { l.OnAdvertReady(p); });
}
void AdvertService::PostError(std::string message) {
  Post([m = std::move(message)](AdvertListener& l) { l.OnAdvertError(m); });
}
void AdvertService::PostStart(std::string placement) {
  Post([p = std::move(placement)](AdvertListener& l) { l.OnAdvertStart(p); });
}
void AdvertService::PostFinish(std::string placement, ShowResult result) {
  Post([p = std::move(placement), result](AdvertListener& l) { l.OnAdvertFinish(p, result); });
}
void AdvertService::RaiseFinishNow(const std::string& placement, ShowResult result) {
  Raise([&](AdvertListener& l) { l.OnAdvertFinish(placement, result); });
}

// ---- the local stand-in ----

LocalAdvertService::LocalAdvertService(World& world, LocalAdvertSettings settings)
    : world_(world), loadSeconds_(std::max(0.f, settings.loadSeconds)) {
  for (auto& p : settings.placements) slots_.push_back({std::move(p), 0.f, false});
  world_.AddSystem(this);
}

LocalAdvertService::~LocalAdvertService() {
  world_.RemoveSystem(this);
  if (IsShowing()) {
    std::string placement = slots_[static_cast<size_t>(showing_)].def.name;
    showing_ = -1;
    RaiseFinishNow(placement, ShowResult::Failed);
  }
}

int LocalAdvertService::Find(std::string_view placement) const {
  for (size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].def.name == placement) return static_cast<int>(i);
  return -1;
}

void LocalAdvertService::Initialize(std::string_view gameId, bool testMode) {
  if (initialized_) return;
  initialized_ = true;
  gameId_ = gameId;
  testMode_ = testMode;
  for (Slot& s : slots_) {
    s.loadLeft = loadSeconds_;
    s.ready = false;
  }
  Log::Info("Advert service started (local stand-in" + std::string(testMode ? ", test mode" : "") + ").");
}

bool LocalAdvertService::IsReady(std::string_view placement) const {
  int i = Find(placement);
  return initialized_ && i >= 0 && slots_[static_cast<size_t>(i)].ready && !IsShowing();
}

void LocalAdvertService::Show(std::string_view placement) {
  int i = Find(placement);
  if (!initialized_) return PostError("Adverts are not initialised.");
  if (i < 0) return PostError("There is no advert placement '" + std::string(placement) + "'.");
  if (IsShowing()) return PostError("An advert is already showing.");
  Slot& s = slots_[static_cast<size_t>(i)];
  if (!s.ready) return PostError("The advert placement '" + s.def.name + "' is not ready.");
  s.ready = false;
  showing_ = i;
  elapsed_ = 0;
  PostStart(s.def.name);
}

const std::string& LocalAdvertService::ShowingPlacement() const {
  return IsShowing() ? slots_[static_cast<size_t>(showing_)].def.name : EMPTY;
}

float LocalAdvertService::SecondsLeft() const {
  return IsShowing() ? std::max(0.f, slots_[static_cast<size_t>(showing_)].def.seconds - elapsed_) : 0.f;
}

float LocalAdvertService::SecondsUntilSkip() const {
  if (!IsShowing()) return -1.f;
  float after = slots_[static_cast<size_t>(showing_)].def.skippableAfter;
  return after < 0.f ? -1.f : std::max(0.f, after - elapsed_);
}

bool LocalAdvertService::SkipAllowed() const { return IsShowing() && SecondsUntilSkip() == 0.f; }

bool LocalAdvertService::Skip() {
  if (!SkipAllowed()) return false;
  End(ShowResult::Skipped);
  return true;
}

void LocalAdvertService::Fail() {
  if (IsShowing()) End(ShowResult::Failed);
}

void LocalAdvertService::End(ShowResult result) {
  Slot& s = slots_[static_cast<size_t>(showing_)];
  showing_ = -1;
  s.loadLeft = loadSeconds_;
  PostFinish(s.def.name, result);
}

void LocalAdvertService::FrameBegin() {
  float dt = Time::UnscaledDeltaTime();
  if (IsShowing()) {
    elapsed_ += dt;
    if (elapsed_ >= slots_[static_cast<size_t>(showing_)].def.seconds) End(ShowResult::Finished);
  }
  if (!initialized_) return;
  for (size_t i = 0; i < slots_.size(); ++i) {
    Slot& s = slots_[i];
    if (s.ready || static_cast<int>(i) == showing_) continue;
    s.loadLeft -= dt;
    if (s.loadLeft > 0.f) continue;
    s.ready = true;
    PostReady(s.def.name);
  }
}

// ---- the test double ----

TestAdvertService::Answer& TestAdvertService::For(const std::string& placement) {
  for (Answer& a : answers_)
    if (a.placement == placement) return a;
  Answer a;
  a.placement = placement;
  answers_.push_back(std::move(a));
  return answers_.back();
}

const TestAdvertService::Answer* TestAdvertService::Find(std::string_view placement) const {
  for (const Answer& a : answers_)
    if (a.placement == placement) return &a;
  return nullptr;
}

void TestAdvertService::SetReady(const std::string& placement, bool ready) {
  Answer& a = For(placement);
  bool became = ready && !a.ready;
  a.ready = ready;
  if (became) PostReady(placement);
}

void TestAdvertService::SetShowResult(const std::string& placement, ShowResult result) { For(placement).result = result; }

void TestAdvertService::SetShowError(const std::string& placement, std::string message) {
  For(placement).error = std::move(message);
}

void TestAdvertService::Initialize(std::string_view gameId, bool testMode) {
  ++initializeCalls_;
  initialized_ = true;
  gameId_ = gameId;
  testMode_ = testMode;
}

bool TestAdvertService::IsReady(std::string_view placement) const {
  const Answer* a = Find(placement);
  return a && a->ready;
}

void TestAdvertService::Show(std::string_view placement) {
  std::string name(placement);
  shows_.push_back(name);
  const Answer* a = Find(placement);
  if (a && !a->error.empty()) return PostError(a->error);
  if (!a || !a->ready) return PostError("The advert placement '" + name + "' is not ready.");
  if (holding_) return PostError("An advert is already showing.");
  PostStart(name);
  if (hold_) {
    holding_ = true;
    held_ = name;
    return;
  }
  PostFinish(name, a->result);
}

void TestAdvertService::FinishHeldShow(ShowResult result) {
  if (!holding_) return;
  holding_ = false;
  PostFinish(held_, result);
}

}  // namespace Korvane

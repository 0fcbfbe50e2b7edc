/*
 * Queues advert events and hands them to listeners at a later point of the World's frame, for two
 * services built on one base. Post fills a slot and asks the World once for a Flush, which raises
 * the calls in the order they were posted. The base also keeps a list of live services, so that a
 * Flush outliving its service does nothing. The local service moves its countdowns on in
 * FrameBegin, while the test service answers from values set beforehand.
 */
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

namespace {
struct LiveService {
  const AdvertService* service;
  uint64_t serial;
};
std::vector<LiveService>& LiveServices() {
  static std::vector<LiveService> live;
  return live;
}
uint64_t NextSerial() {
  static uint64_t next = 0;
  return ++next;
}
}  // namespace

AdvertService::AdvertService() : serial_(NextSerial()) {
  LiveServices().push_back({this, serial_});
  snapshot_.reserve(8);
  // A show posts at most a few calls a frame; slots with room for a placement's name or a short error.
  pending_.resize(8);
  flushing_.resize(8);
  for (auto* calls : {&pending_, &flushing_})
    for (PendingCall& call : *calls) call.text.reserve(64);
}

AdvertService::~AdvertService() {
  std::erase_if(LiveServices(), [this](const LiveService& l) { return l.service == this; });
  if (CurrentService() == this) CurrentService() = nullptr;
}

// The address is only compared, never followed, since the service may be gone. The serial tells
// apart a new service at the same address: a Flush posted by serial 3 is refused once serial 4
// lives there.
bool AdvertService::IsLive(const AdvertService* service, uint64_t serial) {
  for (const LiveService& l : LiveServices())
    if (l.service == service) return l.serial == serial;
  return false;
}

AdvertService* AdvertService::Current() { return CurrentService(); }
void AdvertService::SetCurrent(AdvertService* service) { CurrentService() = service; }

void AdvertService::AddListener(AdvertListener* listener) {
  if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
    listeners_.push_back(listener);
}

void AdvertService::RemoveListener(AdvertListener* listener) { std::erase(listeners_, listener); }

void AdvertService::Raise(CallKind kind, const std::string& text, ShowResult result) {
  // A listener may add or remove listeners (itself included) from inside its callback; a raise
  // inside a raise takes a copy of its own.
  std::vector<AdvertListener*> nested;
  std::vector<AdvertListener*>& snapshot = raising_ ? nested : snapshot_;
  snapshot.assign(listeners_.begin(), listeners_.end());
  ++raising_;
  for (AdvertListener* l : snapshot) {
    // The copy may hold a listener removed by an earlier callback, perhaps already destroyed, so
    // its pointer is looked up in the current list before use. One added during the raise is not
    // in the copy and waits for the next.
    if (std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end()) continue;
    switch (kind) {
      case CallKind::Ready: l->OnAdvertReady(text); break;
      case CallKind::Error: l->OnAdvertError(text); break;
      case CallKind::Start: l->OnAdvertStart(text); break;
      case CallKind::Finish: l->OnAdvertFinish(text, result); break;
    }
  }
  --raising_;
}

void AdvertService::Post(CallKind kind, std::string_view text, ShowResult result) {
  World* world = World::Current();
  // Without a World there is no frame boundary to wait for, so the listeners run inside the
  // posting call.
  if (!world) {
    Raise(kind, std::string(text), result);
    return;
  }
  // pendingCount_ is the number of slots in use and pending_.size() the number that exist; slots
  // are overwritten rather than erased, to keep their string buffers.
  if (pendingCount_ == pending_.size()) pending_.emplace_back();
  PendingCall& call = pending_[pendingCount_++];
  call.kind = kind;
  call.text.assign(text);
  call.result = result;
  if (flushPosted_) return;
  flushPosted_ = true;
  // Two plain words: small enough for the function object to hold without a heap block.
  world->PostMainThread([service = this, serial = serial_] {
    if (IsLive(service, serial)) service->Flush();
  });
}

void AdvertService::Flush() {
  // Calls posted by a listener from here wait for the next frame boundary, as they always have.
  flushPosted_ = false;
  // After the swap a listener that posts writes to pending_ while the loop reads flushing_, so
  // growing one cannot move the calls being read.
  std::swap(pending_, flushing_);
  const size_t count = pendingCount_;
  pendingCount_ = 0;
  for (size_t i = 0; i < count; ++i) {
    const PendingCall& call = flushing_[i];
    Raise(call.kind, call.text, call.result);
  }
}

// Only a Finish carries its result to the listeners; Failed merely fills the field for the other
// kinds.
void AdvertService::PostReady(std::string_view placement) { Post(CallKind::Ready, placement, ShowResult::Failed); }
void AdvertService::PostError(std::string_view message) { Post(CallKind::Error, message, ShowResult::Failed); }
void AdvertService::PostStart(std::string_view placement) { Post(CallKind::Start, placement, ShowResult::Failed); }
void AdvertService::PostFinish(std::string_view placement, ShowResult result) {
  Post(CallKind::Finish, placement, result);
}
void AdvertService::RaiseFinishNow(const std::string& placement, ShowResult result) {
  Raise(CallKind::Finish, placement, result);
}

// ---- the local stand-in ----

LocalAdvertService::LocalAdvertService(World& world, LocalAdvertSettings settings)
    : world_(world), loadSeconds_(std::max(0.f, settings.loadSeconds)) {
  for (auto& p : settings.placements) slots_.push_back({std::move(p), 0.f, false});
  world_.AddSystem(this);
}

LocalAdvertService::~LocalAdvertService() {
  world_.RemoveSystem(this);
  // A posted finish would be dropped, as IsLive fails once this object is gone, so it is raised
  // directly. The name is copied and showing_ cleared first, so listeners already see no show
  // running.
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

// With skippableAfter = 2 the result is 1.5 at 0.5 s elapsed and 0 from 2 s on; a negative
// skippableAfter, or no show at all, gives -1. The clamp to 0 is what lets SkipAllowed compare
// exactly.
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

// Callers must make sure a show is running, since showing_ is used as an index. Show has already
// cleared ready, so the restarted countdown is what makes the placement available again.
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
    // Ending comes before the loading pass, so this frame's time already counts toward the reload:
    // with loadSeconds = 0.5 and dt = 0.1, 0.4 s remain after this frame.
    if (elapsed_ >= slots_[static_cast<size_t>(showing_)].def.seconds) End(ShowResult::Finished);
  }
  if (!initialized_) return;
  for (size_t i = 0; i < slots_.size(); ++i) {
    Slot& s = slots_[i];
    // Other placements go on loading during a show. Skipping the ready ones means each load posts
    // a single OnAdvertReady.
    if (s.ready || static_cast<int>(i) == showing_) continue;
    s.loadLeft -= dt;
    if (s.loadLeft > 0.f) continue;
    s.ready = true;
    PostReady(s.def.name);
  }
}

// ---- the test double ----

TestAdvertService::Answer& TestAdvertService::For(std::string_view placement) {
  // The returned reference holds only until another placement is added, since growing answers_ may
  // move its elements. Entries are never removed, so the indices in shows_ and held_ stay valid.
  for (Answer& a : answers_)
    if (a.placement == placement) return a;
  Answer a;
  a.placement = std::string(placement);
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
  // Only a change from not ready to ready is announced; setting it ready twice in a row posts
  // once.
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

std::vector<std::string> TestAdvertService::Shows() const {
  std::vector<std::string> out;
  for (int i : shows_) out.push_back(answers_[static_cast<size_t>(i)].placement);
  return out;
}

void TestAdvertService::Show(std::string_view placement) {
  const Answer& a = For(placement);
  const int index = static_cast<int>(&a - answers_.data());
  // The request is recorded before the checks, so Shows also lists refused ones. A set error wins
  // over readiness, and readiness over a held show.
  shows_.push_back(index);
  if (!a.error.empty()) return PostError(a.error);
  if (!a.ready) return PostError("The advert placement '" + a.placement + "' is not ready.");
  if (holding_) return PostError("An advert is already showing.");
  PostStart(a.placement);
  if (hold_) {
    holding_ = true;
    held_ = index;
    return;
  }
  PostFinish(a.placement, a.result);
}

// The result passed here is used in place of the one set for the placement.
void TestAdvertService::FinishHeldShow(ShowResult result) {
  if (!holding_) return;
  holding_ = false;
  PostFinish(answers_[static_cast<size_t>(held_)].placement, result);
}

}  // namespace Korvane

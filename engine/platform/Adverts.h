// The advert service: rewarded and plain video placements behind one interface. Listener
// callbacks never arrive inside the call that caused them: they are queued to the next frame
// boundary of the World (World::PostMainThread), on the main thread.
//
// Two services come with the engine: LocalAdvertService, a stand-in that "shows" an advert as a
// countdown in real time (the UI draws it full-screen from its state) and always ends a show with
// a finish or an error; and TestAdvertService, a double that answers as a test tells it to.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/World.h"

namespace Korvane {

enum class ShowResult : uint8_t { Failed, Skipped, Finished };

class AdvertListener {
 public:
  virtual ~AdvertListener() = default;
  virtual void OnAdvertReady(const std::string& /*placement*/) {}
  virtual void OnAdvertError(const std::string& /*message*/) {}
  virtual void OnAdvertStart(const std::string& /*placement*/) {}
  virtual void OnAdvertFinish(const std::string& /*placement*/, ShowResult /*result*/) {}
};

class AdvertService {
 public:
  AdvertService();
  virtual ~AdvertService();
  AdvertService(const AdvertService&) = delete;
  AdvertService& operator=(const AdvertService&) = delete;

  virtual bool IsInitialized() const = 0;
  virtual void Initialize(std::string_view gameId, bool testMode) = 0;
  virtual bool IsReady(std::string_view placement) const = 0;
  // Ends, at a later frame boundary, with OnAdvertStart then OnAdvertFinish, or with OnAdvertError.
  virtual void Show(std::string_view placement) = 0;

  // A listener is told once per callback however often it was added; removing it during a
  // callback keeps it from the callbacks that follow.
  void AddListener(AdvertListener* listener);
  void RemoveListener(AdvertListener* listener);
  int ListenerCount() const { return static_cast<int>(listeners_.size()); }

  // The service game code talks to; the application installs one. Null until then.
  static AdvertService* Current();
  static void SetCurrent(AdvertService* service);

 protected:
  void PostReady(std::string_view placement);
  void PostError(std::string_view message);
  void PostStart(std::string_view placement);
  void PostFinish(std::string_view placement, ShowResult result);
  // Straight to the listeners, for a service that is going away and cannot wait for a frame.
  void RaiseFinishNow(const std::string& placement, ShowResult result);

 private:
  // Callbacks wait here for the frame boundary in reused slots, so an advert's steps allocate
  // nothing once the slots have held a placement's name.
  enum class CallKind : uint8_t { Ready, Error, Start, Finish };
  struct PendingCall {
    CallKind kind = CallKind::Ready;
    std::string text;
    ShowResult result = ShowResult::Failed;
  };
  void Post(CallKind kind, std::string_view text, ShowResult result);
  void Flush();
  void Raise(CallKind kind, const std::string& text, ShowResult result);
  static bool IsLive(const AdvertService* service, uint64_t serial);

  std::vector<AdvertListener*> listeners_;
  std::vector<AdvertListener*> snapshot_;  // the listeners as a raise began
  int raising_ = 0;
  std::vector<PendingCall> pending_, flushing_;
  size_t pendingCount_ = 0;
  bool flushPosted_ = false;
  uint64_t serial_ = 0;  // told apart from a later service at the same address
};

// ---- the local stand-in ----

struct LocalAdvertPlacement {
  std::string name;
  float seconds = 5;           // length of the "video"
  float skippableAfter = -1;   // seconds before the skip button works; negative: never (rewarded)
};

struct LocalAdvertSettings {
  std::vector<LocalAdvertPlacement> placements = {
      {"video", 5.f, 2.f}, {"repairKitReward", 5.f, -1.f}, {"multiplyCollectionReward", 5.f, -1.f}};
  float loadSeconds = 0.5f;  // after initialising, and again after each show, before a placement is ready
};

// Ticks as a frame system of the World it is given; end it before that World.
class LocalAdvertService final : public AdvertService, public FrameSystem {
 public:
  explicit LocalAdvertService(World& world, LocalAdvertSettings settings = {});
  ~LocalAdvertService() override;  // a show still running ends as Failed, at once

  bool IsInitialized() const override { return initialized_; }
  void Initialize(std::string_view gameId, bool testMode) override;
  bool IsReady(std::string_view placement) const override;
  void Show(std::string_view placement) override;

  // What the full-screen advert shows.
  bool IsShowing() const { return showing_ >= 0; }
  const std::string& ShowingPlacement() const;
  float SecondsLeft() const;
  bool SkipAllowed() const;
  float SecondsUntilSkip() const;  // 0 once allowed; negative when the placement never allows it
  const std::string& GameId() const { return gameId_; }
  bool TestMode() const { return testMode_; }

  // The skip button: ends the show as Skipped when allowed; false (and nothing happens) otherwise.
  bool Skip();
  // The advert could not go on (closed by the system): ends the show as Failed.
  void Fail();

  void FrameBegin() override;  // counts down in real time, so a paused game's advert still ends

 private:
  struct Slot {
    LocalAdvertPlacement def;
    float loadLeft = 0;
    bool ready = false;
  };
  int Find(std::string_view placement) const;
  void End(ShowResult result);

  World& world_;
  std::vector<Slot> slots_;
  float loadSeconds_;
  std::string gameId_;
  bool testMode_ = false;
  bool initialized_ = false;
  int showing_ = -1;
  float elapsed_ = 0;
};

// ---- the test double ----

class TestAdvertService final : public AdvertService {
 public:
  TestAdvertService() { shows_.reserve(64); }
  // What to answer.
  void SetReady(const std::string& placement, bool ready);  // becoming ready also raises OnAdvertReady
  void SetShowResult(const std::string& placement, ShowResult result);  // Finished unless set
  void SetShowError(const std::string& placement, std::string message);  // Show then reports this error
  void SetHoldShows(bool hold) { hold_ = hold; }  // Show only starts; FinishHeldShow ends it
  void FinishHeldShow(ShowResult result);

  // What was asked.
  int InitializeCalls() const { return initializeCalls_; }
  const std::string& GameId() const { return gameId_; }
  bool TestMode() const { return testMode_; }
  std::vector<std::string> Shows() const;

  bool IsInitialized() const override { return initialized_; }
  void Initialize(std::string_view gameId, bool testMode) override;
  bool IsReady(std::string_view placement) const override;
  void Show(std::string_view placement) override;

 private:
  struct Answer {
    std::string placement;
    bool ready = false;
    ShowResult result = ShowResult::Finished;
    std::string error;
  };
  Answer& For(std::string_view placement);
  const Answer* Find(std::string_view placement) const;
  std::vector<Answer> answers_;
  std::vector<int> shows_;  // indices into answers_, so recording a show allocates nothing
  std::string gameId_;
  int held_ = -1;
  bool testMode_ = false;
  bool initialized_ = false;
  bool hold_ = false;
  bool holding_ = false;
  int initializeCalls_ = 0;
};

}  // namespace Korvane

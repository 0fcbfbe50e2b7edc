// korvane-sim's registry of parts. Each part of the sim (the drive and its bot, the lane objects'
// counts, the traffic counts, ...) lives in its own file and registers itself there with
// KORVANE_SIM_PART, so adding a part edits no other file. A part declares its options (parsed by
// its ParseArg, listed in the usage), its summary keys (JsonFields/TextSummary, printed in the
// order of the parts) and the moments --shot-when may wait for.
//
// The run, in order: every part is made (its constructor registers usage lines and moments); the
// command line is read (--shot-when by the registry, the rest by each part in turn); the game
// starts; each part's Begin runs, in part order; the frames run; the summary prints each part's
// fields in part order.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Korvane {
class World;
}

namespace Korvane::Sim {

class SimRegistry;

class SimPart {
 public:
  virtual ~SimPart() = default;
  // Sees the whole command line before any option is taken (for options another part owns).
  virtual void Prescan(int /*argc*/, char** /*argv*/) {}
  // Takes the option at argv[i] (and its value, moving i) if it is this part's.
  virtual bool ParseArg(int /*argc*/, char** /*argv*/, int& /*i*/) { return false; }
  // After the game scene was asked for; false (with the reason printed) stops the run.
  virtual bool Begin(World& /*world*/) { return true; }
  // Summary: JSON fields, each with its leading comma; text lines, each ending in a newline.
  virtual std::string JsonFields() const { return ""; }
  virtual std::string TextSummary() const { return ""; }
  // True when the part saw the run go wrong (it printed why): the sim then exits with 1.
  virtual bool Failed() const { return false; }
};

// A moment --shot-when NAME waits for: `arm` runs when it is asked for (before the run), and the
// screenshot is taken once `ready` has held after a frame.
struct ShotMoment {
  std::string name;
  std::function<void()> arm;
  std::function<bool()> ready;
};

class SimRegistry {
 public:
  using Factory = std::function<std::unique_ptr<SimPart>(SimRegistry&)>;

  // Called by KORVANE_SIM_PART before main; parts run in ascending `order`, then by name.
  static bool AddFactory(int order, const char* name, Factory factory);

  // Makes every registered part.
  void CreateParts();
  const std::vector<std::unique_ptr<SimPart>>& Parts() const { return parts_; }

  // A usage line fragment, e.g. "[--bot] [--input FILE]".
  void AddUsage(std::string text) { usage_.push_back(std::move(text)); }
  const std::vector<std::string>& Usage() const { return usage_; }
  void AddShotMoment(ShotMoment moment) { moments_.push_back(std::move(moment)); }
  // "a, b or c": the moment names, for messages and the usage.
  std::string ShotMomentNames(const char* separator = ", ", const char* last = " or ") const;

  void Prescan(int argc, char** argv);
  // Takes argv[i] if it is --shot-when or a part's option; exits with a message on a bad value.
  bool ParseArg(int argc, char** argv, int& i);
  // The moment asked for with --shot-when, or null.
  const ShotMoment* Shot() const { return shot_; }

  bool Begin(World& world);
  std::string JsonFields() const;
  std::string TextSummary() const;
  bool Failed() const;

 private:
  std::vector<std::unique_ptr<SimPart>> parts_;
  std::vector<std::string> usage_;
  std::vector<ShotMoment> moments_;
  const ShotMoment* shot_ = nullptr;
};

}  // namespace Korvane::Sim

// Registers the part `Type` (constructed from a SimRegistry&) to run at `order`. Use once, at
// namespace scope in Korvane::Sim, in the part's own .cpp file.
#define KORVANE_SIM_PART(Type, order)                                                                 \
  [[maybe_unused]] static const bool kSimPartRegistered_##Type = ::Korvane::Sim::SimRegistry::AddFactory( \
      order, #Type, [](::Korvane::Sim::SimRegistry& r) -> std::unique_ptr<::Korvane::Sim::SimPart> {   \
        return std::make_unique<Type>(r);                                                             \
      })

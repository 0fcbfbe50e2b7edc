/*
 * Collects part factories before main, makes the parts in a fixed order and then passes each stage
 * of the run to them in that order. CreateParts has to come before the other stages, which loop
 * over parts_ and would find it empty. Options go to the first part that takes them, and summaries
 * are joined from all parts.
 */
#include "apps/korvane-sim/SimRegistry.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <tuple>

namespace Korvane::Sim {
namespace {

struct Entry {
  int order;
  std::string name;
  SimRegistry::Factory factory;
};

// Filled before main by the parts' static registrations, whose order across files is unspecified:
// the parts are sorted before they are made.
std::vector<Entry>& Entries() {
  // Made on first use, so a registration from another file works however early it runs.
  static std::vector<Entry> entries;
  return entries;
}

}  // namespace

bool SimRegistry::AddFactory(int order, const char* name, Factory factory) {
  Entries().push_back({order, name, std::move(factory)});
  // The value only gives the macro's static bool something to be initialised with.
  return true;
}

void SimRegistry::CreateParts() {
  std::vector<Entry> sorted = Entries();
  // Equal orders are settled by name, so the result does not depend on link order.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const Entry& a, const Entry& b) { return std::tie(a.order, a.name) < std::tie(b.order, b.name); });
  for (Entry& e : sorted) parts_.push_back(e.factory(*this));
}

std::string SimRegistry::ShotMomentNames(const char* separator, const char* last) const {
  std::string s;
  for (size_t i = 0; i < moments_.size(); ++i) {
    if (i) s += i + 1 == moments_.size() ? last : separator;
    s += moments_[i].name;
  }
  return s;
}

void SimRegistry::Prescan(int argc, char** argv) {
  for (auto& p : parts_) p->Prescan(argc, argv);
}

bool SimRegistry::ParseArg(int argc, char** argv, int& i) {
  if (std::strcmp(argv[i], "--shot-when") == 0) {
    if (i + 1 >= argc) {
      std::fprintf(stderr, "--shot-when needs %s\n", ShotMomentNames().c_str());
      std::exit(2);
    }
    const std::string what = argv[++i];
    for (const ShotMoment& m : moments_)
      if (m.name == what) {
        // Points into moments_, so no moment may be added after this: a growing vector would move
        // its elements. Parts add theirs in their constructors, before options are read.
        shot_ = &m;
        if (m.arm) m.arm();
        return true;
      }
    std::fprintf(stderr, "--shot-when: %s, not \"%s\"\n", ShotMomentNames().c_str(), what.c_str());
    std::exit(2);
  }
  for (auto& p : parts_)
    if (p->ParseArg(argc, argv, i)) return true;
  return false;
}

bool SimRegistry::Begin(World& world) {
  // Stops at the first part that fails; later parts are not begun.
  for (auto& p : parts_)
    if (!p->Begin(world)) return false;
  return true;
}

std::string SimRegistry::JsonFields() const {
  std::string s;
  for (const auto& p : parts_) s += p->JsonFields();
  return s;
}

std::string SimRegistry::TextSummary() const {
  std::string s;
  for (const auto& p : parts_) s += p->TextSummary();
  return s;
}

bool SimRegistry::Failed() const {
  bool failed = false;
  // Failed() stands on the left of the ||, so each part is still asked after one has failed.
  for (const auto& p : parts_) failed = p->Failed() || failed;
  return failed;
}

}  // namespace Korvane::Sim

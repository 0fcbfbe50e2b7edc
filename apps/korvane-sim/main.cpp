// korvane-sim: runs the game's frame loop headless with a fixed simulated frame time and prints a summary.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "apps/korvane-sim/Bench.h"
#include "apps/korvane-sim/GameSim.h"
#include "apps/korvane-sim/RoadDrive.h"
#include "apps/korvane-sim/Screenshot.h"
#include "apps/korvane-sim/TrafficSim.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/HeadlessRunner.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace {
void Usage() {
  std::fprintf(stderr, "usage: korvane-sim [--seed N] [--seconds S] [--time-scale S] [--json]\n"
               "                   [--screenshot FILE.png [--width W --height H] [--shot-when traffic|police|train|showcase]]\n"
               "                   [--bot] [--input FILE] [--record FILE] [--trace FILE] [--lane-showcase]\n"
               "                   [--bench] [--no-game]\n");
}
}  // namespace

int main(int argc, char** argv) {
  using namespace Korvane;
  uint64_t seed = 1;
  double seconds = 10;
  float timeScale = 1;
  bool json = false;
  Sim::Screenshot screenshot;
  Sim::GameSim game;
  Sim::TrafficSim traffic;
  Sim::Bench bench;
  bool secondsGiven = false;
  for (int i = 1; i < argc; ++i) {
    if (screenshot.ParseArg(argc, argv, i)) continue;
    if (game.ParseArg(argc, argv, i)) continue;
    if (traffic.ParseArg(argc, argv, i) || bench.ParseArg(argc, argv, i)) continue;
    std::string a = argv[i];
    auto next = [&]() -> const char* {
      if (i + 1 >= argc) {
        Usage();
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--seed") seed = std::strtoull(next(), nullptr, 10);
    else if (a == "--seconds") seconds = std::strtod(next(), nullptr), secondsGiven = true;
    else if (a == "--time-scale") timeScale = std::strtof(next(), nullptr);
    else if (a == "--json") json = true;
    else if (a == "--help" || a == "-h") {
      Usage();
      return 0;
    } else {
      std::fprintf(stderr, "unknown option %s\n", a.c_str());
      Usage();
      return 2;
    }
  }
  if (bench.Requested()) {
    // The benchmark is a bot's drive.
    char bot[] = "--bot";
    char* botArgs[] = {argv[0], bot};
    int k = 1;
    game.ParseArg(2, botArgs, k);
    if (!secondsGiven) seconds = Sim::Bench::DEFAULT_SECONDS;
  }
  setvbuf(stdout, nullptr, _IOLBF, 0);
  Random::Seed(seed);
  Time::Clock::Reset();
  World world;
  if (timeScale != 1.f) {
    Time::SetTimeScale(timeScale);
    if (timeScale > 0) Time::SetFixedDeltaTime(timeScale * Time::DEFAULT_FIXED_STEP);
  }
  HeadlessRunner runner(world);
  Sim::RoadDrive drive;
  if (!game.Begin(world)) return 1;
  if (game.Enabled()) {
    drive.Begin(world);
    traffic.Begin(world);
  }
  if (screenshot.Requested() && !screenshot.Begin(world)) return 1;
  auto t0 = std::chrono::steady_clock::now();
  int64_t frames = 0;
  if (bench.Requested()) frames = bench.Run(world, runner.FrameTime(), seconds);
  else if (screenshot.Requested() && traffic.ShotRequested())
    frames = screenshot.RunUntil(runner, seconds, [&] { return traffic.ShotReady(); });
  else frames = screenshot.Requested() ? screenshot.Run(runner, seconds) : runner.RunFor(seconds);
  if (screenshot.Requested() && !screenshot.Write()) return 1;
  double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  if (json) {
    std::printf("{\"frames\":%lld,\"fixedSteps\":%lld,\"gameSeconds\":%.4f,\"realSeconds\":%.4f,\"errors\":%d%s}\n",
                static_cast<long long>(frames), static_cast<long long>(world.FixedStepCount()), Time::GameTime(), real,
                Log::ErrorCount(),
                (game.JsonFields() + drive.JsonFields() + traffic.JsonFields() + bench.JsonFields()).c_str());
  } else {
    std::printf("frames %lld, fixed steps %lld, game seconds %.3f, real seconds %.3f, errors %d\n",
                static_cast<long long>(frames), static_cast<long long>(world.FixedStepCount()), Time::GameTime(), real,
                Log::ErrorCount());
    std::printf("%s%s%s%s", game.TextSummary().c_str(), drive.TextSummary().c_str(), traffic.TextSummary().c_str(),
                bench.TextSummary().c_str());
  }
  return 0;
}

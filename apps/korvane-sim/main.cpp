// korvane-sim: runs the game's frame loop headless with a fixed simulated frame time and prints a summary.
// The headless runner, the screenshot, the benchmark and the game's start-up are the sim's own; every
// other part registers itself in SimRegistry from its own file.
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "apps/korvane-sim/Bench.h"
#include "apps/korvane-sim/GameSim.h"
#include "apps/korvane-sim/RenderBench.h"
#include "apps/korvane-sim/Screenshot.h"
#include "apps/korvane-sim/SimRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/HeadlessRunner.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace {
// These limits are inclusive. The lowest run length is a millionth of a second rather than zero,
// and the highest is 365 days, or 31,536,000 seconds.
constexpr double MIN_SECONDS = 1e-6;
constexpr double MAX_SECONDS = 365.0 * 24 * 3600;
constexpr double MAX_TIME_SCALE = 100;
constexpr double MIN_FRAME_RATE = 10;
constexpr double MAX_FRAME_RATE = 1000;

void Usage(const Korvane::Sim::SimRegistry& registry) {
  std::string parts;
  for (const std::string& u : registry.Usage()) parts += " " + u;
  std::fprintf(stderr,
               "usage: korvane-sim [--seed N] [--seconds S] [--time-scale S] [--frame-rate N] [--json]\n"
               "                   [--screenshot FILE.png [--width W --height H] [--shot-when %s]]\n"
               "                   [--bench [--traffic N]] [--render-bench] [--render-scale S] [--no-game] [--save FILE] [--save-after FILE]%s\n",
               registry.ShotMomentNames("|", "|").c_str(), parts.c_str());
}
// Numbers from the command line are taken whole or refused: a typo must not run a different test.
bool ParseSeed(const char* text, uint64_t& out) {
  // Signs are refused up front because strtoull accepts them and wraps negatives: "-1" would
  // become 18446744073709551615. Empty text would otherwise pass as 0.
  if (!text || !*text || *text == '-' || *text == '+') return false;
  char* end = nullptr;
  // strtoull sets errno on overflow but does not clear it on success, so an older error would make
  // a good seed look bad.
  errno = 0;
  const unsigned long long v = std::strtoull(text, &end, 10);
  // Parsing stops at the first character that is not a digit, so "12x" leaves end on the x and is
  // refused. The seed is written only after this check, so a refusal leaves the caller's value
  // alone.
  if (errno != 0 || *end != '\0') return false;
  out = v;
  return true;
}

bool ParseNumber(const char* text, double low, double high, double& out) {
  if (!text || !*text) return false;
  char* end = nullptr;
  const double v = std::strtod(text, &end);
  // strtod also reads "nan" and "inf". A NaN compares false against both bounds and would slip
  // through the range test, hence isfinite, which also catches overflow such as "1e999".
  if (*end != '\0' || !std::isfinite(v) || v < low || v > high) return false;
  out = v;
  return true;
}

[[noreturn]] void Refuse(const std::string& option, const char* value, const char* expected) {
  std::fprintf(stderr, "korvane-sim: %s wants %s, not \"%s\"\n", option.c_str(), expected, value ? value : "");
  std::exit(2);
}
}  // namespace

// Exit codes: 2 for a bad command line, 1 when set-up, writing the screenshot or a part's own
// verdict fails, and 0 otherwise, including after --help.
int main(int argc, char** argv) {
  using namespace Korvane;
  uint64_t seed = 1;
  double seconds = 10;
  float timeScale = 1;
  bool json = false;
  Sim::Screenshot screenshot;
  Sim::GameSim game;
  Sim::Bench bench;
  Sim::RenderBench renderBench;
  Sim::SimRegistry registry;
  registry.CreateParts();
  registry.Prescan(argc, argv);
  bool secondsGiven = false;
  int frameRate = 60;
  for (int i = 1; i < argc; ++i) {
    // The first owner to return true takes the option and the later ones are not asked, so this
    // order decides who wins if two accept the same name. The sim's own options below are tried
    // last.
    if (screenshot.ParseArg(argc, argv, i) || game.ParseArg(argc, argv, i)) continue;
    if (registry.ParseArg(argc, argv, i) || bench.ParseArg(argc, argv, i)) continue;
    if (renderBench.ParseArg(argc, argv, i)) continue;
    std::string a = argv[i];
    // Captures i by reference, so taking a value also moves the loop past it. Whatever follows is
    // taken as the value: "--seed --json" is refused as a bad seed instead of turning on JSON.
    auto next = [&]() -> const char* {
      if (i + 1 >= argc) {
        Usage(registry);
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--seed") {
      const char* v = next();
      if (!ParseSeed(v, seed)) Refuse(a, v, "a whole number from 0");
    } else if (a == "--seconds") {
      const char* v = next();
      if (!ParseNumber(v, MIN_SECONDS, MAX_SECONDS, seconds)) Refuse(a, v, "seconds above 0, at most a year");
      // Needed because "--seconds 10" equals the default; without the flag, a benchmark would
      // replace a length the user asked for.
      secondsGiven = true;
    } else if (a == "--time-scale") {
      const char* v = next();
      double scale = 1;
      if (!ParseNumber(v, 0, MAX_TIME_SCALE, scale)) Refuse(a, v, "a time scale from 0 to 100");
      timeScale = static_cast<float>(scale);
    } else if (a == "--frame-rate") {
      const char* v = next();
      double rate = 60;
      // The range test alone would let 59.94 through, and the cast below would cut it to 59.
      if (!ParseNumber(v, MIN_FRAME_RATE, MAX_FRAME_RATE, rate) || rate != std::floor(rate))
        Refuse(a, v, "whole frames per second from 10 to 1000");
      frameRate = static_cast<int>(rate);
    }
    else if (a == "--render-scale") {
      const char* v = next();
      double scale = 1;
      if (!ParseNumber(v, 0.25, 1, scale)) Refuse(a, v, "a fraction of the screen from 0.25 to 1");
      screenshot.SetRenderScale(static_cast<float>(scale));
      renderBench.SetRenderScale(static_cast<float>(scale));
    }
    else if (a == "--json") json = true;
    else if (a == "--help" || a == "-h") {
      Usage(registry);
      return 0;
    } else {
      std::fprintf(stderr, "unknown option %s\n", a.c_str());
      Usage(registry);
      return 2;
    }
  }
  // Checked after the loop so that --traffic and --bench may come in either order.
  if (bench.TrafficGiven() && !bench.Requested()) {
    std::fprintf(stderr, "korvane-sim: --traffic is a variant of --bench's drive; give --bench too\n");
    return 2;
  }
  if (bench.Requested() || renderBench.Requested()) {
    // The benchmarks are a bot's drive.
    char bot[] = "--bot";
    // Laid out like a real command line, with the program name at index 0, so the option is read
    // at index 1. The text is a local array because argv entries are not const.
    char* botArgs[] = {argv[0], bot};
    int k = 1;
    registry.ParseArg(2, botArgs, k);
    if (!secondsGiven)
      seconds = renderBench.Requested() ? Sim::RenderBench::DEFAULT_SECONDS : Sim::Bench::DEFAULT_SECONDS;
  }
  setvbuf(stdout, nullptr, _IOLBF, 0);
  Random::Seed(seed);
  Time::Clock::Reset();
  World world;
  if (timeScale != 1.f) {
    Time::SetTimeScale(timeScale);
    // The fixed step grows with the scale: at 2 it is twice the default. Scale 0 keeps the
    // existing step, since the product would be a step of zero.
    if (timeScale > 0) Time::SetFixedDeltaTime(timeScale * Time::DEFAULT_FIXED_STEP);
  }
  // The accepted rates give frame times from 0.1 down to 0.001 seconds, and the divisor cannot be
  // zero.
  HeadlessRunner runner(world, 1.f / static_cast<float>(frameRate));
  if (!game.Begin(world)) return 1;
  if (bench.Requested()) bench.ApplyContentVariant();
  if (game.Enabled() && !registry.Begin(world)) return 1;
  if (screenshot.Requested() && !screenshot.Begin(world, game.Enabled())) return 1;
  if (renderBench.Requested() && !renderBench.Begin(world)) return 1;
  // Started after all set-up, so real seconds leave out loading. The clock is read after the
  // screenshot is written, so that time does count.
  auto t0 = std::chrono::steady_clock::now();
  int64_t frames = 0;
  const Sim::ShotMoment* shot = registry.Shot();
  // Only one branch drives the frames. With both benchmarks requested the render benchmark runs,
  // matching the choice of default length above.
  if (renderBench.Requested()) frames = renderBench.Run(world, runner.FrameTime(), seconds);
  else if (bench.Requested()) frames = bench.Run(world, runner.FrameTime(), seconds);
  else if (screenshot.Requested() && shot)
    frames = screenshot.RunUntil(runner, seconds, [shot] { return shot->ready(); });
  else frames = screenshot.Requested() ? screenshot.Run(runner, seconds) : runner.RunFor(seconds);
  if (screenshot.Requested() && !screenshot.Write()) return 1;
  double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  // Without the game, no part ran: only the frame loop's own figures.
  const std::string fields = game.Enabled() ? game.JsonFields() + screenshot.JsonFields() + registry.JsonFields() : "";
  const std::string text = game.Enabled() ? game.TextSummary() + screenshot.TextSummary() + registry.TextSummary() : "";
  if (json) {
    // The extra fields follow the error count directly, so each non-empty piece must bring its own
    // leading comma; empty ones still leave a valid object.
    std::printf("{\"frames\":%lld,\"fixedSteps\":%lld,\"gameSeconds\":%.4f,\"realSeconds\":%.4f,\"errors\":%d%s}\n",
                static_cast<long long>(frames), static_cast<long long>(world.FixedStepCount()), Time::GameTime(), real,
                Log::ErrorCount(), (fields + bench.JsonFields() + renderBench.JsonFields()).c_str());
  } else {
    std::printf("frames %lld, fixed steps %lld, game seconds %.3f, real seconds %.3f, errors %d\n",
                static_cast<long long>(frames), static_cast<long long>(world.FixedStepCount()), Time::GameTime(), real,
                Log::ErrorCount());
    // The summaries are joined with nothing between them, so each must end its own lines.
    std::printf("%s%s%s", text.c_str(), bench.TextSummary().c_str(), renderBench.TextSummary().c_str());
  }
  // A part that saw the run go wrong (a car that stopped driving by itself) fails it, after the summary.
  return registry.Failed() ? 1 : 0;
}

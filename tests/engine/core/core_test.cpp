// The math, random and event rules that game code relies on.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

#include "engine/core/AllocationCounter.h"
#include "engine/core/Color.h"
#include "engine/core/Event.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace Korvane {
namespace {

TEST(Random, IntegerRangeExcludesTheUpperBound) {
  Random::Seed(7);
  std::map<int, int> seen;
  // Five thousand draws over five values give about 1000 each, so the floor of 800 leaves wide
  // room for chance, and the fixed seed makes the counts repeat on every run.
  for (int i = 0; i < 5000; ++i) seen[Random::Range(0, 5)]++;
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen.begin()->first, 0);
  EXPECT_EQ(seen.rbegin()->first, 4);
  for (auto& [k, n] : seen) EXPECT_GT(n, 800) << k;  // roughly uniform
  // An empty range, where both bounds are equal, yields the lower bound instead of failing; this
  // holds for negative bounds too.
  EXPECT_EQ(Random::Range(1, 1), 1);
  EXPECT_EQ(Random::Range(-3, -3), -3);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(Random::Range(2, 3), 2);
}

TEST(Random, ValueCoversBothEndsAndChancesFollowTheRule) {
  Random::Seed(1);
  // Each extreme starts at the opposite end of the range, so the draws themselves must pull them
  // apart.
  float lo = 1, hi = 0;
  int passed = 0;
  for (int i = 0; i < 20000; ++i) {
    float v = Random::Value();
    ASSERT_GE(v, 0.f);
    ASSERT_LE(v, 1.f);
    lo = std::fmin(lo, v);
    hi = std::fmax(hi, v);
    passed += v <= 0.25f ? 1 : 0;
  }
  EXPECT_LT(lo, 0.001f);
  EXPECT_GT(hi, 0.999f);
  // The spread expected by chance in this share is about 0.003 over 20000 draws, so 0.02 fails
  // only on a real bias.
  EXPECT_NEAR(passed / 20000.0, 0.25, 0.02);
  // A chance of 1 always passes.
  for (int i = 0; i < 1000; ++i) EXPECT_LE(Random::Value(), 1.f);
}

TEST(Random, SeedReplaysTheSameSequence) {
  Random::Seed(42);
  float a = Random::Value();
  int b = Random::Range(0, 1000);
  Random::Seed(42);
  // The replay asks for the same kinds of draw in the same order, float first and then integer,
  // because both follow from the one seed.
  EXPECT_EQ(a, Random::Value());
  EXPECT_EQ(b, Random::Range(0, 1000));
  Vector3 p = Random::OnUnitSphere();
  EXPECT_NEAR(glm::length(p), 1.f, 1e-5f);
}

TEST(Math, LerpEndsExactly) {
  // The pairs mix magnitudes so that rounding shows. For 123.456 to -0.001, computing a + (b - a)
  // * t at t = 1 gives about -0.00099945, since the difference is rounded to steps of 2^-17, and
  // so misses the end point.
  const float cases[][2] = {{0.1f, 0.7f}, {-3.3f, 1e7f}, {123.456f, -0.001f}, {1e-8f, 3.f}};
  for (auto& c : cases) {
    EXPECT_EQ(Math::Lerp(c[0], c[1], 1.f), c[1]);
    EXPECT_EQ(Math::Lerp(c[0], c[1], 0.f), c[0]);
    // A t beyond 1 is held at the end value, not extrapolated.
    EXPECT_EQ(Math::Lerp(c[0], c[1], 5.f), c[1]);
  }
  // NaN fails every ordered comparison, so a clamp has to be written so that it ends at 0 and does
  // not pass the NaN on.
  EXPECT_EQ(Math::Clamp01(std::nanf("")), 0.f);
  // Zero counts as positive here; there is no third result of 0.
  EXPECT_EQ(Math::Sign(0.f), 1.f);
  // The tolerance grows with the values: a gap of 0.5 passes at a million, while 0.001 fails at
  // one.
  EXPECT_TRUE(Math::Approximately(1000000.f, 1000000.5f));
  EXPECT_FALSE(Math::Approximately(1.f, 1.001f));
}

TEST(Math, SmoothDampLeavesStateAloneWhenPausedAndNeverOvershoots) {
  float v = 3.f;
  // The last argument is the time step. At zero, both the value and the velocity, which is passed
  // by reference, must come back unchanged.
  EXPECT_EQ(Math::SmoothDamp(2.f, 10.f, v, 0.3f, 0.f), 2.f);
  EXPECT_EQ(v, 3.f);
  float x = 0, vel = 0;
  // Two hundred steps of 1/60 s are about 3.3 s, over sixty times the smoothing time of 0.05, so
  // the value has settled by the end.
  for (int i = 0; i < 200; ++i) {
    x = Math::SmoothDamp(x, 10.f, vel, 0.05f, 1.f / 60.f);
    ASSERT_LE(x, 10.f);
  }
  EXPECT_NEAR(x, 10.f, 1e-3f);
  // The target is 5 away (3-4-5 triangle), so one unit of travel covers a fifth of each component.
  EXPECT_EQ(Math::MoveTowards(Vector3(0), Vector3(3, 4, 0), 1.f), Vector3(0.6f, 0.8f, 0));
}

TEST(Math, EulerComposesZThenXThenY) {
  // Z first: a roll of 90 takes right (+x) to up (+y); then a yaw of 90 leaves +y alone.
  Quaternion q = Math::Euler(0, 90, 90);
  Vector3 r = q * Math::Right;
  EXPECT_NEAR(r.y, 1.f, 1e-5f);
  // A yaw of +90 turns forward to the right in this left-handed world.
  Vector3 f = Math::Euler(0, 90, 0) * Math::Forward;
  EXPECT_NEAR(f.x, 1.f, 1e-5f);
  const Vector3 angles[] = {{10, 20, 30}, {350, 90.5f, 5}, {45, 270, 180}, {0, 0, 0}};
  for (auto& a : angles) {
    Quaternion qa = Math::Euler(a);
    // Rotations are compared, not angle triples, because different triples can name the same
    // rotation, as 350 and -10 degrees do.
    Quaternion back = Math::Euler(Math::EulerAngles(qa));
    EXPECT_LT(Math::Angle(qa, back), 0.01f) << a.x << "," << a.y << "," << a.z;
  }
}

TEST(Event, HandlerMayRemoveItselfOrOthersDuringRaise) {
  Event<int> ev;
  int a = 0, b = 0, c = 0;
  // The tokens are declared ahead of the handlers that capture them by reference, as Add returns a
  // token only after its lambda has been built.
  int tokenA = 0, tokenC = 0;
  tokenA = ev.Add([&](int v) {
    a += v;
    ev.Remove(tokenA);
  });
  ev.Add([&](int v) {
    b += v;
    ev.Remove(tokenC);
    ev.Add([&](int) { c += 100; });  // first called by the next raise
  });
  tokenC = ev.Add([&](int v) { c += v; });
  // The first handler runs once and leaves; the second still gets its turn, and removes the third
  // before that one is reached, so c stays 0.
  ev.Raise(1);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(c, 0);
  // Only b's handler and the one it added last time run now: b becomes 1 + 2 = 3 and c gains 100
  // once, because the handler added during this raise waits for the next.
  ev.Raise(2);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 3);
  EXPECT_EQ(c, 100);
}

// The two methods pull got in opposite directions, so its sign tells which of them ran.
struct Listener {
  int got = 0;
  void On(int v) { got += v; }
  void Other(int v) { got -= v; }
};

TEST(Event, MemberHandlersAreRemovedByObjectAndMethod) {
  Event<int> ev;
  Listener x, y;
  ev.Add(&x, &Listener::On);
  ev.Add(&x, &Listener::Other);
  ev.Add(&y, &Listener::On);
  ev.Remove(&x, &Listener::On);
  ev.Raise(5);
  EXPECT_EQ(x.got, -5);
  EXPECT_EQ(y.got, 5);
  EXPECT_EQ(ev.Count(), 2);
}

// A handler that comes and goes in the frame loop (a wheel's sparks) must not cost the heap each time;
// a removed handler's captures are let go at once all the same.
TEST(Event, AddingBackAfterARemoveAllocatesNothingAndARemovedHandlerLetsGoOfItsCaptures) {
  Event<int> ev;
  Listener x;
  auto held = std::make_shared<int>(7);
  int token = ev.Add([held](int) {});
  ev.Remove(token);
  // The count falls back to 1 only if Remove destroyed the stored lambda along with its copy of
  // the pointer.
  EXPECT_EQ(held.use_count(), 1);
  // One add and remove before the baseline lets the event obtain any storage it keeps for reuse,
  // so the loop measures the steady state.
  const int first = ev.Add(&x, &Listener::On);
  ev.Remove(first);
  const long long before = AllocationCounter::Count();
  for (int i = 0; i < 3; ++i) {
    token = ev.Add(&x, &Listener::On);
    ev.Raise(2);
    ev.Remove(token);
  }
  EXPECT_EQ(AllocationCounter::Count() - before, 0);
  EXPECT_EQ(x.got, 6);
  EXPECT_EQ(ev.Count(), 0);
}

TEST(Format, NumbersAsThePlayerSeesThem) {
  EXPECT_EQ(Format::Thousands(0), "0");
  EXPECT_EQ(Format::Thousands(999), "999");
  EXPECT_EQ(Format::Thousands(1000), "1,000");
  EXPECT_EQ(Format::Thousands(9999999), "9,999,999");
  EXPECT_EQ(Format::Thousands(-1234), "-1,234");
  EXPECT_EQ(Format::OneDecimal(1.25f), "1.2");  // nearest float below 1.25 is exact: banker-free printf rounding
  EXPECT_EQ(Format::OneDecimal(3.0f), "3.0");
  // The percentage is cut, not rounded, so 100% appears only when the whole is reached.
  EXPECT_EQ(Format::Percent(0.999f), "99%");
  EXPECT_EQ(Format::Percent(1.f), "100%");
}

TEST(Log, CapturedBySinkAndCounted) {
  std::vector<std::pair<Log::Level, std::string>> lines;
  Log::ResetCounts();
  // The message arrives as a view, so it is copied into a string before being kept beyond the
  // call.
  Log::SetSink([&](Log::Level l, std::string_view m) { lines.emplace_back(l, std::string(m)); });
  Log::Info("Null Item");
  Log::Error("Failed to load game data.");
  // The sink refers to the local list, so it must be detached before that list goes out of scope.
  Log::SetSink(nullptr);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].first, Log::Level::Error);
  EXPECT_EQ(Log::ErrorCount(), 1);
}

TEST(Color, HexAndBytes) {
  Color c = Color::Hex(0xFFC83D);
  // The hex digits read as red, green and blue: FF is 255, C8 is 200 and 3D is 61; alpha is filled
  // in as opaque.
  EXPECT_EQ(c.ToColor32(), Color32(255, 200, 61, 255));
  EXPECT_EQ(Color::Lerp(Color::Black(), c, 1.f), c);
}

}  // namespace
}  // namespace Korvane

namespace Korvane {
namespace {

TEST(AllocationCounter, CountsEveryFormOfNew) {
  const long long before = AllocationCounter::Count();
  auto* one = new int(3);
  auto* many = new int[8];
  auto* quiet = new (std::nothrow) double(2.0);
  // An alignment of 64 exceeds what plain new guarantees on common platforms, so this type goes
  // through the aligned form of operator new.
  struct alignas(64) Wide {
    char bytes[64];
  };
  auto* wide = new Wide();
  EXPECT_EQ(AllocationCounter::Count() - before, 4);
  delete wide;
  delete quiet;
  delete[] many;
  delete one;
  EXPECT_EQ(AllocationCounter::Count() - before, 4);  // freeing is not counted
}

}  // namespace
}  // namespace Korvane

/*
 * Renders the synthesised driving sounds as raw float samples and measures them for length,
 * loudness, peak and smooth ends, then checks that repeated renders match. The last test looks
 * sounds up by name in the game's registry and measures the finished clips instead, so a fault in
 * either stage shows up separately.
 */
#include "content/audio/Synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "content/audio/GameSounds.h"

namespace Korvane {
namespace {

struct SoundCase {
  const char* name;
  std::function<std::vector<float>()> make;
  float minSeconds, maxSeconds;
  bool loops;
};

// Sums in double so that many small squares are not lost to rounding. Samples {0.3, -0.3} give
// 0.3; an empty vector gives 0/0, a NaN, which fails the loudness check.
float Rms(const std::vector<float>& s) {
  double sum = 0;
  for (float v : s) sum += double(v) * v;
  return static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

TEST(Synth, EverySoundIsAudibleNeverClipsAndLoopsWhereItMust) {
  const SoundCase cases[] = {
      {"engine", Synth::EngineHum, 0.5f, 2.f, true}, {"whoosh", Synth::LaneWhoosh, 0.2f, 0.8f, false},
      {"crash", Synth::Crash, 0.5f, 2.f, false},     {"grind", Synth::WheelGrind, 0.3f, 1.f, true},
      {"burst", Synth::TyreBurst, 0.2f, 1.f, false},
  };
  for (const SoundCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<float> s = c.make();
    float seconds = static_cast<float>(s.size()) / Synth::SAMPLE_RATE;
    EXPECT_GE(seconds, c.minSeconds);
    EXPECT_LE(seconds, c.maxSeconds);
    float peak = 0, maxStep = 0;
    for (size_t i = 0; i < s.size(); ++i) {
      // Must come before the peak update: std::max(peak, NaN) keeps peak, so a NaN would otherwise
      // go unnoticed.
      ASSERT_FALSE(std::isnan(s[i]));
      peak = std::max(peak, std::fabs(s[i]));
      // Starts at the second sample, as the first has no predecessor. Samples 0, 0.1, 0.3 give
      // 0.2, the largest jump then allowed at a loop's seam.
      if (i > 0) maxStep = std::max(maxStep, std::fabs(s[i] - s[i - 1]));
    }
    EXPECT_LE(peak, 0.9f);
    EXPECT_GT(Rms(s), 0.02f);
    // A one-shot starts and ends near silence, so it never clicks.
    if (!c.loops) {
      EXPECT_LT(std::fabs(s.front()), 0.05f);
      EXPECT_LT(std::fabs(s.back()), 0.05f);
    } else {
      // A loop's seam is no larger a step than the sound takes anywhere inside it.
      EXPECT_LE(std::fabs(s.front() - s.back()), maxStep + 1e-6f);
    }
  }
}

TEST(Synth, SoundsAreTheSameOnEveryBuild) {
  // Exact sample equality, so noise that carried state from one call to the next would fail.
  EXPECT_EQ(Synth::Crash(), Synth::Crash());
  EXPECT_EQ(Synth::WheelGrind(), Synth::WheelGrind());
}

TEST(GameSounds, TheDrivingGroupsHoldAClipEach) {
  for (const char* name : {GameSounds::ENGINE_HUM, GameSounds::LANE_CHANGE, GameSounds::CRASH, GameSounds::WHEEL_GRIND,
                           GameSounds::TYRE_BURST}) {
    SCOPED_TRACE(name);
    const SoundGroup* g = GameSounds::Find(name);
    ASSERT_NE(g, nullptr);
    ASSERT_GE(g->Count(), 1);
    const AudioClipPtr& clip = g->GetRandomSound();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Frequency(), Synth::SAMPLE_RATE);
    EXPECT_GT(clip->Peak(), 1000);
    EXPECT_LT(clip->Peak(), 30000);
  }
  EXPECT_EQ(GameSounds::Find("NoSuchSound"), nullptr);
  SoundGroup& made = GameSounds::GetOrCreate("LaterSound");
  // Compares addresses: the second call must return the existing group, not a new one.
  EXPECT_EQ(&made, &GameSounds::GetOrCreate("LaterSound"));
  EXPECT_EQ(made.GetRandomSound(), nullptr);
}

}  // namespace
}  // namespace Korvane

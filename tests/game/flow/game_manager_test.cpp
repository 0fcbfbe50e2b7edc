// The game manager: persistent managers, pause and play with and without slow motion.
#include "tests/game/flow/RunLoopKit.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/Screen.h"
#include "game/fx/SoundManager.h"
#include "game/services/SceneLoadManager.h"

namespace Korvane::RunLoopKit {
namespace {

using Management::GameManager;

TEST_F(RunLoop, FindsThePersistentManagersAndKeepsTheScreenAwake) {
  // Starts from a different setting, so that NEVER_SLEEP at the end can only come from the code
  // under test.
  Screen::SetSleepTimeout(Screen::SYSTEM_SETTING);
  ASSERT_NE(GameManager::GlobalInfo(), nullptr);
  ASSERT_NE(GameManager::SceneLoadManager(), nullptr);
  EXPECT_NE(GameManager::SceneLoadManager()->ScreenFade(), nullptr);
  EXPECT_FALSE(GameManager::IsPaused());
  EXPECT_TRUE(GameManager::AllowPause());
  EXPECT_EQ(GameManager::SlowMotionTimeScale(), 1.f);
  Frame();
  EXPECT_NE(GameManager::GlobalInfo()->SoundManager()->SoundSettings(), nullptr) << "saved volumes applied at start";
  EXPECT_EQ(Screen::SleepTimeout(), Screen::NEVER_SLEEP);
}

TEST_F(RunLoop, PlayAndPauseRaiseTheirEventAndHoldTheAudio) {
  AudioSystemOptions options;
  // The null backend lets the audio system exist without a sound device.
  options.backend = AudioBackendKind::Null;
  AudioSystem audio(*world, options);
  std::vector<bool> raised;
  GameManager::OnPlayPauseEvent().Add([&](bool play) { raised.push_back(play); });
  GameManager::Pause();
  EXPECT_TRUE(GameManager::IsPaused());
  EXPECT_TRUE(AudioListener::IsPaused());
  EXPECT_EQ(Time::TimeScale(), 0.f);
  EXPECT_EQ(Time::FixedDeltaTime(), GameManager::BASE_FIXED_STEP);
  GameManager::Play();
  EXPECT_FALSE(GameManager::IsPaused());
  EXPECT_FALSE(AudioListener::IsPaused());
  EXPECT_EQ(Time::TimeScale(), 1.f);
  // One event per call, in order: Pause raises false and Play raises true.
  EXPECT_EQ(raised, (std::vector<bool>{false, true}));
}

TEST_F(RunLoop, PauseDuringSlowMotionResumesAtTheSlowScale) {
  SoundManager* sound = GameManager::GlobalInfo()->SoundManager();
  // The time scale and the pitch differ on purpose, so mixing them up would show. The fixed step
  // shrinks with the time scale: 0.02 s * 0.25 = 0.005 s.
  GameManager::BeginSlowMotion(0.25f, 0.4f);
  EXPECT_EQ(Time::TimeScale(), 0.25f);
  EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.005f);
  EXPECT_EQ(sound->SFXPitch(), 0.4f);
  GameManager::Pause();
  EXPECT_EQ(Time::TimeScale(), 0.f);
  EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.005f) << "the step is left as it was";
  GameManager::Play();
  // Play has to restore the slow scale that was in force before the pause. Going back to 1 would
  // end the slow motion early while the step and the pitch were still slowed.
  EXPECT_EQ(Time::TimeScale(), 0.25f);
  EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.005f);
  GameManager::EndSlowMotion();
  EXPECT_EQ(Time::TimeScale(), 1.f);
  EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.02f);
  EXPECT_EQ(sound->SFXPitch(), 1.f);
  EXPECT_FALSE(GameManager::SlowMotion());
}

TEST_F(RunLoop, SlowMotionKeepsFiftyPhysicsStepsPerRealSecond) {
  GameManager::BeginSlowMotion(0.25f, 0.25f);
  const int64_t before = world->FixedStepCount();
  Frame(60);
  // Sixty frames are one real second, or 0.25 s of scaled time. At a step of 0.005 s that makes 50
  // steps; with the step left at 0.02 s it would be only about 12. The tolerance of 1 allows for
  // time left over between steps.
  EXPECT_NEAR(static_cast<double>(world->FixedStepCount() - before), 50.0, 1.0);
}

}  // namespace
}  // namespace Korvane::RunLoopKit

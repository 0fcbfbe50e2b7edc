// The screen fade: a fade out covers and silences, a fade in clears and switches the pass off, a
// fade cut short by another releases whoever waited on it, and no duration divides by zero.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "game/fx/ScreenFade.h"
#include "tests/game/fx/FxKit.h"

namespace Korvane::FxTest {
namespace {

// Waits on one fade as the retry and the scene loader do, and records what happened after it.
class FadeWaiter : public Component {
 public:
  // Must be set before Wait is started, because the routine goes through it straight away.
  ScreenFade* fade = nullptr;
  bool released = false;
  Routine Wait(FadeMode mode, float duration, bool disableOnEnd) {
    // The routine resumes both when the fade completes and when another fade cuts it short, so
    // `released` says only that the wait is over.
    co_await fade->Fade(mode, duration, disableOnEnd);
    released = true;
  }
};

class Fades : public FxWorld {
 protected:
  void SetUp() override {
    FxWorld::SetUp();
    fade = world->CreateObject("SceneLoadManager")->AddComponent<ScreenFade>();
    // Turns the four events into one ordered list of names, so a test can check the order of
    // events and also that one is missing. The init capture gives each listener its own copy of
    // the name, which stays valid after the loop.
    for (auto [ev, name] :
         {std::pair{&fade->OnBeginFadeOutEvent, "beginOut"}, std::pair{&fade->OnCompleteFadeOutEvent, "completeOut"},
          std::pair{&fade->OnBeginFadeInEvent, "beginIn"}, std::pair{&fade->OnCompleteFadeInEvent, "completeIn"}})
      ev->Add([this, n = std::string(name)] { events.push_back(n); });
  }
  // Each waiter sits on its own object. Starting the routine runs it up to its first wait, so the
  // fade has already begun when this returns, without a frame.
  FadeWaiter* Waiter(FadeMode mode, float duration, bool disableOnEnd) {
    auto* w = world->CreateObject("waiter")->AddComponent<FadeWaiter>();
    w->fade = fade;
    w->StartRoutine(w->Wait(mode, duration, disableOnEnd));
    return w;
  }
  ScreenFade* fade = nullptr;
  std::vector<std::string> events;
};

TEST_F(Fades, AFadeOutCoversTheScreenSilencesTheSoundAndStaysOn) {
  EXPECT_FALSE(fade->FadeCamera()->Enabled()) << "no pass while clear";
  FadeWaiter* w = Waiter(FadeMode::Out, 1.f, false);
  EXPECT_EQ(events, std::vector<std::string>{"beginOut"});
  EXPECT_TRUE(fade->Fading());
  Frame(30);
  // 30 frames are half of the one second. The tolerance of 0.05 allows for three frames either
  // way.
  EXPECT_NEAR(fade->Progress(), 0.5f, 0.05f);
  // The volume runs against the fade as one minus the progress, which is why both are near a half
  // here.
  EXPECT_NEAR(AudioListener::Volume(), 0.5f, 0.05f);
  // Makes 62 frames in all, two more than the second needs, so rounding in the summed frame times
  // cannot leave the fade just short of its end.
  Frame(32);
  EXPECT_EQ(fade->Progress(), 1.f);
  EXPECT_EQ(AudioListener::Volume(), 0.f);
  EXPECT_FALSE(fade->Fading());
  // Gives the waiting routine a frame to resume after the fade has completed.
  Frame();
  EXPECT_TRUE(w->released);
  EXPECT_EQ(events, (std::vector<std::string>{"beginOut", "completeOut"}));
  EXPECT_TRUE(fade->FadeCamera()->Enabled()) << "the colour stays on during a load";
  EXPECT_EQ(fade->FadeCamera()->ImagePass(), fade->FadeMaterial());
}

TEST_F(Fades, AFadeInCutsAFadeOutShortAndReleasesBothTheRetryAndTheLoaderWaitingOnIt) {
  FadeWaiter* retry = Waiter(FadeMode::Out, 1.f, false);
  // Built by hand, since the Waiter helper would start its fade at once and this one has to begin
  // halfway through the other.
  FadeWaiter* loader = world->CreateObject("loader")->AddComponent<FadeWaiter>();
  loader->fade = fade;
  Frame(30);
  // The loader's own fade cuts the retry's fade out halfway.
  loader->StartRoutine(loader->Wait(FadeMode::In, 1.f, true));
  // Read before a frame has passed: the progress goes from about a half straight to one, without
  // running through the rest of the fade out.
  EXPECT_NEAR(fade->Progress(), 1.f, 0.02f) << "jumps to covered and fades in from there";
  // Two frames let the retry's routine resume, while the loader's fade of one second has barely
  // begun.
  Frame(2);
  EXPECT_TRUE(retry->released) << "a cut fade releases its waiter";
  EXPECT_FALSE(loader->released);
  Frame(62);
  EXPECT_TRUE(loader->released);
  EXPECT_EQ(fade->Progress(), 0.f);
  EXPECT_EQ(events, (std::vector<std::string>{"beginOut", "beginIn", "completeIn"}))
      << "the cut fade out never completes";
  EXPECT_FALSE(fade->Fading());
  EXPECT_FALSE(fade->Enabled());
  EXPECT_FALSE(fade->FadeCamera()->Enabled());
}

TEST_F(Fades, ADurationOfZeroOrLessIsCompleteEvenWhileTimeStands) {
  for (float duration : {0.f, -1.f}) {
    SCOPED_TRACE(duration);
    // The fixture lives through both durations, so the events of the first would otherwise be
    // counted in the second.
    events.clear();
    // With time standing still no progress can come from elapsed time, so the fade has to be
    // completed outright.
    Time::SetTimeScale(0);
    FadeWaiter* w = Waiter(FadeMode::Out, duration, false);
    Frame(2);
    EXPECT_EQ(fade->Progress(), 1.f);
    EXPECT_TRUE(w->released);
    EXPECT_EQ(events, (std::vector<std::string>{"beginOut", "completeOut"}));
    Time::SetTimeScale(1);
    // Clears the screen again, so the next duration starts from a progress of zero and cannot pass
    // on the state left by this one.
    Waiter(FadeMode::In, 0.f, true);
    Frame(2);
    EXPECT_EQ(fade->Progress(), 0.f);
  }
}

TEST_F(Fades, AFadeDoesNotAdvanceWhileTheGameIsPaused) {
  FadeWaiter* w = Waiter(FadeMode::Out, 1.f, false);
  Frame(15);
  const float before = fade->Progress();
  Time::SetTimeScale(0);
  // 120 frames would be two seconds of running time, twice the fade. The comparison below is exact
  // because a paused frame adds nothing.
  Frame(120);
  EXPECT_EQ(fade->Progress(), before);
  EXPECT_FALSE(w->released);
  Time::SetTimeScale(1);
  // The 15 frames before the pause and these 60 make 75, past the 60 that the fade needs.
  Frame(60);
  EXPECT_TRUE(w->released);
}

}  // namespace
}  // namespace Korvane::FxTest

// A bare world stepped at 60 frames a second, with the null audio device, for the effect pools,
// the fade and the sound manager.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace Korvane::FxTest {

class FxWorld : public ::testing::Test {
 protected:
  static constexpr float FRAME = 1.f / 60.f;
  void SetUp() override {
    Time::Clock::Reset();
    world = std::make_unique<World>();
    AudioSystemOptions options;
    options.backend = AudioBackendKind::Null;
    audio = std::make_unique<AudioSystem>(*world, options);
  }
  void TearDown() override {
    audio.reset();
    world.reset();
    Time::Clock::Reset();
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) world->Frame(FRAME);
  }
  std::unique_ptr<World> world;
  std::unique_ptr<AudioSystem> audio;
};

}  // namespace Korvane::FxTest

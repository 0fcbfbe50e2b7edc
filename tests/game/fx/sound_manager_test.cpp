// The sound manager keeps the saved volumes and the mixer in step, and a save with volumes the
// mixer cannot use reaches it clamped.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "content/audio/Synth.h"
#include "content/fx/Music.h"
#include "game/fx/SoundManager.h"
#include "game/savedata/GameData.h"
#include "game/savedata/SaveRepair.h"
#include "game/savedata/SoundSettings.h"
#include "tests/game/fx/FxKit.h"

namespace Korvane::FxTest {
namespace {

class Sound : public FxWorld {
 protected:
  float Db(std::string_view name) const {
    float v = 0;
    // The check matters because a parameter that is not found would leave the 0 in place, and 0 dB
    // is a valid reading for full volume.
    EXPECT_TRUE(audio->Mixer().GetFloat(name, v));
    return v;
  }
  SoundManager manager;
};

TEST_F(Sound, VolumesAreStoredLinearAndSentInDecibels) {
  Data::SoundSettings settings;
  // The manager works on this very object, as the field reads below show, so it has to stay alive
  // for as long as volumes are set.
  manager.SetSoundSettings(settings);
  EXPECT_EQ(Db(AudioMixer::MASTER_VOLUME), 0.f);
  EXPECT_EQ(Db(AudioMixer::MUSIC_VOLUME), 0.f);
  EXPECT_EQ(Db(AudioMixer::SFX_VOLUME), 0.f);
  // Pointers to members let one loop pair each setter with the saved field and the mixer parameter
  // it has to change.
  struct Case {
    void (SoundManager::*set)(float);
    float Data::SoundSettings::*field;
    std::string_view parameter;
    float volume, db;
  };
  // The conversion is 20 times the base-ten logarithm of the volume: 0.5 gives about -6.02 dB, 0.1
  // gives -20 and 0.01 gives -40.
  const Case cases[] = {
      {&SoundManager::SetMusicVolume, &Data::SoundSettings::musicVolume, AudioMixer::MUSIC_VOLUME, 0.5f, -6.0206f},
      {&SoundManager::SetMasterVolume, &Data::SoundSettings::masterVolume, AudioMixer::MASTER_VOLUME, 0.1f, -20.f},
      {&SoundManager::SetSFXVolume, &Data::SoundSettings::sfxVolume, AudioMixer::SFX_VOLUME, 0.01f, -40.f},
  };
  for (const Case& c : cases) {
    (manager.*c.set)(c.volume);
    EXPECT_EQ(settings.*c.field, c.volume);
    EXPECT_NEAR(Db(c.parameter), c.db, 1e-3f);
  }
  // The logarithm of zero has no finite value, so silence is sent as minus infinity, and the gain
  // made from it must be exactly zero.
  manager.SetSFXVolume(0);
  EXPECT_EQ(settings.sfxVolume, 0.f);
  EXPECT_EQ(Db(AudioMixer::SFX_VOLUME), -std::numeric_limits<float>::infinity());
  EXPECT_EQ(audio->Mixer().OutputGain(AudioGroup::SFX), 0.f);
  // The music volume set in the loop is still there after the effects were silenced.
  EXPECT_EQ(manager.GetMusicVolume(), 0.5f);
}

TEST_F(Sound, TheEffectPitchReachesTheMixerAndIsNotSaved) {
  Data::SoundSettings settings;
  manager.SetSoundSettings(settings);
  manager.SetSFXPitch(0.25f);
  // The pitch arrives as the plain factor, without the decibel conversion that volumes go through.
  EXPECT_EQ(audio->Mixer().GroupPitch(AudioGroup::SFX), 0.25f);
  EXPECT_EQ(audio->Mixer().GroupPitch(AudioGroup::Music), 1.f) << "music keeps its pitch in slow motion";
  manager.SetSFXPitch(1);
  EXPECT_EQ(audio->Mixer().GroupPitch(AudioGroup::SFX), 1.f);
}

TEST_F(Sound, SavedVolumesOutOfRangeReachTheMixerClamped) {
  Data::GameData data;
  // Each field breaks the range in its own way: far too large, not a number, and negative.
  data.SoundSettings().masterVolume = 1e30f;
  data.SoundSettings().musicVolume = std::numeric_limits<float>::quiet_NaN();
  data.SoundSettings().sfxVolume = -3.f;
  std::vector<std::string> repairs;
  // The repair runs on the data before the manager sees it, so what the mixer gets below are the
  // mended values.
  Data::RepairGameData(data, repairs);
  EXPECT_EQ(repairs.size(), 3u) << "each mended volume is logged";
  manager.SetSoundSettings(data.SoundSettings());
  EXPECT_EQ(Db(AudioMixer::MASTER_VOLUME), 0.f);
  // A volume that is not a number ends at 0 dB, which is full volume, while the negative one below
  // becomes silence.
  EXPECT_EQ(Db(AudioMixer::MUSIC_VOLUME), 0.f);
  EXPECT_EQ(Db(AudioMixer::SFX_VOLUME), -std::numeric_limits<float>::infinity());
}

// Needs no world or mixer, because it only measures the samples themselves.
TEST(MusicLoop, IsAnEightSecondLoopThatSitsUnderTheEffects) {
  const std::vector<float> s = Music::LoopSamples();
  ASSERT_EQ(s.size(), static_cast<size_t>(8 * Synth::SAMPLE_RATE));
  float peak = 0;
  // Summed in double, since adding hundreds of thousands of tiny squares to a float would lose
  // precision.
  double energy = 0;
  for (float v : s) {
    peak = std::max(peak, std::fabs(v));
    energy += static_cast<double>(v) * v;
  }
  // The root of the mean square measures loudness over the whole loop. The peak cannot do that, as
  // a single loud note would be enough to raise it.
  const double rms = std::sqrt(energy / static_cast<double>(s.size()));
  EXPECT_LE(peak, 0.3f) << "the quietest effect peaks at 0.5";
  EXPECT_GT(rms, 0.03) << "audible all through, not a few notes in silence";
}

}  // namespace
}  // namespace Korvane::FxTest

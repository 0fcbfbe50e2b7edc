// Audio: mixer levels in decibels, listener volume and pause, one-shots, clip ends on the null
// device, real mixed output on the loopback device, and the WAV reader against damaged files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace Korvane {
namespace {

// Checks loudness, clip timing, mixed output and WAV parsing of the audio code. Sound tests build
// an AudioSystem on a chosen backend, put sources in the world and move time in steps of FRAME, so
// a clip's length can be counted in sixtieths of a second. The null device serves for timing and
// state, while the loopback device hands back the mixed samples for measuring levels. Tone
// supplies clips for both, and Wav builds files in memory, some of which are then damaged for the
// reader.
constexpr float FRAME = 1.f / 60.f;

AudioClipPtr Tone(float seconds, float amplitude = 0.5f, int frequency = 44100, float hz = 440.f) {
  // The count is cut to whole samples; half a second at 44100 Hz gives 22050 of them, all in one
  // channel.
  std::vector<float> s(static_cast<size_t>(seconds * frequency));
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = amplitude * std::sin(2.f * Math::PI * hz * static_cast<float>(i) / static_cast<float>(frequency));
  return AudioClip::FromFloats("tone", s, 1, frequency);
}

class AudioFixture : public ::testing::Test {
 protected:
  void SetUp() override { Time::Clock::Reset(); }
  // Called by the test itself and not by SetUp, so each test picks its own backend. The system
  // must exist before a source is asked to play.
  void Make(AudioBackendKind kind) {
    AudioSystemOptions o;
    o.backend = kind;
    audio = std::make_unique<AudioSystem>(world, o);
  }
  AudioSource* NewSource(const char* name = "source") {
    return world.CreateObject(name)->AddComponent<AudioSource>();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(FRAME);
  }
  // Frames until the source falls silent, up to a limit; returns the count.
  int FramesUntilSilent(AudioSource* s, int limit = 1000) {
    int n = 0;
    // A source that never ends returns the limit, 1000 frames or almost 17 s, so the caller's
    // comparison fails instead of the test hanging.
    while (s->IsPlaying() && n < limit) {
      world.Frame(FRAME);
      ++n;
    }
    return n;
  }
  // Declared before the audio system, which is built on it: members are destroyed in reverse
  // order, so the system goes first while the world still stands.
  World world;
  std::unique_ptr<AudioSystem> audio;
};

// ---- mixer ----

TEST(AudioMixer, VolumesMapToDecibelsAndBack) {
  struct Case {
    float linear;
    float decibels;
  };
  // Decibels are 20 times the base-10 logarithm of the linear volume: 0.1 gives -20, and halving
  // takes off about 6.02. Values above 1 amplify and are not capped.
  const Case cases[] = {{1.f, 0.f}, {0.5f, -6.0206f}, {0.1f, -20.f}, {0.01f, -40.f}, {2.f, 6.0206f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.linear);
    AudioMixer m;
    float db = AudioMixer::LinearToDecibels(c.linear);
    EXPECT_NEAR(db, c.decibels, 1e-3f);
    for (auto name : {AudioMixer::MASTER_VOLUME, AudioMixer::MUSIC_VOLUME, AudioMixer::SFX_VOLUME}) {
      ASSERT_TRUE(m.SetFloat(name, db));
      // Starts at 1, a value no row has in decibels, so a GetFloat that wrote nothing would be
      // noticed.
      float back = 1;
      ASSERT_TRUE(m.GetFloat(name, back));
      EXPECT_EQ(back, db);
    }
    EXPECT_NEAR(m.GroupVolume(AudioGroup::Music), c.linear, 1e-5f);
    // Master and group were both set to the same level, so the gain is its square: 0.5 becomes
    // 0.25.
    EXPECT_NEAR(m.OutputGain(AudioGroup::SFX), c.linear * c.linear, 1e-5f);  // master x group
  }
}

TEST(AudioMixer, ZeroVolumeIsMinusInfinityAndSilence) {
  AudioMixer m;
  float db = AudioMixer::LinearToDecibels(0.f);
  EXPECT_TRUE(std::isinf(db) && db < 0);
  ASSERT_TRUE(m.SetFloat(AudioMixer::SFX_VOLUME, db));
  // Compared exactly, since minus infinity has to come back as true zero and not as a very small
  // gain.
  EXPECT_EQ(m.GroupVolume(AudioGroup::SFX), 0.f);
  EXPECT_EQ(m.OutputGain(AudioGroup::SFX), 0.f);
  EXPECT_EQ(m.OutputGain(AudioGroup::Music), 1.f);
  ASSERT_TRUE(m.SetFloat(AudioMixer::MASTER_VOLUME, db));
  EXPECT_EQ(m.OutputGain(AudioGroup::Music), 0.f);
  // Not-a-number turns into silence, so it cannot spread into the gains multiplied from it.
  EXPECT_EQ(AudioMixer::DecibelsToLinear(std::nanf("")), 0.f);
}

TEST(AudioMixer, PitchIsAFactorOnTheSfxGroupOnlyAndUnknownNamesAreRefused) {
  AudioMixer m;
  float v = 0;
  ASSERT_TRUE(m.GetFloat(AudioMixer::SFX_PITCH, v));
  EXPECT_EQ(v, 1.f);
  // Unlike the volumes, the pitch is a plain factor and does not pass through decibels; 1 is
  // normal speed.
  ASSERT_TRUE(m.SetFloat(AudioMixer::SFX_PITCH, 0.25f));
  EXPECT_EQ(m.GroupPitch(AudioGroup::SFX), 0.25f);
  EXPECT_EQ(m.GroupPitch(AudioGroup::Music), 1.f);
  Log::SetSink([](Log::Level, std::string_view) {});
  // Parameter names must match in full: the trailing space is enough for a refusal.
  EXPECT_FALSE(m.SetFloat("MasterVolume ", 0.f));
  EXPECT_FALSE(m.GetFloat("Volume", v));
  // The call still returns true because the name is known. The pitch goes back to 1 and does not
  // keep the 0.25 set earlier.
  EXPECT_TRUE(m.SetFloat(AudioMixer::SFX_PITCH, -1.f));  // refused value: normal pitch
  Log::SetSink(nullptr);
  EXPECT_EQ(m.GroupPitch(AudioGroup::SFX), 1.f);
}

// ---- sources on the null device ----

TEST_F(AudioFixture, NullDeviceEndsAClipWhenItHasRunItsCourse) {
  Make(AudioBackendKind::Null);
  EXPECT_EQ(audio->Backend(), AudioBackendKind::Null);
  auto* s = NewSource();
  s->SetClip(Tone(0.5f));
  s->Play();
  EXPECT_TRUE(s->IsPlaying());
  int frames = FramesUntilSilent(s);
  // Half a second is 30 frames; the tolerance of one covers rounding in the summed frame times.
  EXPECT_NEAR(frames, 30, 1);
  EXPECT_FALSE(s->IsPlaying());
  // The voice must be handed back when the clip ends, or later sounds would find fewer free.
  EXPECT_EQ(audio->BusyVoiceCount(), 0);
}

TEST_F(AudioFixture, PitchOfSourceAndSfxGroupChangesHowLongAClipSounds) {
  Make(AudioBackendKind::Null);
  struct Case {
    AudioGroup group;
    float sourcePitch;
    float sfxPitch;
    int frames;  // a one-second clip at 60 frames per second
  };
  // The frame count is 60 divided by source pitch times group pitch: 60 / 2 is 30 and 60 / 0.5 is
  // 120. The music row stays at 60, since the SFX pitch does not reach that group.
  const Case cases[] = {{AudioGroup::SFX, 1.f, 1.f, 60},
                        {AudioGroup::SFX, 2.f, 1.f, 30},
                        {AudioGroup::SFX, 1.f, 0.5f, 120},
                        {AudioGroup::Music, 1.f, 0.5f, 60}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.group) * 100 + c.frames);
    // The mixer lives on from case to case, so the pitch is set again in each round.
    audio->Mixer().SetFloat(AudioMixer::SFX_PITCH, c.sfxPitch);
    auto* s = NewSource();
    s->SetOutputGroup(c.group);
    s->SetPitch(c.sourcePitch);
    s->SetClip(Tone(1.f));
    s->Play();
    EXPECT_NEAR(FramesUntilSilent(s), c.frames, 1);
  }
}

TEST_F(AudioFixture, OneShotsOverlapAndKeepTheSourcePlaying) {
  Make(AudioBackendKind::Null);
  auto* s = NewSource();
  auto shortClip = Tone(0.25f);
  auto longClip = Tone(1.f);
  s->PlayOneShot(longClip);
  // After these 15 frames the long clip is a quarter through. The short ones last 15 frames
  // themselves, so the 16 further down leave one to spare.
  Frames(15);
  s->PlayOneShot(shortClip);
  s->PlayOneShot(shortClip, 0.5f);
  EXPECT_EQ(s->OneShotCount(), 3);
  Frames(16);  // the two short ones have ended; the long one still sounds
  EXPECT_EQ(s->OneShotCount(), 1);
  EXPECT_TRUE(s->IsPlaying());
  int more = FramesUntilSilent(s);
  EXPECT_NEAR(15 + 16 + more, 60, 1);
  EXPECT_FALSE(s->IsPlaying());

  // The clip and a one-shot together: playing until the later of them ends.
  s->SetClip(shortClip);
  s->Play();
  s->PlayOneShot(longClip);
  // Twenty frames lie between the end of the short clip at 15 and that of the one-shot at 60.
  Frames(20);
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_EQ(s->PlaybackTime(), 0.f);  // the clip itself is over
  s->Stop();  // stops one-shots too
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(audio->BusyVoiceCount(), 0);
}

TEST_F(AudioFixture, LoopingClipPlaysUntilStoppedOrUnlooped) {
  Make(AudioBackendKind::Null);
  auto* s = NewSource();
  s->SetClip(Tone(0.2f));
  s->SetLoop(true);
  s->Play();
  // 100 frames are about 1.67 s, more than eight rounds of the 0.2 s clip, yet the playback time
  // must stay within one round.
  Frames(100);
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_LT(s->PlaybackTime(), 0.2f);
  s->SetLoop(false);
  // Turning the loop off lets the current round finish. A full round is 12 frames, and one more is
  // allowed for rounding.
  EXPECT_LE(FramesUntilSilent(s), 13);
  s->SetLoop(true);
  s->Play();
  Frames(3);
  s->Stop();
  EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioFixture, PauseHoldsEverySoundAndSoundsStartedWhilePausedWait) {
  Make(AudioBackendKind::Null);
  auto* a = NewSource("a");
  auto* b = NewSource("b");
  a->SetClip(Tone(0.5f));
  a->Play();
  Frames(10);
  float heldAt = a->PlaybackTime();
  EXPECT_GT(heldAt, 0.1f);
  // The pause is static on the listener and holds the sources without a listener component in the
  // world.
  AudioListener::SetPause(true);
  EXPECT_TRUE(AudioListener::IsPaused());
  b->PlayOneShot(Tone(0.1f));
  Frames(120);  // far longer than either clip
  EXPECT_TRUE(a->IsPlaying());
  EXPECT_TRUE(b->IsPlaying());
  // An exact match: the position may not creep at all during two seconds of pause.
  EXPECT_EQ(a->PlaybackTime(), heldAt);
  AudioListener::SetPause(false);
  EXPECT_NEAR(FramesUntilSilent(b), 6, 1);  // the waiting one-shot runs in full after the resume
  EXPECT_TRUE(a->IsPlaying());
  // Of its 30 frames, a played 10 before the pause and about 6 while b ran out, which leaves 14.
  EXPECT_NEAR(FramesUntilSilent(a), 30 - 10 - 6, 1);
}

TEST_F(AudioFixture, EffectiveGainIsListenerTimesMasterTimesGroupTimesVolume) {
  Make(AudioBackendKind::Null);
  auto* sfx = NewSource("sfx");
  auto* music = NewSource("music");
  music->SetOutputGroup(AudioGroup::Music);
  sfx->SetVolume(0.5f);
  audio->Mixer().SetFloat(AudioMixer::MASTER_VOLUME, AudioMixer::LinearToDecibels(0.8f));
  audio->Mixer().SetFloat(AudioMixer::SFX_VOLUME, AudioMixer::LinearToDecibels(0.5f));
  audio->Mixer().SetFloat(AudioMixer::MUSIC_VOLUME, AudioMixer::LinearToDecibels(0.f));
  AudioListener::SetVolume(0.25f);
  // The four factors give 0.25 * 0.8 * 0.5 * 0.5 = 0.05. The source was given no group, so this
  // also shows that SFX is the default.
  EXPECT_NEAR(sfx->EffectiveGain(), 0.25f * 0.8f * 0.5f * 0.5f, 1e-6f);
  EXPECT_EQ(music->EffectiveGain(), 0.f);
  EXPECT_EQ(AudioListener::Volume(), 0.25f);
}

TEST_F(AudioFixture, DisablingOrLosingTheSystemStopsSources) {
  Make(AudioBackendKind::Null);
  auto* s = NewSource();
  s->SetClip(Tone(1.f));
  s->Play();
  s->PlayOneShot(Tone(1.f));
  s->SetEnabled(false);
  EXPECT_FALSE(s->IsPlaying());
  s->Play();  // a disabled source does not start
  EXPECT_FALSE(s->IsPlaying());
  s->SetEnabled(true);
  // Set while the source is already enabled, so it takes effect only after the off and on that
  // follow.
  s->SetPlayOnEnable(true);
  s->SetEnabled(false);
  s->SetEnabled(true);
  EXPECT_TRUE(s->IsPlaying());
  // Sources belong to the world and outlive the system, so they must cope with its loss in the
  // middle of playback.
  audio.reset();
  EXPECT_FALSE(s->IsPlaying());
  s->Play();  // no system: nothing happens, nothing breaks
  EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioFixture, VoicesRunOutGracefully) {
  // Built by hand because Make sets only the backend, and this test needs a pool of four voices.
  AudioSystemOptions o;
  o.backend = AudioBackendKind::Null;
  o.voices = 4;
  audio = std::make_unique<AudioSystem>(world, o);
  auto* s = NewSource();
  Log::SetSink([](Log::Level, std::string_view) {});
  for (int i = 0; i < 6; ++i) s->PlayOneShot(Tone(0.1f));
  Log::SetSink(nullptr);
  // Six were asked for; the two that found no free voice are dropped and not queued.
  EXPECT_EQ(s->OneShotCount(), 4);
  FramesUntilSilent(s);
  s->PlayOneShot(Tone(0.1f));
  // Once the first sounds have ended, their voices can be used again.
  EXPECT_EQ(s->OneShotCount(), 1);
}

// ---- real mixing on the loopback device ----

class LoopbackFixture : public AudioFixture {
 protected:
  void SetUp() override {
    AudioFixture::SetUp();
    Make(AudioBackendKind::Loopback);
    // The system may come up with another backend than the one asked for, so the result is
    // checked. A skip in SetUp keeps the test body from running.
    if (audio->Backend() != AudioBackendKind::Loopback) GTEST_SKIP() << "no OpenAL loopback device";
  }
  // Averages the level of each frame, which is enough for comparing two stretches of the same
  // steady tone. The count must be above zero.
  float RmsOverFrames(int n) {
    double sum = 0;
    for (int i = 0; i < n; ++i) {
      world.Frame(FRAME);
      sum += audio->LastOutputRms();
    }
    return static_cast<float>(sum / n);
  }
  // Mean absolute level of the left and right channels over the last frame.
  std::pair<float, float> ChannelLevels() const {
    auto out = audio->LastOutput();
    double l = 0, r = 0;
    // Samples alternate left and right. The results are sums over the frame, so they are fit for
    // comparing the two sides with each other; an empty output gives zero for both.
    for (size_t i = 0; i + 1 < out.size(); i += 2) {
      l += std::fabs(out[i]);
      r += std::fabs(out[i + 1]);
    }
    return {static_cast<float>(l), static_cast<float>(r)};
  }
};

TEST_F(LoopbackFixture, VolumeZeroIsSilentAndLevelsFollowTheMixer) {
  auto* s = NewSource();
  s->SetClip(Tone(10.f, 0.5f));
  s->SetLoop(true);
  s->Play();
  // The reference for the ratios below, taken with mixer and listener at full volume.
  float full = RmsOverFrames(10);
  EXPECT_GT(full, 0.1f);  // a sine of 0.5 has an RMS of 0.35, panned to the centre

  audio->Mixer().SetFloat(AudioMixer::SFX_VOLUME, AudioMixer::LinearToDecibels(0.5f));
  EXPECT_NEAR(RmsOverFrames(10) / full, 0.5f, 0.05f);
  AudioListener::SetVolume(0.5f);  // the fade's lever multiplies with master
  // The group is still at one half, so the listener's half brings the level to a quarter.
  EXPECT_NEAR(RmsOverFrames(10) / full, 0.25f, 0.05f);

  audio->Mixer().SetFloat(AudioMixer::SFX_VOLUME, AudioMixer::LinearToDecibels(0.f));
  // The peak describes the latest output only, so two frames give the new volume time to take
  // hold.
  Frames(2);
  EXPECT_EQ(audio->LastOutputPeak(), 0.f);
  EXPECT_TRUE(s->IsPlaying());  // silent, not stopped

  // Zero here is in decibels, which means full volume, not silence.
  audio->Mixer().SetFloat(AudioMixer::SFX_VOLUME, 0.f);
  AudioListener::SetVolume(1.f);
  audio->Mixer().SetFloat(AudioMixer::MASTER_VOLUME, AudioMixer::LinearToDecibels(0.f));
  Frames(2);
  EXPECT_EQ(audio->LastOutputPeak(), 0.f);
  audio->Mixer().SetFloat(AudioMixer::MASTER_VOLUME, 0.f);
  EXPECT_NEAR(RmsOverFrames(10) / full, 1.f, 0.05f);
}

TEST_F(LoopbackFixture, PauseSilencesOutputAndPlaybackEndsByTheFrameClock) {
  auto* s = NewSource();
  s->SetClip(Tone(0.5f));
  s->Play();
  Frames(5);
  EXPECT_GT(audio->LastOutputPeak(), 0.2f);
  AudioListener::SetPause(true);
  Frames(60);
  EXPECT_EQ(audio->LastOutputPeak(), 0.f);
  EXPECT_TRUE(s->IsPlaying());
  AudioListener::SetPause(false);
  // Five of the 30 frames were played before the pause, and the 60 paused ones do not count, so 25
  // remain.
  EXPECT_NEAR(FramesUntilSilent(s), 25, 2);
  Frames(1);
  EXPECT_EQ(audio->LastOutputPeak(), 0.f);
}

TEST_F(LoopbackFixture, SpatialSourcesPanByWhereTheListenerFaces) {
  auto* ear = world.CreateObject("ear");
  ear->AddComponent<AudioListener>();
  auto* s = NewSource();
  s->SetSpatial(true);
  s->SetClip(Tone(10.f));
  s->SetLoop(true);
  s->Play();
  struct Case {
    float yaw;
    Vector3 at;
    bool rightLouder;
  };
  // Facing +z, +x is to the right; turned 90 degrees to face +x, -z is to the right.
  const Case cases[] = {{0.f, {5, 0, 0}, true}, {0.f, {-5, 0, 0}, false}, {90.f, {0, 0, -5}, true},
                        {90.f, {0, 0, 5}, false}, {180.f, {5, 0, 0}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.yaw * 100 + c.at.x * 10 + c.at.z);
    ear->SetEulerAngles({0, c.yaw, 0});
    s->Object().SetPosition(c.at);
    Frames(3);
    auto [l, r] = ChannelLevels();
    EXPECT_GT(l + r, 0.f);
    // One side must be at least half as loud again as the other. Testing both directions means
    // that a sound close to the centre fails whichever side is expected.
    EXPECT_EQ(r > 1.5f * l, c.rightLouder);
    EXPECT_EQ(l > 1.5f * r, !c.rightLouder);
  }
}

// ---- clips ----

std::vector<uint8_t> Wav(int channels, int rate, int bits, const std::vector<int16_t>& samples, int format = 1) {
  std::vector<uint8_t> b;
  // WAV numbers are little-endian, so the lowest byte is written first.
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
  };
  auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
  uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  bool ext = format == 0xFFFE;
  tag("RIFF");
  // The file size is not known yet; it is filled in at the end as everything after the first eight
  // bytes.
  u32(0);
  tag("WAVE");
  tag("LIST");  // an unknown chunk with an odd size, padded, is skipped
  u32(3);
  b.insert(b.end(), {'a', 'b', 'c', 0});
  tag("fmt ");
  // The extended header is 16 basic bytes, a two-byte size field and the 22 bytes that field
  // announces: 2 for the bits, 4 for the channel mask and 16 for the sub-format.
  u32(ext ? 40 : 16);
  u16(static_cast<uint16_t>(format));
  u16(static_cast<uint16_t>(channels));
  u32(static_cast<uint32_t>(rate));
  u32(static_cast<uint32_t>(rate * channels * bits / 8));
  u16(static_cast<uint16_t>(channels * bits / 8));
  u16(static_cast<uint16_t>(bits));
  if (ext) {
    u16(22);
    u16(static_cast<uint16_t>(bits));
    u32(0);
    u16(1);  // PCM sub-format
    for (int i = 0; i < 14; ++i) b.push_back(0);
  }
  tag("data");
  u32(dataBytes);
  for (int16_t s : samples) u16(static_cast<uint16_t>(s));
  uint32_t riff = static_cast<uint32_t>(b.size() - 8);
  std::memcpy(b.data() + 4, &riff, 4);
  return b;
}

TEST(AudioClip, WavReaderReadsPcmAndRefusesDamagedFiles) {
  const std::vector<int16_t> samples = {0, 1000, -1000, 32767, -32768, 5, 6, 7};
  auto stereo = AudioClip::FromWavBytes("s", Wav(2, 22050, 16, samples));
  ASSERT_TRUE(stereo);
  EXPECT_EQ(stereo->Channels(), 2);
  EXPECT_EQ(stereo->Frequency(), 22050);
  EXPECT_EQ(stereo->FrameCount(), 4);
  EXPECT_EQ(std::vector<int16_t>(stereo->Samples().begin(), stereo->Samples().end()), samples);
  auto ext = AudioClip::FromWavBytes("e", Wav(1, 44100, 16, samples, 0xFFFE));
  ASSERT_TRUE(ext);
  EXPECT_EQ(ext->FrameCount(), 8);

  // A data chunk cut short is read as far as it goes, whole frames only.
  auto cut = Wav(2, 22050, 16, samples);
  // Thirteen of the 16 data bytes are left. At four bytes per stereo frame that makes three whole
  // frames, and the odd byte is dropped.
  cut.resize(cut.size() - 3);
  int warnings = 0;
  Log::SetSink([&](Log::Level l, std::string_view) { warnings += l == Log::Level::Warning; });
  auto partial = AudioClip::FromWavBytes("cut", cut);
  ASSERT_TRUE(partial);
  EXPECT_EQ(partial->FrameCount(), 3);
  EXPECT_EQ(warnings, 1);

  struct Bad {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  // Bytes 28 to 31 hold the size of the format chunk: 12 bytes of file header, 12 of LIST chunk
  // and 4 of tag come before it. The damaged field reads 16777215 in place of 16.
  auto hugeFormat = Wav(1, 44100, 16, samples);
  hugeFormat[28] = 0xFF;  // the format chunk's size field claims more bytes than the file has
  hugeFormat[29] = 0xFF;
  hugeFormat[30] = 0xFF;
  auto noData = Wav(1, 44100, 16, {});
  // Takes off the tag and size of the empty data chunk, so the file ends after its format chunk.
  // The "empty data" row keeps that chunk with a size of zero.
  noData.resize(noData.size() - 8);
  auto badAlign = Wav(2, 44100, 16, samples);
  // Two channels of 16 bits need an alignment of 4, so 3 contradicts the rest of the header.
  badAlign[44] = 3;  // block align of the format chunk
  std::vector<Bad> bad = {
      {"empty", {}},
      {"short", {'R', 'I', 'F', 'F'}},
      {"not wave", [] { auto w = Wav(1, 44100, 16, {1, 2}); w[8] = 'X'; return w; }()},
      {"huge format chunk", hugeFormat},
      {"no data", noData},
      {"8-bit", Wav(1, 44100, 8, {1, 2})},
      {"3 channels", Wav(3, 44100, 16, {1, 2, 3})},
      {"float", Wav(1, 44100, 16, {1, 2}, 3)},
      {"rate", Wav(1, 1000, 16, {1, 2})},
      {"empty data", Wav(1, 44100, 16, {})},
      {"bad block align", badAlign},
  };
  for (const auto& c : bad) {
    SCOPED_TRACE(c.what);
    int errors = Log::ErrorCount();
    EXPECT_EQ(AudioClip::FromWavBytes(c.what, c.bytes), nullptr);
    // Exactly one error per file: a refusal must be reported, but not again at later steps of the
    // reading.
    EXPECT_EQ(Log::ErrorCount(), errors + 1);
  }
  EXPECT_EQ(AudioClip::LoadWav("/nonexistent/file.wav"), nullptr);
  Log::SetSink(nullptr);
}

TEST(AudioClip, SamplesFromCodeAreCheckedAndClipped) {
  // Values beyond full scale are clipped to 32767 on either side, and 0.5 becomes 16383.5, rounded
  // up to 16384. Not-a-number is stored as silence.
  const float loud[] = {2.f, -2.f, 0.5f, std::nanf("")};
  auto c = AudioClip::FromFloats("loud", loud, 1, 8000);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->Samples()[0], 32767);
  EXPECT_EQ(c->Samples()[1], -32767);
  EXPECT_EQ(c->Samples()[2], 16384);
  EXPECT_EQ(c->Samples()[3], 0);
  EXPECT_EQ(c->Peak(), 32767);
  EXPECT_FLOAT_EQ(c->Length(), 4.f / 8000.f);
  // Three samples in two channels make one whole frame, and the left-over sample is dropped.
  const int16_t odd[] = {1, 2, 3};
  auto s = AudioClip::FromSamples("odd", odd, 2, 48000);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->FrameCount(), 1);

  Log::SetSink([](Log::Level, std::string_view) {});
  // No samples, three channels and a rate of 200000 are each refused with a null clip.
  EXPECT_EQ(AudioClip::FromSamples("none", std::span<const int16_t>(), 1, 44100), nullptr);
  EXPECT_EQ(AudioClip::FromSamples("ch", odd, 3, 44100), nullptr);
  EXPECT_EQ(AudioClip::FromSamples("rate", odd, 1, 200000), nullptr);
  Log::SetSink(nullptr);
}

}  // namespace
}  // namespace Korvane

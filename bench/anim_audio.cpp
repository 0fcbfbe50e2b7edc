// Per-frame cost of animation and audio once warm, and heap allocations per frame (global operator
// new is counted in this binary): 300 vehicle-style animators changing lanes by root motion in
// physics steps with wheel layers and child curves, and 40 sound sources playing clips and
// overlapping one-shots on the null device and on the loopback mixer.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/road/MainLanes.h"

namespace Korvane {
namespace {

// Turns left and right in turn, as a bot would, from the end events.
class Driver : public Component {
 public:
  Animator* animator = nullptr;
  int direction = 1;
  float moved = 0;
  // Direction starts at 1 or -1 and later only changes sign, so the controller's Drive state can
  // always leave for a turn.
  void OnStart() override { animator->SetInteger("Direction", direction); }
  void OnRootMotion(const Vector3& d, const Quaternion&) override { moved += d.x; }
  bool Invoke(const char* op, int) override {
    // Only the first letter of the operation is tested, which is enough because the clips send
    // just "OnTurnComplete". The int argument is ignored: the next side comes from the stored
    // direction.
    if (op[0] != 'O') return false;
    direction = -direction;
    animator->SetInteger("Direction", direction);
    return true;
  }
};

std::shared_ptr<AnimatorController> VehicleController() {
  auto left = std::make_shared<AnimationClip>("TurnLeft");
  // The root slides one lane spacing in 0.4 s, and the right turn mirrors it, so a left and a
  // right turn cancel out and the vehicle keeps swinging between the same two places.
  left->SetRootPosition(AnimationCurve::Smooth({{0.f, 0.f}, {0.4f, -MainLanes::SPACING}}), {}, {});
  // The roll peaks halfway and is back at 0 on the last key, so the body is level again when Drive
  // takes over.
  left->AddCurve("Body", TransformChannel::EulerZ, AnimationCurve::Smooth({{0, 0}, {0.2f, 6}, {0.4f, 0}}));
  left->AddEvent(0.4f, "OnTurnComplete", -1);
  auto right = std::make_shared<AnimationClip>("TurnRight");
  right->SetRootPosition(AnimationCurve::Smooth({{0.f, 0.f}, {0.4f, MainLanes::SPACING}}), {}, {});
  right->AddCurve("Body", TransformChannel::EulerZ, AnimationCurve::Smooth({{0, 0}, {0.2f, -6}, {0.4f, 0}}));
  right->AddEvent(0.4f, "OnTurnComplete", 1);
  auto bob = std::make_shared<AnimationClip>("Drive", true);
  bob->AddCurve("Body", TransformChannel::PositionY, AnimationCurve::Smooth({{0, 0}, {0.5f, 0.03f}, {1, 0}}));
  auto flat = std::make_shared<AnimationClip>("Flat");
  flat->AddCurve("Wheel", TransformChannel::PositionY, AnimationCurve::Constant(-0.15f));
  auto c = std::make_shared<AnimatorController>();
  c->AddParameter("Direction", AnimatorParameterType::Int).AddParameter("Crashed", AnimatorParameterType::Bool);
  auto& base = c->AddLayer("Base");
  auto& drive = base.AddState("Drive", bob);
  auto& l = base.AddState("TurnLeft", left);
  auto& r = base.AddState("TurnRight", right);
  base.AddTransition(drive, l).WhenEquals("Direction", -1);
  base.AddTransition(drive, r).WhenEquals("Direction", 1);
  base.AddTransition(l, drive).AtExitTime();
  base.AddTransition(r, drive).AtExitTime();
  // This layer's clip writes only "Wheel", while the Base clips write the root and "Body", so the
  // two layers never compete for a channel.
  c->AddLayer("FrontLeftWheel", 1.f).AddState("Flat", flat);
  return c;
}

void BM_AnimatorsInPhysicsSteps(benchmark::State& state) {
  // The library may call this function several times while it settles on an iteration count, so
  // each call starts from a reset clock and a new world.
  Time::Clock::Reset();
  World world;
  auto controller = VehicleController();
  for (int i = 0; i < 300; ++i) {
    SceneObject* o = world.CreateObject("vehicle");
    // The child names must match the names given to the clips' curves.
    world.CreateObject("Body", o);
    world.CreateObject("Wheel", o);
    auto* a = o->AddComponent<Animator>();
    a->SetController(controller);
    a->SetUpdateMode(AnimatorUpdateMode::Physics);
    a->SetApplyRootMotion(true);
    auto* d = o->AddComponent<Driver>();
    // Must be set before OnStart runs, since that uses the pointer unchecked.
    d->animator = a;
    // Even vehicles turn left first and odd ones right, 150 each way.
    d->direction = i % 2 ? 1 : -1;
  }
  // Two simulated seconds, room for several 0.4 s turns, so first-use allocations fall before the
  // count is taken.
  for (int i = 0; i < 120; ++i) world.Frame(1.f / 60.f);
  long long before = AllocationCounter::Count();
  long long frames = 0;
  for (auto _ : state) {
    world.Frame(1.f / 60.f);
    ++frames;
  }
  // Read before the counters and the printf below, which could allocate themselves.
  long long allocs = AllocationCounter::Count() - before;
  state.counters["allocsPerFrame"] = frames ? static_cast<double>(allocs) / frames : 0;
  std::printf("animators: 300 in physics steps, %lld frames, %lld allocations once warm\n", frames, allocs);
}
BENCHMARK(BM_AnimatorsInPhysicsSteps)->Unit(benchmark::kMicrosecond);

void AudioFrames(benchmark::State& state, AudioBackendKind kind) {
  Time::Clock::Reset();
  Log::SetStderrLevel(Log::Level::Warning);
  World world;
  AudioSystemOptions options;
  options.backend = kind;
  // Declared after the world it refers to, so it is destroyed first.
  AudioSystem audio(world, options);
  // Half a second of mono sound at 44100 Hz: a sine fading linearly from a peak of 0.3 towards
  // silence.
  std::vector<float> samples(22050);
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = 0.3f * std::sin(static_cast<float>(i) * 0.06f) * (1.f - static_cast<float>(i) / samples.size());
  AudioClipPtr blip = AudioClip::FromFloats("blip", samples, 1, 44100);
  std::vector<AudioSource*> sources;
  for (int i = 0; i < 40; ++i) {
    SceneObject* o = world.CreateObject("source");
    o->SetPosition({MainLanes::X(i % MainLanes::COUNT + 1), 0, static_cast<float>(i) * 3.f});
    auto* s = o->AddComponent<AudioSource>();
    s->SetSpatial(true);
    s->SetClip(blip);
    s->SetLoop(i < 8);
    // The first 8 sources loop throughout; the other 32 sound only through the one-shots in step.
    if (i < 8) s->Play();
    sources.push_back(s);
  }
  int frame = 0;
  // The starting index shifts with each volley: frames 0, 6, 12, 18 and 24 begin at sources 8, 9,
  // 10, 11 and 12. Stepping by 5, they reach all 32 one-shot sources once in 30 frames, which is
  // 0.5 s, the length of the clip.
  auto step = [&] {
    // Every few frames some sources fire overlapping one-shots, as pickups and hits do.
    if (frame % 6 == 0)
      for (int k = 8 + frame % 5; k < 40; k += 5) sources[static_cast<size_t>(k)]->PlayOneShot(blip, 0.7f);
    world.Frame(1.f / 60.f);
    ++frame;
  };
  // Four whole rounds of the 30-frame firing pattern; the frame number then runs on into the
  // measured loop without a break.
  for (int i = 0; i < 120; ++i) step();
  long long before = AllocationCounter::Count();
  long long frames = 0;
  float rms = 0;
  for (auto _ : state) {
    step();
    rms += audio.LastOutputRms();
    ++frames;
  }
  long long allocs = AllocationCounter::Count() - before;
  state.counters["allocsPerFrame"] = frames ? static_cast<double>(allocs) / frames : 0;
  // A snapshot after the last frame, not an average over the run.
  state.counters["busyVoices"] = audio.BusyVoiceCount();
  std::printf("audio (%s): %lld frames, %lld allocations once warm, %d busy voices, mean output RMS %.3f\n",
              audio.BackendName(), frames, allocs, audio.BusyVoiceCount(), frames ? rms / frames : 0.f);
}

// Both benchmarks run the same scene and differ only in the backend, so their times can be
// compared directly.
void BM_AudioNullDevice(benchmark::State& state) { AudioFrames(state, AudioBackendKind::Null); }
void BM_AudioLoopbackMix(benchmark::State& state) { AudioFrames(state, AudioBackendKind::Loopback); }
BENCHMARK(BM_AudioNullDevice)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AudioLoopbackMix)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Korvane

// Expands to main, so it has to stand outside the namespaces.
BENCHMARK_MAIN();

/*
 * Checks the life of particle systems and how they are drawn. Make gives each test the same small
 * burst system, and Frames moves the world on in fixed steps, so the expected counts follow from
 * simple sums of time. A system has to be played before frames have any effect on it, and its end
 * is seen through a counter that the stop event raises. The later tests read the instances or the
 * render statistics, and the last one reads a pixel.
 */
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "tests/engine/render/render_fixture.h"

namespace Korvane {
namespace {

using TestRender::RenderTest;

class Particles : public RenderTest {
 protected:
  // The default is one burst of 10 at time 0, with no steady emission and a lifetime of 0.3 s
  // inside a duration of 0.5 s. Tests change these values before Play.
  ParticleSystem* Make(bool looping = false) {
    SceneObject* o = world.CreateObject("fx");
    ParticleSystem* p = o->AddComponent<ParticleSystem>();
    p->duration = 0.5f;
    p->looping = looping;
    p->rateOverTime = 0.f;
    p->burstCount = 1;
    p->bursts[0] = {0.f, 10};
    p->startLifetime = MinMax(0.3f);
    p->maxParticles = 20;
    p->onStopped.Add([this] { ++stopped; });
    return p;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(0.05f);
  }
  // Shared by every system a test makes, so with two systems the expected number adds up.
  int stopped = 0;
};

TEST_F(Particles, ABurstRunsItsCourseAndReportsStoppedOnce) {
  Start(false);
  ParticleSystem* p = Make();
  p->Play();
  Frames(1);
  EXPECT_TRUE(p->IsPlaying());
  EXPECT_EQ(p->ParticleCount(), 10);
  // Thirty steps of 0.05 s make 1.5 s, well past the duration and the last particle's life.
  Frames(30);
  EXPECT_FALSE(p->IsPlaying());
  EXPECT_EQ(p->ParticleCount(), 0);
  EXPECT_EQ(stopped, 1);
}

TEST_F(Particles, StopLetsLiveParticlesFinishStopAndClearEndsThemAtOnce) {
  Start(false);
  ParticleSystem* a = Make(true);
  a->Play();
  Frames(1);
  a->Stop(true, StopBehavior::StopEmitting);
  EXPECT_FALSE(a->IsPlaying());
  EXPECT_EQ(a->ParticleCount(), 10);
  Frames(1);
  EXPECT_EQ(stopped, 0) << "particles are still alive";
  // Half a second outlasts the 0.3 s lifetime, so the stop is reported once the last particle has
  // died.
  Frames(10);
  EXPECT_EQ(stopped, 1);

  ParticleSystem* b = Make(true);
  b->Play();
  Frames(1);
  b->Stop(true, StopBehavior::StopEmittingAndClear);
  EXPECT_EQ(b->ParticleCount(), 0);
  Frames(1);
  EXPECT_EQ(stopped, 2);
}

TEST_F(Particles, LoopingKeepsBurstingAndSimulationSpeedScalesTime) {
  Start(false);
  ParticleSystem* p = Make(true);
  // Particles that live 10 s outlast the test, so the three bursts add up to 30. The cap is raised
  // because the default of 20 would hide the third.
  p->startLifetime = MinMax(10.f);
  p->maxParticles = 100;
  p->Play();
  Frames(21);  // ~1 s: the 0.5 s loop burst at 0, 0.5 and 1.0
  EXPECT_EQ(p->ParticleCount(), 30);
  ParticleSystem* slow = Make(false);
  // Time stands still at speed 0, but the burst at time 0 is still due and gives its 10 particles.
  slow->simulationSpeed = 0.f;
  slow->Play();
  Frames(40);
  EXPECT_TRUE(slow->IsPlaying()) << "a frozen system never runs its course";
  EXPECT_EQ(slow->ParticleCount(), 10);
}

TEST_F(Particles, StorageIsCappedAndAllParticlesDrawInOneCall) {
  Start(false);
  MakeCamera(Vector3(0, 0, -10));
  ParticleSystem* p = Make(true);
  p->bursts[0] = {0.f, 500};
  p->startSpeed = MinMax(0.f);
  p->Play();
  Frames(1);
  EXPECT_EQ(p->ParticleCount(), 20);
  EXPECT_EQ(render->Stats().particleSystemsDrawn, 1);
  EXPECT_EQ(render->Stats().draw.instances, 20);
}

TEST_F(Particles, WorldSpaceParticlesStayWhereTheyWereWhenTheEmitterMoves) {
  Start(false);
  ParticleSystem* w = Make();
  w->simulationSpace = SimulationSpace::World;
  w->startSpeed = MinMax(0.f);
  w->shape = EmitShape::Point;
  w->Play();
  Frames(1);
  w->Object().SetPosition(Vector3(0, 0, -50));
  Frames(1);
  std::vector<ParticleInstance> out;
  w->FillInstances(out);
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(Vector3(out[0].positionSize), Vector3(0));
  ParticleSystem* l = Make();
  l->startSpeed = MinMax(0.f);
  l->shape = EmitShape::Point;
  l->Play();
  Frames(1);
  // No frame runs after this move, so the emitter's position must be applied when the instances
  // are filled in.
  l->Object().SetPosition(Vector3(3, 0, 0));
  out.clear();
  l->FillInstances(out);
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(Vector3(out[0].positionSize), Vector3(3, 0, 0));
}

TEST_F(Particles, SystemsSharingAMaterialGoOutAsOneDrawAndOthersApart) {
  Start(false);
  MakeCamera(Vector3(0, 0, -10));
  // "alpha" and "other" use the same shader but are separate materials, which is enough to keep
  // them in separate draws.
  MaterialPtr alpha = Material::Create("Particles/Alpha"), other = Material::Create("Particles/Alpha");
  MaterialPtr additive = Material::Create("Particles/Additive");
  const MaterialPtr materials[] = {alpha, additive, alpha, additive, alpha, other};
  float z = 0;
  for (const MaterialPtr& m : materials) {
    ParticleSystem* p = Make(true);
    p->material = m;
    p->startSpeed = MinMax(0.f);
    // Each system lies one unit further from the camera than the one before, which fixes the
    // sorting order: "other" is the farthest at z = 6.
    p->Object().SetPosition(Vector3(0, 0, z += 1.f));
    p->Play();
  }
  Frames(1);
  EXPECT_EQ(render->Stats().particleSystemsDrawn, 6);
  // Far to near the blended ones are other, alpha, alpha, alpha (one run), then the additive pair.
  EXPECT_EQ(render->Stats().draw.drawCalls, 3);
  // Six systems with 10 particles each; merging draws must not lose any.
  EXPECT_EQ(render->Stats().draw.instances, 60);
}

TEST_F(Particles, ParticlesAppearOnScreen) {
  KORVANE_START_GL();
  MakeCamera(Vector3(0, 0, -10));
  ParticleSystem* p = Make(true);
  p->material = Material::Create("Particles/Alpha");
  // Both start colours are the same, so the particle is red whichever of them is used.
  p->startColor = p->startColor2 = Color(1, 0, 0);
  p->startSpeed = MinMax(0.f);
  p->startSize = MinMax(3.f);
  p->shape = EmitShape::Point;
  p->startLifetime = MinMax(5.f);
  p->Play();
  Frame();
  EXPECT_TRUE(Near(Pixel(TestRender::W / 2, TestRender::H / 2), Color32(255, 0, 0), 10));
}

}  // namespace
}  // namespace Korvane

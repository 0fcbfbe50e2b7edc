// Lane blocks: the reactions of each kind to vehicles, rockets and the force field, their life in the
// pool, and ghosted blocks that rest on the floor without touching cars.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "LaneTestKit.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/ParticleSystem.h"
#include "game/fx/SoundGroup.h"

namespace Korvane {
namespace {

using namespace LaneTest;

struct HitRecord {
  LaneBlock* block = nullptr;
  bool isPlayer = false;
  Vector3 velocity{0};  // of the block, as the event sees it
};

// Adds a listener to the block tests that records each vehicle hit, together with the block's
// velocity at the moment the event is raised.
class Blocks : public LaneWorld {
 protected:
  void SetUp() override {
    LaneWorld::SetUp();
    // The event is static and shared by all blocks, while the handler captures this fixture. It
    // has to be removed in TearDown, or a later test would call into a destroyed object.
    token = LaneBlock::OnHitByVehicleEvent().Add([this](LaneBlock* b, bool isPlayer) {
      // A static block has no body, so its velocity is recorded as zero.
      hits.push_back({b, isPlayer, b->Rigidbody() ? b->Rigidbody()->Velocity() : Vector3(0)});
    });
  }
  void TearDown() override {
    LaneBlock::OnHitByVehicleEvent().Remove(token);
    LaneWorld::TearDown();
  }
  // Goes through the pool's own path, parked first and then spawned, so each block starts a test
  // the way a reused one does. The quaternion is the identity, w first.
  LaneBlock* Standing(const Template& tpl, const Vector3& position) {
    auto* b = Make<LaneBlock>(tpl);
    b->Spawn(position, Quaternion(1, 0, 0, 0));
    return b;
  }
  MeshPtr CurrentMesh(LaneBlock* b) const { return b->Swap()->Filter()->SharedMesh(); }

  std::vector<HitRecord> hits;
  int token = 0;
};

// The push of a vehicle hit on a block at rest: up + direction, as an impulse on its mass (10). The
// player's car then throws it up at 10..20 and ahead at 50..80 whatever the push gave.
struct PushCase {
  const char* name;
  Vector3 direction;
  bool isPlayer;
  Vector3 velocity;
};

class VehiclePush : public Blocks, public ::testing::WithParamInterface<PushCase> {};

TEST_P(VehiclePush, GivesTheBlockItsVelocityAndRaisesTheEventOnce) {
  const PushCase& c = GetParam();
  LaneBlock* b = Standing(block, Vector3(LaneX(3), 0, 20));
  // Called directly, with no frame run before the checks, so gravity has no time to change the
  // velocity and exact values can be expected.
  b->OnHitByVehicle(c.direction, c.isPlayer);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].block, b);
  EXPECT_EQ(hits[0].isPlayer, c.isPlayer);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(hits[0].velocity[i], c.velocity[i], 1e-5f) << "axis " << i;
  EXPECT_TRUE(b->Ghost()->Ghosted());
  EXPECT_EQ(b->Object().Layer(), Layer("ObstacleGhost"));
  EXPECT_EQ(CurrentMesh(b), Meshes::Get().broken);

  // A block reacts to its first hit only.
  b->OnHitByVehicle(-c.direction, !c.isPlayer);
  EXPECT_EQ(hits.size(), 1u);
  // The second hit came from the opposite side with the player flag flipped, so any reaction to it
  // would show in the velocity or the event count.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(b->Rigidbody()->Velocity()[i], c.velocity[i], 1e-5f) << "axis " << i;
}

// Forward, the impulse (0, 1, 1) on mass 10 gives (0, 0.1, 0.1), which is what traffic leaves. For
// the player, 0.1 is below both ranges and is raised to their lower ends, 10 up and 50 ahead. The
// sideways case shows that x is left alone at 0.1.
INSTANTIATE_TEST_SUITE_P(
    Cases, VehiclePush,
    ::testing::Values(PushCase{"player_ahead", {0, 0, 1}, true, {0, 10, 50}},
                      PushCase{"player_sideways_keeps_its_x", {1, 0, 0}, true, {0.1f, 10, 50}},
                      PushCase{"traffic_keeps_the_push", {0, 0, 1}, false, {0, 0.1f, 0.1f}},
                      PushCase{"oncoming_traffic_pushes_it_back", {0, 0, -1}, false, {0, 0.1f, -0.1f}}),
    [](const auto& info) { return std::string(info.param.name); });

// The real thing: a kinematic car body on the player's layer drives into a block standing in its lane.
TEST_F(Blocks, ACarDrivingIntoABlockFlingsItAheadAndPassesOnUntouched) {
  LaneBlock* b = Standing(block, Vector3(LaneX(3), 0, 20));
  StrikerProbe* car = Striker(Vector3(LaneX(3), 0, 5));
  // The car's front starts at z = 7 and the block's near face is at 19.75. That gap of 12.75 takes
  // about 0.36 s at 35 m/s, well inside the limit of 120 frames.
  ASSERT_TRUE(RunUntil([&] { return !hits.empty(); }, 120));
  EXPECT_TRUE(hits[0].isPlayer);
  // Ranges instead of exact values, because here the direction comes from a real contact.
  EXPECT_GE(hits[0].velocity.z, 50.f);
  EXPECT_LE(hits[0].velocity.z, 80.f);
  EXPECT_GE(hits[0].velocity.y, 10.f);
  EXPECT_LE(hits[0].velocity.y, 20.f);
  // In a sixth of a second the car covers about 5.8, while a block thrown at 50 or more covers at
  // least 8. Rising at 10 or more, it is also above y = 1 by then.
  Frame(10);
  // Thrown up and ahead, faster than the car, and touched only once.
  EXPECT_GT(b->Object().Position().z, car->Object().Position().z);
  EXPECT_GT(b->Object().Position().y, 1.f);
  EXPECT_EQ(car->hits, 1);
  EXPECT_EQ(hits.size(), 1u);
}

TEST_F(Blocks, TrafficKnocksABlockAlongItsOwnTravel) {
  LaneBlock* b = Standing(block, Vector3(LaneX(2), 0, 30));
  // Starts beyond the block and drives back towards it. The layer does not tell the probe whose
  // car it is, so isPlayer is cleared by hand.
  StrikerProbe* oncoming = Striker(Vector3(LaneX(2), 0, 45), "Vehicle", -15.f);
  oncoming->isPlayer = false;
  ASSERT_TRUE(RunUntil([&] { return !hits.empty(); }, 120));
  EXPECT_FALSE(hits[0].isPlayer);
  Frame(5);
  // The push alone gives only 0.1 m/s, so a speed beyond 1 shows that the collision itself carried
  // the block along too.
  EXPECT_LT(b->Rigidbody()->Velocity().z, -1.f);
  EXPECT_LT(b->Object().Position().z, 30.f);
}

// A ghost falls back onto the floor and lies there; cars of either layer drive through it.
TEST_F(Blocks, AGhostedBlockRestsOnTheFloorAndTouchesNoVehicle) {
  LaneBlock* b = Standing(block, Vector3(LaneX(4), 0, 40));
  b->OnHitByVehicle(Vector3(0, 0, 1), false);
  // Three seconds let the block fall, tip and settle before its resting place is taken.
  Frame(180);
  const Vector3 rest = b->Object().Position();
  EXPECT_GT(rest.y, -0.05f);
  // The origin is at the middle of the base. Upright it rests at 0 and on a broad face at 0.25,
  // half the depth; on its end or upside down it would be at 1 and fail.
  EXPECT_LT(rest.y, BLOCK_SIZE.z);
  EXPECT_LT(Math::Magnitude(b->Rigidbody()->Velocity()), 0.5f);

  // In the 90 frames below, traffic covers 30 from 15 behind the block and the player 52.5 from 30
  // behind, so both drive right through its place.
  StrikerProbe* traffic = Striker(Vector3(LaneX(4), 0, rest.z - 15), "Vehicle", 20.f);
  StrikerProbe* player = Striker(Vector3(LaneX(4), 0, rest.z - 30), "Player", 35.f);
  Frame(90);
  // Makes sure that the player's car really passed the block; otherwise the missing contacts would
  // prove nothing.
  ASSERT_GT(player->Object().Position().z, rest.z + 5);
  EXPECT_FALSE(traffic->Touched(b->Object()));
  EXPECT_FALSE(player->Touched(b->Object()));
  EXPECT_LT(Math::Distance(b->Object().Position(), rest), 0.05f);
  EXPECT_EQ(hits.size(), 1u);
}

TEST_F(Blocks, ARocketThrowsABlockUpAndToOneSideSpinningIt) {
  int left = 0, right = 0;
  for (int i = 0; i < 12; ++i) {
    // Three columns at x = -9, -6 and -3, each block 5 further on than the last, keep the twelve
    // from standing in one another.
    LaneBlock* b = Standing(block, Vector3(LaneX(1) + 3.f * static_cast<float>(i % 3), 0, 10.f + 5.f * static_cast<float>(i)));
    b->OnRocketHit(b->Object().Position());
    // Read before any frame runs, so the throw is seen without gravity or contacts.
    const Vector3 v = b->Rigidbody()->Velocity(), w = b->Rigidbody()->AngularVelocity();
    EXPECT_NEAR(std::fabs(v.x), 3.f, 1e-5f);
    EXPECT_NEAR(v.y, 35.f, 1e-5f);
    // Spun over against its sideways throw, as fast as the body's spin limit lets it.
    EXPECT_NEAR(w.x, -std::min(10.f, b->Rigidbody()->MaxAngularVelocity()) * (v.x > 0 ? 1.f : -1.f), 1e-4f);
    EXPECT_TRUE(b->Ghost()->Ghosted());
    EXPECT_EQ(CurrentMesh(b), Meshes::Get().broken);
    EXPECT_EQ(b->Renderer()->SharedMaterial(), Meshes::Get().burnt);
    (v.x < 0 ? left : right)++;
    // A ghost takes no second rocket.
    b->OnRocketHit(b->Object().Position());
    EXPECT_NEAR(b->Rigidbody()->Velocity().y, 35.f, 1e-5f);
  }
  // The side of the throw is not fixed, so the test only asks that both occur among the twelve.
  // The seed set in SetUp keeps the outcome the same from run to run.
  EXPECT_GT(left, 0);
  EXPECT_GT(right, 0);
  EXPECT_TRUE(hits.empty()) << "a rocket hit is not a vehicle hit";
  // Taken from the pool again, a burnt block looks itself.
  LaneBlock* again = Standing(block, Vector3(0, 0, 200));
  again->OnRocketHit(Vector3(0, 0.5f, 200));
  again->Despawn();
  // The burnt material must not travel through the pool: the next user of the block has to find it
  // plain.
  again->Spawn(Vector3(0, 0, 220), Quaternion(1, 0, 0, 0));
  EXPECT_EQ(again->Renderer()->SharedMaterial(), Meshes::Get().plain);
}

TEST_F(Blocks, TheForceFieldBreaksABlockOnceAndPushesItEveryTime) {
  LaneBlock* b = Standing(block, Vector3(0, 0, 10));
  // Starts false, so the true expected below can only come from the call. The second call then has
  // to set it back to false, not just leave it.
  bool initial = false;
  b->OnForceFieldHit(Vector3(0, 0.5f, 9.8f), initial);
  EXPECT_TRUE(initial);
  EXPECT_TRUE(b->Ghost()->Ghosted());
  EXPECT_EQ(CurrentMesh(b), Meshes::Get().broken);
  EXPECT_EQ(b->Renderer()->SharedMaterial(), Meshes::Get().plain) << "only a rocket burns";
  const float vy = b->Rigidbody()->Velocity().y;
  EXPECT_NEAR(vy, 2.5f, 1e-5f);
  b->OnForceFieldHit(Vector3(0, 0.5f, 9.8f), initial);
  EXPECT_FALSE(initial);
  // Twice 2.5: the field's push adds to the speed the block already has, even once it is a ghost.
  EXPECT_NEAR(b->Rigidbody()->Velocity().y, 5.f, 1e-5f);
  EXPECT_TRUE(hits.empty());
}

// A plain block without ghost colliders never breaks: vehicles and rockets leave it alone; only the
// force field pushes it.
TEST_F(Blocks, ABlockWithoutGhostCollidersIsOnlyPushedByTheForceField) {
  // No mesh, swap or ghost colliders here, so the block has to take all three kinds of hit without
  // them.
  Template bare("Bare", [](SceneObject& root) {
    root.SetLayer(Layer("Obstacle"));
    root.AddComponent<RigidBody>();
    root.AddComponent<BoxCollider>()->SetCenter(Vector3(0, 0.5f, 0));
    root.AddComponent<LaneBlock>();
  });
  LaneBlock* b = Standing(bare, Vector3(0, 0, 10));
  b->OnHitByVehicle(Vector3(0, 0, 1), true);
  b->OnRocketHit(Vector3(0, 0.5f, 10));
  EXPECT_TRUE(hits.empty());
  EXPECT_EQ(b->Rigidbody()->Velocity(), Vector3(0));
  EXPECT_EQ(b->Object().Layer(), Layer("Obstacle"));
  // Starts true, so the call has to clear it: a push that breaks nothing is not an initial hit.
  bool initial = true;
  b->OnForceFieldHit(Vector3(0, 0.5f, 9.5f), initial);
  EXPECT_FALSE(initial);
  // The same 2.5 as for the block of mass 10, though no mass is set here.
  EXPECT_NEAR(b->Rigidbody()->Velocity().y, 2.5f, 1e-5f);
}

TEST_F(Blocks, AStaticBlockIgnoresVehiclesAndIsGoneAfterARocket) {
  // Standing returns the base type; the cast holds because this template adds a StaticLaneBlock.
  auto* b = static_cast<StaticLaneBlock*>(Standing(staticBlock, Vector3(LaneX(5), 0, 15)));
  EXPECT_TRUE(b->CauseVehicleCrash());
  b->OnHitByVehicle(Vector3(0, 0, 1), true);
  EXPECT_TRUE(hits.empty());
  EXPECT_FALSE(b->Ghost()->Ghosted());
  EXPECT_EQ(CurrentMesh(b), Meshes::Get().base);

  b->OnRocketHit(Vector3(LaneX(5), 0.5f, 15));
  // After a rocket there is nothing left to see or to hit: no mesh, no shadow and no working
  // collider, though the block has not been despawned yet.
  EXPECT_EQ(CurrentMesh(b), nullptr);
  EXPECT_FALSE(b->blobShadowRenderer->Enabled());
  for (Collider* c : b->Ghost()->colliders) EXPECT_FALSE(c->Enabled());

  // Placed again, it stands whole.
  b->Despawn();
  // The Despawn before it is needed, since a block that is already out ignores a second Spawn.
  b->Spawn(Vector3(LaneX(5), 0, 60), Quaternion(1, 0, 0, 0));
  EXPECT_EQ(CurrentMesh(b), Meshes::Get().base);
  EXPECT_TRUE(b->blobShadowRenderer->Enabled());
  for (Collider* c : b->Ghost()->colliders) EXPECT_TRUE(c->Enabled());
}

TEST_F(Blocks, TheForceFieldBreaksAStaticBlockOnEveryContactAndRaisesDust) {
  auto* b = static_cast<StaticLaneBlock*>(Standing(staticBlock, Vector3(0, 0, 15)));
  SceneObject* dust = world->CreateObject("Dust", &b->Object());
  b->destroyParticles = dust->AddComponent<ParticleSystem>();
  for (int i = 0; i < 2; ++i) {
    // Cleared for each contact, so both must set it. A light block reports only its first contact
    // as initial.
    bool initial = false;
    b->OnForceFieldHit(Vector3(0, 0.5f, 14.8f), initial);
    EXPECT_TRUE(initial) << "contact " << i;
  }
  EXPECT_EQ(CurrentMesh(b), Meshes::Get().broken);
  EXPECT_FALSE(b->blobShadowRenderer->Enabled());
  EXPECT_TRUE(b->destroyParticles->IsPlaying());
  for (Collider* c : b->Ghost()->colliders) EXPECT_FALSE(c->Enabled());
  b->Despawn();
  // Parking has to end the dust at once, particles in flight included, so that none is carried
  // into the next spawn.
  EXPECT_FALSE(b->destroyParticles->IsAlive());
}

TEST_F(Blocks, AStingerIgnoresEveryHit) {
  Template stinger("Stinger", [](SceneObject& root) {
    root.SetLayer(Layer("Obstacle"));
    root.SetTag("TyreEffector");
    AddSwap(root);
    auto* box = root.AddComponent<BoxCollider>();
    // A flat trigger strip, 0.1 high: cars roll over it instead of running into it.
    box->SetIsTrigger(true);
    box->SetSize(Vector3(3, 0.1f, 1));
    root.AddComponent<GhostColliders>();
    root.AddComponent<Stinger>();
  });
  LaneBlock* s = Standing(stinger, Vector3(0, 0, 10));
  s->OnHitByVehicle(Vector3(0, 0, 1), true);
  s->OnRocketHit(Vector3(0, 0, 10));
  bool initial = true;
  s->OnForceFieldHit(Vector3(0, 0, 10), initial);
  EXPECT_FALSE(initial);
  EXPECT_TRUE(hits.empty());
  EXPECT_FALSE(s->Ghost()->Ghosted());
  EXPECT_EQ(CurrentMesh(s), Meshes::Get().base);
  // The collider stays on through all three hits, so the strip keeps working.
  EXPECT_TRUE(s->Ghost()->colliders[0]->Enabled());
}

// Parked, a block touches nothing and does not fall: kinematic, asleep, without gravity, silent.
TEST_F(Blocks, DespawnParksABlockAsleepAndSpawnStandsItUpAgain) {
  LaneBlock* b = Standing(block, Vector3(LaneX(2), 0, 25));
  int spawned = 0, despawned = 0;
  b->OnLaneObjectSpawnEvent.Add([&] { ++spawned; });
  b->OnLaneObjectDespawnEvent.Add([&] { ++despawned; });
  b->OnHitByVehicle(Vector3(0, 0, 1), true);
  Frame(3);
  b->Despawn();
  // The second call must change nothing; the count of one below shows that the event is not raised
  // again.
  b->Despawn();
  EXPECT_EQ(despawned, 1);
  RigidBody* body = b->Rigidbody();
  EXPECT_TRUE(body->IsKinematic());
  EXPECT_FALSE(body->UseGravity());
  EXPECT_FALSE(body->DetectCollisions());
  EXPECT_TRUE(body->IsSleeping());
  EXPECT_FALSE(b->Enabled());
  Frame(30);
  // Exact equality after half a second: a parked block may not drift at all, although nothing
  // supports it there.
  EXPECT_EQ(b->Object().Position(), POOL_PARK_POSITION);
  EXPECT_EQ(b->Object().Rotation(), Quaternion(1, 0, 0, 0));

  b->Spawn(Vector3(LaneX(2), 0, 70), Quaternion(1, 0, 0, 0));
  b->Spawn(Vector3(LaneX(2), 0, 90), Quaternion(1, 0, 0, 0));
  EXPECT_EQ(spawned, 1);
  // The second Spawn asked for z = 90 and was ignored, so the block is still at 70.
  EXPECT_EQ(b->Object().Position(), Vector3(LaneX(2), 0, 70));
  EXPECT_FALSE(body->IsKinematic());
  EXPECT_TRUE(body->UseGravity());
  EXPECT_TRUE(body->DetectCollisions());
  EXPECT_FALSE(b->Ghost()->Ghosted());
  EXPECT_EQ(b->Object().Layer(), Layer("Obstacle"));
  EXPECT_EQ(CurrentMesh(b), Meshes::Get().base);
  Frame(30);
  // With gravity back on and collisions working, the floor has to carry the block; if either check
  // above lied, it would float or fall through.
  EXPECT_NEAR(b->Object().Position().y, 0.f, 0.05f);
}

// The hit sound is skipped while the block still sounds, and stops when it is parked.
class BlockSounds : public Blocks {
 protected:
  void SetUp() override {
    Blocks::SetUp();
    // The null backend needs no sound device. The system holds the world by reference, so it is
    // made after it and released before it in TearDown.
    audio = std::make_unique<AudioSystem>(*world, AudioSystemOptions{AudioBackendKind::Null});
    std::vector<float> samples(static_cast<size_t>(22050 / 2), 0.25f);  // half a second
    group.Add(AudioClip::FromFloats("hit", samples, 1, 22050));
  }
  void TearDown() override {
    audio.reset();
    Blocks::TearDown();
  }
  std::unique_ptr<AudioSystem> audio;
  SoundGroup group{"hits", {}};
};

TEST_F(BlockSounds, TheHitSoundNeverOverlapsItselfOnOneBlock) {
  // Builds the usual static block and then adds a source and the fixture's sound group. The group
  // is held by pointer, so it has to outlive the blocks.
  Template sounding("Sounding", [this](SceneObject& root) {
    BuildStaticBlock(root);
    root.AddComponent<AudioSource>();
    root.GetComponent<StaticLaneBlock>()->onHitSoundGroup = &group;
  });
  LaneBlock* b = Standing(sounding, Vector3(0, 0, 10));
  bool initial = false;
  b->OnForceFieldHit(Vector3(0), initial);
  Frame();
  ASSERT_TRUE(b->Audio()->IsPlaying());
  EXPECT_EQ(b->Audio()->OneShotCount(), 1);
  b->OnForceFieldHit(Vector3(0), initial);
  // Still one: the clip is half a second long and only a frame has passed, so the second hit adds
  // no sound.
  EXPECT_EQ(b->Audio()->OneShotCount(), 1);
  // 45 frames are 0.75 s, longer than the clip, so the source is quiet and the third hit may sound
  // again.
  Frame(45);
  ASSERT_FALSE(b->Audio()->IsPlaying());
  b->OnForceFieldHit(Vector3(0), initial);
  EXPECT_EQ(b->Audio()->OneShotCount(), 1);
  b->Despawn();
  EXPECT_FALSE(b->Audio()->IsPlaying());
}

}  // namespace
}  // namespace Korvane

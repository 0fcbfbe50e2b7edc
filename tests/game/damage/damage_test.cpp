// The body areas and the wheels of the damage model on the player's car.
#include <gtest/gtest.h>

#include "content/fx/FxTemplates.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/AllocationCounter.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Renderer.h"
#include "game/damage/DamageTrigger.h"
#include "game/fx/ParticlesManager.h"
#include "game/vehicles/Wheel.h"
#include "tests/game/vehicles/DriveTestKit.h"

namespace Korvane {
namespace {

using DriveTestKit::DriveWorld;

// Works on two sides of the same damage: the record, which is the saved state, and the Damage
// component, which shows it on the car. Many tests change one side and check the other.
class DamageModel : public DriveWorld {
 protected:
  Korvane::Damage& D() const { return *car->GetDamage(); }
  Data::VisualDamage& Record() const { return status->VisualDamage(); }
  // A contact on an area's own box, as the physics world reports it.
  Contact On(int area) const {
    Contact c;
    c.thisCollider = D().bodytriggers[static_cast<size_t>(area)]->Collider();
    c.pointCount = 1;
    c.points[0].thisCollider = c.thisCollider;
    return c;
  }
  // The damage mesh's colour of an area's first vertex, as a grey level.
  int Grey(int area) const {
    const DamageGroup& g = D().Info()->damageGroups[static_cast<size_t>(area)];
    return D().DamageMesh()->Colors()[static_cast<size_t>(g.GetColorIndex(0))].r;
  }
  // The area number is not used as the blend shape number. The area's group gives the shape that
  // belongs to it.
  float Weight(int area) const {
    return D().BodyRenderer()->GetBlendShapeWeight(
        D().Info()->damageGroups[static_cast<size_t>(area)].BlendShapeIndex());
  }
  Wheel& WheelAt(WheelIndex index) const { return *D().wheels[static_cast<size_t>(index)]; }
};

TEST_F(DamageModel, AnAreaTakesOneHitPerFrameOfTwentyFiveUpToAHundred) {
  EXPECT_TRUE(D().ApplyBodyDamageFromContactPoint(&Record(), On(2)));
  EXPECT_FALSE(D().ApplyBodyDamageFromContactPoint(&Record(), On(2))) << "already hit in this frame";
  EXPECT_TRUE(D().ApplyBodyDamageFromContactPoint(&Record(), On(3))) << "another area still can be";
  EXPECT_EQ(Record().GetBodyDamage(2), 25.f);
  EXPECT_EQ(Record().GetBodyDamage(3), 25.f);
  // The area already stands at 25, so the four hits lead to 50, 75, 100 and 100. ClearTriggers
  // stands in for the start of a new frame; without it the area would refuse every further hit.
  for (int frame = 0; frame < 4; ++frame) {
    D().ClearTriggers();
    EXPECT_TRUE(D().ApplyBodyDamageFromContactPoint(&Record(), On(2)));
  }
  EXPECT_EQ(Record().GetBodyDamage(2), 100.f) << "four more hits, the last one at the cap";
  // At the cap this call reports false, while the contact above still returned true. The contact's
  // result says that a hit was taken, not that damage was added.
  EXPECT_FALSE(D().TryApplyBodyDamage(&Record(), 2, 25));
  EXPECT_EQ(Weight(2), 100.f);
  EXPECT_EQ(Grey(2), 255);
  EXPECT_EQ(Grey(0), 0) << "untouched areas stay unmarked";
  Contact wheel;
  wheel.thisCollider = WheelAt(WheelIndex::FrontLeft).WheelCollider();
  // Cleared first, so the refusal cannot come from the rule of one hit per frame.
  D().ClearTriggers();
  EXPECT_FALSE(D().ApplyBodyDamageFromContactPoint(&Record(), wheel)) << "a wheel is no body area";
}

TEST_F(DamageModel, TheSavedRecordIsRedrawnAndClearedAreaByArea) {
  // Writing the record draws nothing by itself. The car changes when UpdateBodyDamage reads the
  // record.
  Record().SetDamage(1, 50);
  Record().SetDamage(4, 25);
  D().UpdateBodyDamage(&Record());
  // The mark is full for any damage: 50 and 25 both give 255. How much damage there is shows in
  // the blend shape weights below.
  EXPECT_EQ(Grey(1), 255);
  EXPECT_EQ(Grey(4), 255);
  EXPECT_EQ(Grey(0), 0);
  EXPECT_EQ(Weight(1), 50.f);
  EXPECT_EQ(Weight(4), 25.f);
  EXPECT_TRUE(D().TryClearBodyDamage(&Record()));
  EXPECT_FALSE(Record().IsDamaged());
  EXPECT_EQ(Grey(1), 0);
  EXPECT_EQ(Weight(1), 0.f);
  // Taken after the first clearing, so an equal version later shows that the second one wrote
  // nothing to the mesh.
  const uint32_t version = D().DamageMesh()->Version();
  EXPECT_FALSE(D().TryClearBodyDamage(&Record())) << "nothing to repair";
  EXPECT_EQ(D().DamageMesh()->Version(), version) << "and the mesh is left alone";
}

// Unmarked cars draw the model's mesh; a car gets a copy of its own at its first mark.
class DamageMeshes : public DamageModel {
 protected:
  DamageInfo& Model() const { return *D().Info(); }
  // Refers to the renderer's own pointer, so it follows a change of mesh. A test that needs the
  // earlier mesh later has to copy the pointer.
  const MeshPtr& Drawn() const { return D().BodyRenderer()->SharedMesh(); }
};

TEST_F(DamageMeshes, AMarkGivesTheCarAMeshOfItsOwnWhileUnmarkedCarsDrawTheModels) {
  // Made from the same template as the player's car, so both share one model record and its mesh.
  Korvane::Damage& other =
      *world->Instantiate(PlayerCar::TemplateObject())->GetComponent<Korvane::Damage>();
  EXPECT_EQ(Drawn(), Model().generatedMesh);
  EXPECT_EQ(other.BodyRenderer()->SharedMesh(), Model().generatedMesh);
  D().UpdateBodyDamage(&Record());
  EXPECT_FALSE(D().HasOwnMesh()) << "redrawing an undamaged record changes no colour";
  // Puts 50 on the areas without colouring them. The next hit of 25 on area 2 then gives 75 there
  // and leaves 50 elsewhere.
  D().ApplyBodyDamageAllNoVertexColor(&Record(), 50);
  EXPECT_FALSE(D().HasOwnMesh()) << "dents alone are the renderer's weights";
  EXPECT_EQ(Drawn(), Model().generatedMesh);
  EXPECT_TRUE(D().TryApplyBodyDamage(&Record(), 2, 25));
  ASSERT_TRUE(D().HasOwnMesh());
  EXPECT_NE(Drawn(), Model().generatedMesh);
  EXPECT_EQ(Drawn(), D().DamageMesh());
  EXPECT_TRUE(Drawn()->IsDynamic());
  EXPECT_EQ(Grey(2), 255);
  // Cars without marks draw this mesh, so a mark written here would appear on all of them.
  EXPECT_EQ(Model().generatedMesh->Colors()[static_cast<size_t>(Model().damageGroups[2].GetColorIndex(0))].r, 0)
      << "the model's mesh is never written";
  EXPECT_EQ(Weight(2), 75.f);
  EXPECT_EQ(Weight(0), 50.f) << "the other dents came along to the copy";
  EXPECT_EQ(Weight(4), 50.f);
  EXPECT_EQ(other.BodyRenderer()->SharedMesh(), Model().generatedMesh) << "the other car is untouched";
  EXPECT_FALSE(other.HasOwnMesh());
}

TEST_F(DamageMeshes, ClearedMarksGiveTheCopyBackWithTheModelsColours) {
  const int stocked = Model().StockedCopies();
  ASSERT_GT(stocked, 0) << "copies are made while loading";
  Record().SetDamage(1, 50);
  Record().SetDamage(4, 25);
  D().UpdateBodyDamage(&Record());
  // Copied, not held by reference, so the mesh can still be examined and compared after the car
  // has given it back.
  const MeshPtr copy = D().DamageMesh();
  ASSERT_TRUE(D().HasOwnMesh());
  EXPECT_EQ(Model().StockedCopies(), stocked - 1);
  EXPECT_TRUE(D().TryClearBodyDamage(&Record()));
  EXPECT_FALSE(D().HasOwnMesh());
  EXPECT_EQ(Drawn(), Model().generatedMesh);
  EXPECT_EQ(Weight(1), 0.f);
  EXPECT_EQ(Model().StockedCopies(), stocked);
  // The colours must be restored by the time the copy is back in the stock, or the next car to
  // take it would show this car's marks.
  EXPECT_EQ(copy->Colors(), Model().generatedMesh->Colors());
  EXPECT_TRUE(D().TryApplyBodyDamage(&Record(), 0, 25));
  EXPECT_EQ(D().DamageMesh(), copy) << "the next mark takes it again";
  EXPECT_EQ(Grey(0), 255);
  EXPECT_EQ(Grey(1), 0) << "with none of the old marks";
}

TEST_F(DamageMeshes, ACarStillTakesMarksWhenTheStockHasRunDry) {
  // Holds the copies taken out, which keeps them alive and lets the check below prove that the
  // car's mesh is none of them.
  std::vector<MeshPtr> taken;
  while (Model().StockedCopies() > 0) taken.push_back(Model().TakeCopy());
  EXPECT_TRUE(D().TryApplyBodyDamage(&Record(), 2, 25));
  ASSERT_TRUE(D().HasOwnMesh());
  EXPECT_EQ(Grey(2), 255);
  EXPECT_EQ(Weight(2), 25.f);
  for (const MeshPtr& m : taken) EXPECT_NE(D().DamageMesh(), m);
  // Given back before the car is cleared, so the car's extra copy returns to a stock that is
  // already refilled.
  for (MeshPtr& m : taken) Model().ReturnCopy(std::move(m));
  EXPECT_TRUE(D().TryClearBodyDamage(&Record()));
  EXPECT_EQ(Drawn(), Model().generatedMesh);
  EXPECT_EQ(Grey(2), 0);
}

TEST_F(DamageMeshes, MarkingAndClearingFromTheStockAllocateNothing) {
  ASSERT_GT(Model().StockedCopies(), 0);
  Frame(2);
  const long long before = AllocationCounter::Count();
  // Each round takes a copy, marks it and gives it back. No frame passes in between, so the
  // triggers have to be cleared by hand for the same area to be hit again.
  for (int round = 0; round < 3; ++round) {
    D().ClearTriggers();
    EXPECT_TRUE(D().ApplyBodyDamageFromContactPoint(&Record(), On(2)));
    EXPECT_TRUE(D().TryClearBodyDamage(&Record()));
  }
  EXPECT_EQ(AllocationCounter::Count() - before, 0);
}

// Uses the model record alone, without a car. AddUser and RemoveUser count the vehicles: the first
// fills the stock and the last empties it.
TEST(DamageMeshStock, FilledByTheFirstVehicleEmptiedByTheLastAndRefilledClean) {
  DamageInfo info;
  info.generatedMesh = MeshBuilder().SetColor(Color32(0, 0, 0, 255)).Box(Vector3(0), Vector3(1)).Build("Body");
  info.copyStock = 2;
  info.AddUser();
  info.AddUser();
  EXPECT_EQ(info.StockedCopies(), 2) << "made once, for the first";
  // Two come from the stock and the third is made on demand, with the same name and also dynamic.
  MeshPtr a = info.TakeCopy(), b = info.TakeCopy(), c = info.TakeCopy();
  ASSERT_TRUE(a && b && c) << "a dry stock makes one";
  EXPECT_EQ(c->Name(), "Body");
  EXPECT_TRUE(c->IsDynamic());
  // Just one of the three is marked. Since all three are taken out again below, the check does not
  // depend on the order in which the stock hands them out.
  std::vector<Color32> marked(a->VertexCount(), Color32(255, 255, 255, 255));
  a->WriteColors(marked);
  for (MeshPtr* m : {&a, &b, &c}) info.ReturnCopy(std::move(*m));
  EXPECT_EQ(info.StockedCopies(), 3) << "room for more than it was made with";
  // Each copy is dropped as soon as it is compared, so the stock is empty after this loop and the
  // count below starts from zero.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(info.TakeCopy()->Colors(), info.generatedMesh->Colors());
  // The added plane gives this mesh more vertices than the model's, so the model's colours would
  // not fit it.
  info.ReturnCopy(MeshBuilder().Box(Vector3(0), Vector3(2, 1, 1)).Plane(Vector3(0), 1, 1).Build("Other"));
  EXPECT_EQ(info.StockedCopies(), 0) << "a mesh of another shape is let go";
  info.RemoveUser();
  info.RemoveUser();
  // Taking still works without users, because a dry stock makes a copy. Giving it back must not
  // start a new stock that no later removal would empty.
  MeshPtr kept = info.TakeCopy();
  info.ReturnCopy(kept);
  EXPECT_EQ(info.StockedCopies(), 0) << "no vehicle of the model left: nothing held";
}

TEST_F(DamageModel, AFlatWheelLosesItsTyreShowsItsPoseAndRunsOnMetal) {
  Record().SetWheelDamaged(WheelIndex::BackRight, true);
  D().UpdateWheelDamage(&Record());
  Animator& animator = CarAnimator();
  // Goes through all the wheels, so the intact ones are checked for having kept their tyre, rest
  // pose and rubber.
  for (Wheel* w : D().wheels) {
    const bool flat = w->WheelIndex() == WheelIndex::BackRight;
    SCOPED_TRACE(static_cast<int>(w->WheelIndex()));
    EXPECT_EQ(w->TyreRenderer()->Enabled(), !flat);
    // Each wheel has an animator layer, found by the name of its index. Weight 1 shows the flat
    // pose and 0 hides it.
    EXPECT_EQ(animator.GetLayerWeight(animator.GetLayerIndex(Korvane::Damage::GetNameFromWheelIndex(w->WheelIndex()))),
              flat ? 1.f : 0.f);
    EXPECT_EQ(w->WheelCollider()->Material(), flat ? D().metalMaterial : D().rubberMaterial);
  }
  // The wheel's height comes from the simulation, so it needs some frames to settle on the rim.
  Frame(3);
  EXPECT_LT(WheelAt(WheelIndex::BackRight).Object().LocalPosition().y,
            WheelAt(WheelIndex::FrontLeft).Object().LocalPosition().y - 0.1f)
      << "the rim sits on the road";
  EXPECT_TRUE(D().TryClearWheelDamage(&Record()));
  EXPECT_TRUE(WheelAt(WheelIndex::BackRight).TyreRenderer()->Enabled());
  EXPECT_FALSE(D().TryClearWheelDamage(&Record()));
}

class TyreBursts : public DamageModel {
 protected:
  // The handlers capture this fixture and the events are static, so the events outlive the
  // fixture. TearDown has to remove both handlers, or a later test would call into a destroyed
  // object.
  void SetUp() override {
    DamageModel::SetUp();
    bustToken = Korvane::Damage::OnTyreBustEvent().Add([this](Vector3 at) { busts.push_back(at); });
    crashToken = RoadVehicle::OnRoadVehicleCrashedEvent().Add([this](RoadVehicle*) { ++crashes; });
  }
  void TearDown() override {
    Korvane::Damage::OnTyreBustEvent().Remove(bustToken);
    RoadVehicle::OnRoadVehicleCrashedEvent().Remove(crashToken);
    DamageModel::TearDown();
  }
  // A strip of spikes across the road, `ahead` metres in front of the car.
  void Spikes(float ahead) {
    SceneObject* o = world->CreateObject("Spikes");
    o->SetLayer(Physics::NameToLayer("Obstacle"));
    // The tag is what makes the strip burst tyres. The road has none, which is why a bare wheel
    // can roll on it without a crash.
    o->SetTag(Korvane::Damage::TYRE_EFFECTOR_TAG);
    o->SetPosition(Position() + Vector3(0, 0.05f, ahead));
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize(Vector3(3, 0.1f, 0.6f));
    // A trigger reports the touch but gives no push, so the crash comes from the burst and not
    // from a collision.
    box->SetIsTrigger(true);
  }
  std::vector<Vector3> busts;
  int crashes = 0;
  int bustToken = 0, crashToken = 0;
};

TEST_F(TyreBursts, DrivingOverSpikesBurstsATyreAndCrashesTheCarWithASpin) {
  Frame();
  Spikes(15);
  ASSERT_TRUE(RunUntil([&] { return car->Crashed(); }, 120));
  ASSERT_FALSE(busts.empty());
  EXPECT_EQ(crashes, 1);
  EXPECT_TRUE(Record().GetWheelDamaged(WheelIndex::FrontLeft) || Record().GetWheelDamaged(WheelIndex::FrontRight))
      << "a front wheel reaches the spikes first";
  // Checked right at the crash, before the rear of the car has reached the strip.
  EXPECT_FALSE(Record().GetWheelDamaged(WheelIndex::BackLeft));
  EXPECT_GT(car->Rigidbody()->AngularVelocity().y, 5.f) << "the burst spins it round";
  // The crashed car slides on, and further wheels may still burst. The number may therefore grow
  // up to one per wheel, while the crash count must stay at 1.
  const size_t seen = busts.size();
  Frame(60);
  EXPECT_EQ(crashes, 1) << "a crashed car does not crash again on the spikes";
  EXPECT_LE(busts.size(), size_t{4});
  EXPECT_GE(busts.size(), seen);
}

TEST_F(TyreBursts, AnIndestructibleCarRollsOverSpikesUnharmed) {
  // The strip and its distance are those of the test above, so the flag accounts for the different
  // outcome.
  car->indestructable = true;
  Frame();
  Spikes(15);
  Frame(60);
  EXPECT_TRUE(busts.empty());
  EXPECT_FALSE(car->Crashed());
  EXPECT_FALSE(Record().GetWheelDamaged(WheelIndex::FrontLeft));
}

TEST_F(TyreBursts, ATyrelessWheelGrindsWhileTheCarMovesAndAsksForSparks) {
  int requests = 0;
  // This handler counts but gives the wheel no sparks, so the wheel may go on asking. The next
  // test hands some over and expects a single request.
  const int token = Korvane::Damage::RequestWheelSparksEvent().Add([&](Wheel*) { ++requests; });
  Record().SetWheelDamaged(WheelIndex::BackLeft, true);
  D().UpdateWheelDamage(&Record());
  Frame(10);
  EXPECT_GT(requests, 0);
  ASSERT_NE(car->GetAudioSource(), nullptr);
  EXPECT_NE(car->GetAudioSource()->Clip(), nullptr) << "the grind loop";
  // Grinding needs movement as well as a missing tyre, so bringing the car to a stop must also end
  // the loop.
  car->SetTargetSpeed(0);
  Frame(10);
  EXPECT_EQ(car->GetAudioSource()->Clip(), nullptr) << "standing still, it stops";
  EXPECT_FALSE(car->Crashed()) << "the road is no tyre effector";
  // The handler refers to a local counter, so it must be gone before the test returns.
  Korvane::Damage::RequestWheelSparksEvent().Remove(token);
}

TEST_F(TyreBursts, SparksFollowAGrindingWheelAndGoWhenItsRayFindsNoGround) {
  auto* effects = world->CreateObject("Effects")->AddComponent<ParticlesManager>();
  FxTemplates::Assign(*effects);
  effects->Initialize();
  int requests = 0;
  const int token = Korvane::Damage::RequestWheelSparksEvent().Add([&](Wheel* wheel) {
    ++requests;
    // The wheel keeps the pooled effect from here on and moves it along, until its ray finds no
    // ground and it lets go.
    wheel->SetWheelSparks(effects->TryTakeParticles(FxPool::WheelSparks));
  });
  Record().SetWheelDamaged(WheelIndex::BackLeft, true);
  D().UpdateWheelDamage(&Record());
  Frame(10);
  Wheel& wheel = WheelAt(WheelIndex::BackLeft);
  ASSERT_TRUE(wheel.HasSparks());
  EXPECT_EQ(requests, 1) << "no new sparks while the wheel holds some";
  EXPECT_NEAR(wheel.WheelSparks()->Object().Position().z, wheel.Object().Position().z, 0.6f) << "they follow";
  EXPECT_EQ(wheel.WheelSparks()->Object().Position().y, 0.025f);
  // Kept because the wheel forgets its sparks below, and the object must still be checked for
  // having gone back to rest.
  ParticlePoolObject* sparks = wheel.WheelSparks();
  // Made kinematic so that the simulation does not move the car once it is lifted.
  car->Rigidbody()->SetKinematic(true);
  car->Object().SetPosition(Position() + Vector3(0, 5, 0));
  // Called directly and not through a frame, so nothing but the ray cast can account for the
  // sparks going away.
  D().UpdateWheelRaycast(&Record());
  EXPECT_FALSE(wheel.HasSparks());
  EXPECT_FALSE(sparks->IsActive());
  Korvane::Damage::RequestWheelSparksEvent().Remove(token);
}

}  // namespace
}  // namespace Korvane

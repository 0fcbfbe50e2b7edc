/*
 * Checks vehicle skins from the records up to what reaches the renderer. The first tests query a
 * small hand-built part database by id, index, placement and unlock state, then cover the colour
 * groups and the sort orders. The resolver test replaces unknown parts and colours in a skin, and
 * the drawer test follows a skin into a renderer's property block and material keywords. The last
 * two run the start-up content checks, first on the real fleet and then on the hand-built
 * database, broken one field at a time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/garage/Fleet.h"
#include "content/skins/FleetSkins.h"
#include "content/skins/SkinContentCheck.h"
#include "content/vehicles/VehiclePaint.h"
#include "content/vehicles/VehicleShaders.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "game/core/VehicleInfo.h"
#include "game/damage/Damage.h"
#include "game/damage/DamageInfo.h"
#include "game/savedata/VehicleStatus.h"
#include "game/skins/ISkinable.h"
#include "game/skins/ShaderParamCache.h"
#include "game/skins/SkinComparers.h"
#include "game/skins/SkinDataBase.h"
#include "game/skins/SkinDrawer.h"
#include "game/skins/SkinResolver.h"
#include "game/vehicles/PlayerVehicle.h"

namespace Korvane {
namespace {

// Captures error lines for the duration of a test.
struct ErrorLog {
  std::vector<std::string> lines;
  ErrorLog() {
    // The sink captures this object's address, so an ErrorLog has to stay where it was built while
    // it listens. Levels other than Error are dropped.
    Log::SetSink([this](Log::Level level, std::string_view m) {
      if (level == Log::Level::Error) lines.emplace_back(m);
    });
  }
  // Takes the sink out before the list it writes to is destroyed; a later log call would otherwise
  // write into a dead object.
  ~ErrorLog() { Log::SetSink(nullptr); }
};

struct Fixture {
  // The records are irregular on purpose. jobDup repeats the id of jobA, the default paint job and
  // default decal are in no array, and wheel is left out of the wheels while defaultWheel is in
  // them. The database keeps the addresses of these members, so a copied Fixture would still point
  // into the first one.
  Rarity common, rare;
  CustomPaintJob jobA, jobB, jobDup, defaultJob;
  CustomDecal hood, sides, both, roof, defaultDecal;
  CustomWheel wheel, defaultWheel;
  SkinDataBase skins;
  Fixture() {
    common.weight = 10, rare.weight = 2;
    jobA.id = 1, jobB.id = 2, jobDup.id = 1, defaultJob.id = 99;
    jobA.rarity = &common, jobB.rarity = &rare, jobDup.rarity = &rare, defaultJob.rarity = &common;
    hood.id = 1, hood.decalPlacement = Hood;
    sides.id = 2, sides.decalPlacement = Sides;
    // Or-ing two placements gives an int, which does not convert back to the enum without the
    // cast.
    both.id = 3, both.decalPlacement = static_cast<DecalPlacment>(Hood | Sides);
    roof.id = 4, roof.decalPlacement = Roof;
    defaultDecal.id = 0;
    wheel.id = 5, defaultWheel.id = 6;
    wheel.displayName = "Loose Wheel";
    skins.defaultPaintJob = &defaultJob;
    skins.defaultDecal = &defaultDecal;
    skins.defaultWheel = &defaultWheel;
    skins.paintJobs = {&jobA, &jobB, &jobDup};
    skins.decals = {&hood, &sides, &both, &roof};
    skins.wheels = {&defaultWheel};
  }
};

TEST(SkinDataBase, LookupsByIdFallBackToTheDefaultAndTheFirstOfTwoWins) {
  Fixture f;
  EXPECT_EQ(f.skins.GetCustomPart<CustomPaintJob>(1), &f.jobA) << "first in array order";
  EXPECT_EQ(f.skins.GetCustomPart<CustomPaintJob>(42), &f.defaultJob);
  EXPECT_EQ(f.skins.GetCustomPart<CustomDecal>(42), &f.defaultDecal);
  // With no decals left, even id 1, which hood had a moment ago, gives the default.
  f.skins.decals.clear();
  EXPECT_EQ(f.skins.GetCustomPart<CustomDecal>(1), &f.defaultDecal)
      << "an empty array gives the default whatever the id";
  EXPECT_TRUE(f.skins.HasCustomPart<CustomPaintJob>(2));
  EXPECT_FALSE(f.skins.HasCustomPart<CustomPaintJob>(99)) << "the default need not be a member";
  // jobDup counts as a member although a lookup of its id 1 returns jobA, the earlier of the two.
  EXPECT_TRUE(f.skins.HasCustomPart<CustomPaintJob>(&f.jobDup));
  EXPECT_FALSE(f.skins.HasCustomPart<CustomPaintJob>(&f.defaultJob));
}

TEST(SkinDataBase, CountsFilterDecalsByPlacementBitsOnly) {
  Fixture f;
  struct Case {
    int filter;
    int decals, wheels;
  };
  // One shared bit is enough to match. Hood finds hood and both, which makes 2; Hood | Sides finds
  // hood, sides and both, which makes 3; a filter of 0 shares no bit with any decal and finds
  // none. The wheel count stays 1 throughout, since wheels have no placement.
  for (const Case& c : {Case{0, 0, 1}, Case{Hood, 2, 1}, Case{Hood | Sides, 3, 1}, Case{Roof, 1, 1}, Case{7, 4, 1}}) {
    SCOPED_TRACE(c.filter);
    EXPECT_EQ(f.skins.CustomPartCount<CustomDecal>(static_cast<DecalPlacment>(c.filter)), c.decals);
    EXPECT_EQ(f.skins.CustomPartCount<CustomWheel>(static_cast<DecalPlacment>(c.filter)), c.wheels);
  }
  EXPECT_EQ(f.skins.CustomPartCount<CustomPaintJob>(), 3);
  // The base type has no array of its own, so the count is -1, which a caller can tell from an
  // empty array's 0.
  EXPECT_EQ(f.skins.CustomPartCount<CustomPart>(), -1);
  EXPECT_EQ(f.skins.CustomPartCount<CustomPart>(Hood), -1);
}

TEST(SkinDataBase, IndexLookupsAndOtherTypesReportEmptyWithTheirErrors) {
  Fixture f;
  ErrorLog log;
  EXPECT_EQ(f.skins.GetCustomPartByIndex<CustomDecal>(2), &f.both);
  // The array has four decals, so 4 is the first index past its end. It gives null and, as the
  // empty log below shows, no error line.
  EXPECT_EQ(f.skins.GetCustomPartByIndex<CustomDecal>(4), nullptr);
  EXPECT_EQ(f.skins.GetCustomPartByIndex<CustomPart>(0), nullptr);
  EXPECT_EQ(f.skins.GetCustomPartIndex<CustomDecal>(&f.roof), 3);
  EXPECT_TRUE(log.lines.empty());
  // This wheel was left out of the array by the fixture, so the search fails. Unlike the lookups
  // above, that is logged, with the part's display name.
  EXPECT_EQ(f.skins.GetCustomPartIndex<CustomWheel>(&f.wheel), -1);
  EXPECT_EQ(f.skins.GetCustomPart<CustomPart>(1), nullptr);
  // An assert, because the two checks below index into the list.
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_EQ(log.lines[0], "The Skin Loose Wheel does not exist in the SkinDataBase.");
  EXPECT_EQ(log.lines[1], "The type CustomPart is not a custom part type.");
}

TEST(SkinDataBase, UnlockedPartsKeepArrayOrderAndDecalsTheirPlacementFilter) {
  Fixture f;
  Info::VehicleInfo info;
  DamageInfo damage;
  Data::VehicleStatus status(info, damage);
  // Unlocked as roof, both, hood, so that a result in unlock order would differ from the array
  // order expected below.
  for (const CustomPart* p : std::initializer_list<const CustomPart*>{&f.roof, &f.both, &f.hood, &f.jobB})
    status.UnlockCustomPart(p, false);
  // The list starts with a decal that is still locked. It must be gone afterwards, which shows
  // that the call replaces the contents instead of adding to them.
  std::vector<const CustomDecal*> decals{&f.sides};
  f.skins.GetUnlockedCustomParts<CustomDecal>(decals, status);
  EXPECT_EQ(decals, (std::vector<const CustomDecal*>{&f.hood, &f.both, &f.roof}));
  f.skins.GetUnlockedCustomParts<CustomDecal>(decals, status, Sides);
  // The unlocked hood and roof lack the Sides bit, and the decal sides has the bit but is locked,
  // so only both is left.
  EXPECT_EQ(decals, (std::vector<const CustomDecal*>{&f.both}));
  std::vector<const CustomPaintJob*> jobs;
  f.skins.GetUnlockedCustomParts<CustomPaintJob>(jobs, status, Sides);
  EXPECT_EQ(jobs, (std::vector<const CustomPaintJob*>{&f.jobB})) << "paint jobs ignore the filter";
}

TEST(SkinRecords, FreshRecordsAndColourGroupLookups) {
  ReferenceColor white;
  EXPECT_EQ(white.Color32(), Color32(255, 255, 255, 255));
  EXPECT_EQ(white.Reflectivity(), 1.f);
  Rarity fresh;
  EXPECT_EQ(fresh.Weight(), 1.f);
  EXPECT_EQ(fresh.Color(), Color::White());
  ReferenceColor a, b;
  a.id = 3, b.id = 4;
  ReferenceColorGroup group;
  group.fallbackColor = &a;
  group.referenceColors = {&a, &b};
  EXPECT_EQ(group.FindReferenceColor(4, false), &b);
  // An unknown id gives the fallback colour only when the second argument asks for it; otherwise
  // the result is null and the caller has to handle it.
  EXPECT_EQ(group.FindReferenceColor(9, false), nullptr);
  EXPECT_EQ(group.FindReferenceColor(9, true), &a);
}

TEST(SkinComparers, SortPartsByWeightAndColoursByReflectivityInOppositeSenses) {
  Rarity w1, w5, w9;
  w1.weight = 1, w5.weight = 5, w9.weight = 9;
  CustomPaintJob p1, p5, p9;
  p1.rarity = &w1, p5.rarity = &w5, p9.rarity = &w9;
  std::vector<const CustomPart*> parts{&p5, &p1, &p9};
  // Ascending puts the heaviest weight first, 9, 5, 1, because a higher weight means a more common
  // part. Colours go the other way: ascending starts at the lowest reflectivity.
  std::sort(parts.begin(), parts.end(), CustomPartComparer(true));
  EXPECT_EQ(parts, (std::vector<const CustomPart*>{&p9, &p5, &p1})) << "ascending: most common first";
  std::sort(parts.begin(), parts.end(), CustomPartComparer(false));
  EXPECT_EQ(parts, (std::vector<const CustomPart*>{&p1, &p5, &p9}));
  ReferenceColor dull, shiny;
  dull.reflectivity = 0.2f, shiny.reflectivity = 1.5f;
  std::vector<const ReferenceColor*> colors{&shiny, &dull};
  std::sort(colors.begin(), colors.end(), ReferenceColorComparer(true));
  EXPECT_EQ(colors.front(), &dull) << "ascending: least reflective first";
  // A result of 1 puts the first argument after the second: descending, 0.2 belongs behind 1.5.
  EXPECT_EQ(ReferenceColorComparer(false).Compare(&dull, &shiny), 1);
  // Strict orderings: nothing comes before itself or an equal.
  CustomPaintJob alsoW5;
  alsoW5.rarity = &w5;
  // std::sort needs a strict weak ordering, and its behaviour is undefined without one. A
  // descending comparer made by negating the ascending one would break this for equal weights, so
  // both directions are tried.
  for (bool asc : {true, false}) {
    EXPECT_FALSE(CustomPartComparer(asc)(&p5, &alsoW5));
    EXPECT_FALSE(CustomPartComparer(asc)(&alsoW5, &p5));
    EXPECT_EQ(CustomPartComparer(asc).Compare(&p5, &alsoW5), 0);
    EXPECT_FALSE(ReferenceColorComparer(asc)(&dull, &dull));
  }
}

TEST(SkinResolver, UnknownIdsFallBackAndTheRecordIsCorrectedForTheNextSave) {
  Fixture f;
  ReferenceColor red, blue, head, smoke;
  // The ids do not overlap between the groups, so a colour from one group is unknown in another.
  red.id = 1, blue.id = 2, head.id = 101, smoke.id = 201;
  ReferenceColorGroup body, emission, glass;
  body.referenceColors = {&red, &blue};
  body.fallbackColor = &red;
  emission.referenceColors = {&head};
  emission.fallbackColor = &head;
  glass.referenceColors = {&smoke};
  glass.fallbackColor = &smoke;
  Info::VehicleInfo info;
  DamageInfo damage;
  Data::VehicleStatus status(info, damage);
  Data::VisualSkin& skin = status.VisualSkin();
  // Replaced by the unknown job a few lines below, so it is that job, not this one, which gets
  // resolved.
  skin.SetCurrentPaintJob(&f.jobB);
  skin.SetPaintJobColor2(&blue);
  CustomPaintJob gone;
  gone.id = 77;
  skin.SetCurrentPaintJob(&gone);  // a part the database no longer has
  ReferenceColor gonePaint;
  gonePaint.id = 55;
  skin.SetPaintJobColor1(&gonePaint);
  skin.SetGlassColor(&blue);  // a body colour's id in the glass slot
  // The groups go in the order body, emission, glass. Each colour slot is looked up in its own
  // group only, so blue is kept as body colour 2 but rejected as glass.
  ResolveSkin(skin, f.skins, {&body, &emission, &glass});
  EXPECT_EQ(skin.CurrentPaintJob(), &f.defaultJob);
  // The saved id changes along with the pointer, here from 77 to 99. Were it left at 77, the next
  // save would store the unknown part again.
  EXPECT_EQ(skin.SavedPaintJobId(), 99);
  EXPECT_EQ(skin.PaintJobColor1(), &red);
  EXPECT_EQ(skin.SavedPaintJobColor1Id(), 1);
  EXPECT_EQ(skin.PaintJobColor2(), &blue);
  EXPECT_EQ(skin.GlassColor(), &smoke);
  EXPECT_EQ(skin.SavedGlassColorId(), 201);
  // Neither the lights nor the wheel were set above; empty slots are filled with the fallback or
  // default as well.
  EXPECT_EQ(skin.LightColor2(), &head);
  EXPECT_EQ(skin.CurrentWheel(), &f.defaultWheel);
}

// A renderer carrying the paint shader and a skin to draw on it.
class Painted : public Component, public ISkinable {
 public:
  // The type is qualified because this method has the same name and hides it inside the class.
  Korvane::Renderer* Renderer() const override { return renderer; }
  Data::VisualSkin* GetVisualSkin() override { return &skin; }
  MeshRenderer* renderer = nullptr;
  Data::VisualSkin skin;
};

TEST(SkinDrawer, WritesOnlyUsedChannelsAndSwitchesDecalSlotsByMask) {
  // The material below is created from the paint shader, so the vehicle shaders are registered
  // first.
  VehicleShaders::Register();
  World world;
  auto* target = world.CreateObject("Car")->AddComponent<Painted>();
  target->renderer = target->Object().AddComponent<MeshRenderer>();
  target->renderer->SetSharedMaterial(Material::Create(VehiclePaint::PAINT_SHADER, "TestPaint"));
  const ShaderParamCache& p = ShaderParamCache::Get();
  PropertyBlock before;
  // Marker values in channels 2 and 3. The job below uses channel 1 only, so both must outlast the
  // update.
  before.SetColor(p.PaintJobColor2, Color(0.1f, 0.2f, 0.3f, 1));
  before.SetFloat(p.PaintJobReflection3, 0.33f);
  target->renderer->SetPropertyBlock(before);

  ReferenceColor c1, light, glass;
  c1.color = Color32(255, 0, 0, 255), c1.reflectivity = 0.7f;
  light.color = Color32(0, 255, 0, 255), glass.color = Color32(0, 0, 255, 255);
  CustomPaintJob job;
  job.usesChannel1 = true;
  job.mask = std::make_shared<Texture>(2, 2, "Mask");
  // blank has neither a mask nor a used channel; masked has both. Slot 2 wears them in turn, while
  // slot 1 stays empty.
  CustomDecal masked, blank;
  masked.mask = job.mask;
  masked.usesChannel3 = true;
  Data::VisualSkin& s = target->skin;
  s.SetCurrentPaintJob(&job);
  s.SetPaintJobColor1(&c1);
  s.SetCurrentDecal2(&blank);
  // Set while slot 2 wears the blank decal, so the first update must not write it. The second
  // update does, once a decal that uses channel 3 is on.
  s.SetDecal2Color3(&c1);
  s.SetLightColor1(&light);
  s.SetLightColor2(&light);
  s.SetGlassColor(&glass);
  SkinDrawer::UpdateSkin(*target, nullptr);

  const PropertyBlock& b = target->renderer->Block();
  const MaterialPtr& m = target->renderer->SharedMaterial();
  EXPECT_EQ(b.GetColor(p.PaintJobColor1), Color(1, 0, 0, 1));
  EXPECT_FLOAT_EQ(b.GetFloat(p.PaintJobReflection1), 0.7f);
  EXPECT_EQ(b.GetColor(p.PaintJobColor2), Color(0.1f, 0.2f, 0.3f, 1)) << "unused channels keep their value";
  EXPECT_FLOAT_EQ(b.GetFloat(p.PaintJobReflection3), 0.33f);
  EXPECT_EQ(b.GetTexture(p.PaintJobMask), job.mask);
  EXPECT_EQ(b.GetTexture(p.DecalMask2), Texture::Black()) << "a maskless decal puts the black texture in";
  EXPECT_FALSE(m->IsKeywordEnabled("DECAL_2_ON"));
  EXPECT_FALSE(b.Has(p.Decal2Color3)) << "and writes no colour for channels it does not use";
  EXPECT_FALSE(b.Has(p.DecalMask1)) << "an empty slot is left alone";
  EXPECT_EQ(b.GetColor(p.GlassColor), Color(0, 0, 1, 1));
  EXPECT_EQ(b.GetColor(p.EmissionColor2), Color(0, 1, 0, 1));

  // Only the decal changes between the two updates, so the keyword, mask and colour checked below
  // all come from the switch.
  s.SetCurrentDecal2(&masked);
  SkinDrawer::UpdateSkin(*target, nullptr);
  EXPECT_TRUE(m->IsKeywordEnabled("DECAL_2_ON"));
  EXPECT_EQ(target->renderer->Block().GetTexture(p.DecalMask2), job.mask);
  EXPECT_EQ(target->renderer->Block().GetColor(p.Decal2Color3), Color(1, 0, 0, 1));
  EXPECT_FLOAT_EQ(target->renderer->Block().GetFloat(p.Decal2Reflection3), 0.7f);
}

TEST(FleetContent, SixCarsOwnTheirCataloguesAndPassTheStartUpCheck) {
  std::string error;
  EXPECT_TRUE(Fleet::Check(error)) << error;
  ASSERT_GE(Fleet::Cars().size(), 6u);
  std::vector<float> heights;
  for (const Fleet::FleetCar& car : Fleet::Cars()) {
    SCOPED_TRACE(car.info->DisplayName());
    EXPECT_GE(car.skins->CustomPartCount<CustomPaintJob>(), 5);
    EXPECT_EQ(car.skins->CustomPartCount<CustomDecal>(), 7);
    EXPECT_EQ(car.skins->CustomPartCount<CustomWheel>(), 4);
    // Each placement needs at least one decal without a mask. A decal covering several placements
    // counts for each of them.
    for (int placement : {Hood, Roof, Sides}) {
      bool blank = false;
      for (const CustomDecal* d : car.skins->decals)
        blank |= !d->Mask() && SkinDataBase::PlacedIn(*d, static_cast<DecalPlacment>(placement));
      EXPECT_TRUE(blank) << "a blank decal for placement " << placement;
    }
    for (const CustomPaintJob* job : car.skins->paintJobs) EXPECT_TRUE(job->Mask() && job->Icon());
    // The next line reads the mesh's bounds, so a car without a mesh has to stop the test here.
    ASSERT_TRUE(car.damageInfo->generatedMesh);
    heights.push_back(car.damageInfo->generatedMesh->LocalBounds().Size().y);
  }
  // Once sorted, back minus front is the tallest body less the lowest, compared at the end of the
  // test.
  std::sort(heights.begin(), heights.end());
  // Every car is also a road template that drives: its own body, four wheels, five damage areas.
  World world;
  for (const Fleet::FleetCar& car : Fleet::Cars()) {
    SCOPED_TRACE(car.info->DisplayName());
    ASSERT_NE(car.info->Template(), nullptr);
    SceneObject* o = world.Instantiate(*car.info->Template());
    auto* vehicle = o->GetComponent<PlayerVehicle>();
    auto* damage = o->GetComponent<Damage>();
    ASSERT_TRUE(vehicle && damage);
    // These compare addresses: the instance has to refer to the fleet's own records, not to equal
    // copies.
    EXPECT_EQ(vehicle->info, car.info);
    EXPECT_EQ(damage->Wheels().size(), 4u);
    EXPECT_EQ(damage->bodytriggers.size(), 5u);
    EXPECT_EQ(damage->info, car.damageInfo);
  }
  EXPECT_GT(heights.back() - heights.front(), 0.5f) << "a low coupe and a tall van";
  EXPECT_EQ(FleetSkins::BodyAndWheelColors().Count(), 12);
  EXPECT_EQ(FleetSkins::EmissionColors().Count(), 6);
  EXPECT_EQ(FleetSkins::GlassColors().Count(), 6);
  EXPECT_EQ(FleetSkins::Rarities().size(), 4u);
}

TEST(FleetContent, TheStartUpCheckNamesFileAndField) {
  Fixture f;
  ReferenceColor c;
  // Fills in the default colours and the missing rarities, so that the repeated job id is the
  // first thing the check can report.
  f.skins.defaultPaintJobColor1 = f.skins.defaultPaintJobColor2 = f.skins.defaultPaintJobColor3 = &c;
  f.skins.defaultDecalColor1 = f.skins.defaultDecalColor2 = f.skins.defaultDecalColor3 = &c;
  f.skins.defaultWheelColor1 = f.skins.defaultWheelColor2 = f.skins.defaultWheelColor3 = &c;
  f.skins.defaultGlassColor = f.skins.defaultLightColor1 = f.skins.defaultLightColor2 = &c;
  for (CustomDecal* d : {&f.hood, &f.sides, &f.both, &f.roof, &f.defaultDecal}) d->rarity = &f.common;
  f.defaultWheel.rarity = &f.common;
  std::string error;
  EXPECT_FALSE(SkinContent::CheckSkinDataBase(f.skins, "cars.cpp", "Van", error));
  // Index 2 is jobDup: the second holder of an id is reported, not the first.
  EXPECT_EQ(error, "cars.cpp: field \"Van.PaintJobs[2].id\": id 1 is used twice");
  // Each fault is mended before the next is planted, because the check returns a single error and
  // an older fault could hide the new one.
  f.skins.paintJobs.pop_back();
  f.hood.rarity = nullptr;
  EXPECT_FALSE(SkinContent::CheckSkinDataBase(f.skins, "cars.cpp", "Van", error));
  EXPECT_EQ(error, "cars.cpp: field \"Van.Decals[0].rarity\": the part \"\" has no rarity");
  f.hood.rarity = &f.common;
  // A default decal that leaves a placement out could never be put back on that slot.
  f.defaultDecal.decalPlacement = static_cast<DecalPlacment>(Sides | Hood);
  EXPECT_FALSE(SkinContent::CheckSkinDataBase(f.skins, "cars.cpp", "Van", error));
  EXPECT_EQ(error.rfind("cars.cpp: field \"Van.defaultDecal.decalPlacement\"", 0), 0u) << error;
  f.defaultDecal.decalPlacement = static_cast<DecalPlacment>(Sides | Hood | Roof);
  // Weights are walked by the unlock draw: finite and at least 0.
  for (float bad : {-1.f, std::nanf(""), INFINITY}) {
    // Only jobB, at index 1, still uses this rarity, since jobDup was popped. The database check
    // therefore names the field through the paint job, while the rarity check names it by its
    // place in the list passed in.
    f.rare.weight = bad;
    EXPECT_FALSE(SkinContent::CheckSkinDataBase(f.skins, "cars.cpp", "Van", error)) << bad;
    EXPECT_EQ(error, "cars.cpp: field \"Van.PaintJobs[1].rarity.weight\": must be a finite number of at least 0");
    EXPECT_FALSE(SkinContent::CheckRarities({&f.common, &f.rare}, "rarities.cpp", error));
    EXPECT_EQ(error, "rarities.cpp: field \"rarities[1].weight\": must be a finite number of at least 0");
  }
  f.rare.weight = 0;
  EXPECT_TRUE(SkinContent::CheckRarities({&f.common, &f.rare}, "rarities.cpp", error)) << "0 is never drawn, but allowed";
  // Passes only because the faults planted above were all mended, which shows that none of the
  // earlier failures had another cause.
  EXPECT_TRUE(SkinContent::CheckSkinDataBase(f.skins, "cars.cpp", "Van", error)) << error;

  ReferenceColor a, b, shared;
  // The body and the glass group both hold id 1. Ids must be unique across all three groups, not
  // just within one, and the group checked later gets the blame.
  a.id = 1, b.id = 2, shared.id = 1;
  ReferenceColorGroup body, emission, glass;
  body.referenceColors = {&a};
  emission.referenceColors = {&b};
  glass.referenceColors = {&shared};
  body.fallbackColor = &a, emission.fallbackColor = &b, glass.fallbackColor = &shared;
  EXPECT_FALSE(SkinContent::CheckColorGroups(body, emission, glass, "colours.cpp", error));
  EXPECT_EQ(
      error.rfind("colours.cpp: field \"glassColors.referenceColors[0].id\": id 1 is used by another colour group", 0),
      0u)
      << error;
}

}  // namespace
}  // namespace Korvane

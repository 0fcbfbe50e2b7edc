/*
 * Drives the garage's customise screen by taps and the back key, then compares what the screen
 * shows with the skin the car wears and, on closing, with the save file. Most tests go through
 * OpenCustomise, which opens the garage, picks the selected car, runs an optional set-up and only
 * then opens the screen, so parts, colours and skins given in the set-up are there when the lists
 * are first built. The car and the screen are null before that call. Grids and target swatches are
 * turned into short strings of characters, so a whole page can be compared at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/garage/CustomiseAreaButton.h"
#include "game/garage/CustomiseAudioPlayer.h"
#include "game/garage/CustomiseUI.h"
#include "game/garage/GarageCamera.h"
#include "game/garage/GarageVehicle.h"
#include "game/garage/HighlightBackground.h"
#include "game/garage/Swatch.h"
#include "game/garage/UnlockManager.h"
#include "game/savedata/SaveFile.h"
#include "game/savedata/VisualSkin.h"
#include "game/skins/CustomPart.h"
#include "game/skins/ReferenceColor.h"
#include "game/skins/SkinComparers.h"
#include "game/skins/SkinDataBase.h"
#include "tests/game/garage/garage_fixture.h"

namespace Korvane {
namespace {

using Testing::Garage;
using Management::GameManager;

// The members are public because the set-up lambdas reach them through a Customise reference, and
// C++ does not let a derived test class use protected members that way.
class Customise : public Garage {
 public:
  // The garage on a fresh save, `setUp` run before, then the customise screen opened by its button.
  void OpenCustomise(const std::function<void(Customise&)>& setUp = nullptr) {
    Open();
    // The car has to be known before the set-up runs, since the helpers that give away parts and
    // set the skin go through it.
    car = selection->Selected();
    if (setUp) setUp(*this);
    Tap(*main->customiseButton);
    ui = main->customiseUI;
    // A failed assertion leaves only this helper and not the test that called it.
    ASSERT_TRUE(ui->Enabled());
    Frame(30);  // the zoom
  }
  // Parts are owned per vehicle, so they are unlocked on this car's status and only from its own
  // database. Colours, handled below, belong to the player's data.
  void OwnAllParts() {
    const SkinDataBase& db = *car->SkinDataBase();
    for (const CustomPart* p : db.paintJobs) car->Status()->UnlockCustomPart(p, false);
    for (const CustomPart* p : db.decals) car->Status()->UnlockCustomPart(p, false);
    for (const CustomPart* p : db.wheels) car->Status()->UnlockCustomPart(p, false);
  }
  void OwnAllColours() {
    // A colour that is already owned, from the fresh save or from an earlier group, is passed over
    // so that it is not added twice.
    for (const ReferenceColorGroup* g : main->unlockManager->ColorGroups())
      for (const ReferenceColor* c : g->referenceColors)
        if (!Data()->HasUnlockedColor(*c)) Data()->AddColor(*c);
  }
  // Returns a reference to the car's skin as it is now, so a test can read what is worn after a
  // tap and can also change it.
  Data::VisualSkin& Skin() { return car->Status()->VisualSkin(); }
  CustomiseAreaButton* Area(CustomiseArea area) {
    for (CustomiseAreaButton* b : ui->customiseAreaButtons)
      if (b->Area() == area) return b;
    // Null when no button stands for the area. Choose uses the result directly, so it may only be
    // given areas that the screen has.
    return nullptr;
  }
  void Choose(CustomiseArea area) {
    Tap(*Area(area));
    Frame(2);
  }
  Button* ScreenButton(const char* path) {
    // The path starts at the screen's own object. The result is null if nothing is there or if
    // what is found has no button.
    SceneObject* o = ui->Object().Find(path);
    return o ? o->GetComponent<Button>() : nullptr;
  }
  // The ids keep the order of the list, so two equal results mean the same order and not just the
  // same parts.
  std::vector<int> ListedIds() const {
    std::vector<int> ids;
    for (const CustomPart* p : ui->FilteredCustomParts()) ids.push_back(p->Id());
    return ids;
  }
  // What a grid place shows: an item, a lock or static.
  static char Look(const Swatch& s) {
    // The first match wins, so a place that shows an item counts as one whatever its other images
    // do. A question mark means none of the three looks and fits no expected string.
    if (s.ShowsItem()) return 'i';
    if (s.FollowingNoise()) return '~';
    return s.lockImage->Enabled() ? 'L' : '?';
  }
  // One character per place in grid order. A page with one owned item, four locks and three places
  // of static reads iLLLL~~~.
  std::string Grid() const {
    std::string g;
    for (const Swatch* s : ui->assignSwatches) g += Look(*s);
    return g;
  }

  // Both pointers are set by OpenCustomise and are null until then. The objects belong to the
  // garage, not to the fixture.
  GarageVehicle* car = nullptr;
  CustomiseUI* ui = nullptr;
};

TEST_F(Customise, OpensOnThePaintJobZoomedInAndTheBackButtonReturnsAndSaves) {
  OpenCustomise([](Customise& t) { t.OwnAllParts(); });
  EXPECT_EQ(ui->SelectedArea()->Area(), CustomiseArea::PaintJob);
  EXPECT_EQ(ui->SelectedTargetSwatch(), ui->targetSkin);
  EXPECT_TRUE(main->garageCamera->animator->GetBool(GarageCamera::ZOOM));
  EXPECT_FALSE(main->Object().GetComponent<Canvas>()->IsShown());
  EXPECT_TRUE(main->Customising());

  // Put on a paint job not worn yet, by touch.
  Swatch* other = nullptr;
  // The toggled swatch is the one being worn, so it is left out: tapping it would not show that a
  // choice changes the car.
  for (Swatch* s : ui->assignSwatches)
    if (s->ShowsItem() && !s->Toggled()) other = s;
  ASSERT_NE(other, nullptr);
  Tap(*other);
  EXPECT_EQ(Skin().SavedPaintJobId(), other->CustomPart()->Id()) << "on the car at once";
  EXPECT_EQ(ui->displayNameText->GetText(), other->CustomPart()->DisplayName());
  EXPECT_TRUE(other->Toggled());
  // Reads the file from disk again instead of asking the data in memory, so it shows what was
  // really written. A file that gives no data yields -1.
  auto onFile = [&] {
    auto reread = Data::LoadGameDataFile(GameManager::GlobalInfo()->GameDataPath());
    return reread.data ? reread.data->GetVehicleStatus(car->Info()->Id())->VisualSkin().SavedPaintJobId() : -1;
  };
  Tap(*ScreenButton("Back"));
  EXPECT_FALSE(ui->Enabled());
  EXPECT_FALSE(main->garageCamera->animator->GetBool(GarageCamera::ZOOM));
  EXPECT_TRUE(main->Object().GetComponent<Canvas>()->IsShown());
  EXPECT_EQ(onFile(), other->CustomPart()->Id()) << "saved when the session closes";
  for (CustomiseAreaButton* b : ui->customiseAreaButtons) EXPECT_FALSE(b->Toggled()) << "areas cleared on closing";
  // The back key leaves the screen the same way.
  Tap(*main->customiseButton);
  ASSERT_TRUE(ui->Enabled());
  // Press and release get a frame each, so the key is seen going down before it comes up.
  input->Key(KeyCode::Escape, true);
  Frame();
  input->Key(KeyCode::Escape, false);
  Frame();
  EXPECT_FALSE(ui->Enabled());
  EXPECT_TRUE(main->Object().GetComponent<Canvas>()->IsShown());
  // The same key must not also pause the game behind the screen.
  EXPECT_FALSE(GameManager::IsPaused());
}

TEST_F(Customise, PagesShowOwnedItemsThenLocksThenStaticAndWrapBothWays) {
  // Parts: one paint job owned of all the car's; eight places on a page.
  OpenCustomise();
  ASSERT_EQ(ui->assignSwatches.size(), 8u);
  const int allJobs = car->SkinDataBase()->CustomPartCount<CustomPaintJob>();
  // Fewer parts than places are needed, or the page would have no static at its end to check.
  ASSERT_LT(allJobs, 8);
  // With five paint jobs, for example, this expects one item, four locks and three places of
  // static.
  EXPECT_EQ(Grid(), "i" + std::string(static_cast<size_t>(allJobs - 1), 'L') + std::string(8 - allJobs, '~'));
  EXPECT_EQ(ui->pageText->GetText(), "1/1");

  // Colours: the body group has more than a page; owned first, locks up to the group's size, static beyond.
  Tap(*ui->targetColor1);
  ASSERT_EQ(ui->SelectedTargetSwatch(), ui->targetColor1);
  // Counts the whole colour group, while the filtered list below holds just the owned ones. The
  // difference between them has to appear as locks.
  const int all = ui->SelectedArea()->Colors()->Count();
  const int owned = static_cast<int>(ui->FilteredColors().size());
  ASSERT_GT(all, 8);
  ASSERT_LT(owned, 8);
  // Rounds up, so 17 colours take (17 + 7) / 8 = 3 pages and 16 take two.
  const int pages = (all + 7) / 8;
  auto expect = [&](int page) {
    std::string g;
    for (int i = 0; i < 8; ++i) {
      // Turns a place on a page into a position in the whole list: the first place of page 2 is 0
      // + 8 = 8.
      const int at = i + 8 * (page - 1);
      g += at < owned ? 'i' : at < all ? 'L' : '~';
    }
    return g;
  };
  EXPECT_EQ(ui->Page(), 1);
  EXPECT_EQ(Grid(), expect(1));
  EXPECT_EQ(ui->pageText->GetText(), "1/" + std::to_string(pages));
  Tap(*ScreenButton("Panel/Body/NextPage"));
  EXPECT_EQ(ui->Page(), 2);
  EXPECT_EQ(Grid(), expect(2));
  EXPECT_EQ(ui->pageText->GetText(), "2/" + std::to_string(pages));
  // Goes from page 2 to the last page in pages - 2 taps, which is none at all when there are only
  // two. The tap after the loop is the one that wraps.
  for (int i = 2; i < pages; ++i) Tap(*ScreenButton("Panel/Body/NextPage"));
  Tap(*ScreenButton("Panel/Body/NextPage"));
  EXPECT_EQ(ui->Page(), 1) << "after the last page comes the first";
  Tap(*ScreenButton("Panel/Body/PreviousPage"));
  EXPECT_EQ(ui->Page(), pages) << "before the first comes the last";
  // The screen is on the last page here, where the final place is beyond the end of the group as
  // long as the number of colours is not a multiple of eight. The assertion below confirms that.
  Swatch* empty = ui->assignSwatches.back();
  ASSERT_TRUE(empty->FollowingNoise());
  const SpritePtr before = empty->iconImage->GetSprite();
  Frame(10);
  EXPECT_NE(empty->iconImage->GetSprite(), before) << "the static moves";
}

TEST_F(Customise, EachDecalSlotListsOnlyDecalsOfItsPlacementsAndTheBlankInAll) {
  OpenCustomise([](Customise& t) { t.OwnAllParts(); });
  const SkinDataBase& db = *car->SkinDataBase();
  struct Case {
    CustomiseArea area;
    int placements;
  };
  // Placements are bit flags. Joining hood and roof lets a decal through if it fits either one,
  // and both slots share the same set.
  for (const Case& c : {Case{CustomiseArea::Decal1, Sides}, Case{CustomiseArea::Decal2, Hood | Roof},
                        Case{CustomiseArea::Decal3, Hood | Roof}}) {
    SCOPED_TRACE(static_cast<int>(c.area));
    Choose(c.area);
    int expected = 0;
    // A decal counts if its flags have at least one bit in common with the slot.
    for (const CustomDecal* d : db.decals) expected += (d->Placement() & c.placements) ? 1 : 0;
    EXPECT_EQ(static_cast<int>(ui->FilteredCustomParts().size()), expected);
    bool blank = false;
    for (const CustomPart* p : ui->FilteredCustomParts()) {
      EXPECT_NE(static_cast<const CustomDecal*>(p)->Placement() & c.placements, 0) << p->DisplayName();
      // The blank gets no exemption from the placement check above, so it has to carry a flag that
      // fits every slot.
      blank |= p == db.DefaultDecal();
    }
    EXPECT_TRUE(blank) << "the blank clears any slot";
  }
  // A decal put on the roof slot can be taken off again with the blank.
  Choose(CustomiseArea::Decal2);
  for (Swatch* s : ui->assignSwatches)
    if (s->ShowsItem() && s->CustomPart() != db.DefaultDecal()) {
      // Stops after the first decal that is not the blank, since one is enough to have something
      // to take off.
      Tap(*s);
      break;
    }
  // Without this the last check could pass on a slot that had been blank all along.
  ASSERT_NE(Skin().SavedDecal2Id(), db.DefaultDecal()->Id());
  for (Swatch* s : ui->assignSwatches)
    if (s->ShowsItem() && s->CustomPart() == db.DefaultDecal()) Tap(*s);
  EXPECT_EQ(Skin().SavedDecal2Id(), db.DefaultDecal()->Id());
}

TEST_F(Customise, SortingTwiceGivesTheFirstOrderAndTheArrowTurnsEachWay) {
  OpenCustomise([](Customise& t) {
    t.OwnAllParts();
    t.OwnAllColours();
  });
  Image* arrow = ui->sortButtonImage;
  // Looks the angle up on each call, so it can be read before and after the arrow has turned.
  auto arrowAngle = [&] { return arrow->Object().GetComponent<RectTransform>()->LocalRotationDegrees(); };
  const std::vector<int> first = ListedIds();
  // Compares neighbours from the second entry on, so a list with one entry or none passes without
  // being read. A greater weight stands for a more common part.
  for (size_t i = 1; i < ui->FilteredCustomParts().size(); ++i)
    EXPECT_GE(ui->FilteredCustomParts()[i - 1]->Rarity()->Weight(), ui->FilteredCustomParts()[i]->Rarity()->Weight())
        << "most common first";
  EXPECT_NEAR(arrowAngle(), CustomiseUI::SORT_ARROW_TURN, 1e-3f);
  Tap(*ScreenButton("Panel/Body/Sort"));
  // Gives the arrow time to turn before its angle is read.
  Frame(30);
  EXPECT_FALSE(ui->SortAccending());
  for (size_t i = 1; i < ui->FilteredCustomParts().size(); ++i)
    EXPECT_LE(ui->FilteredCustomParts()[i - 1]->Rarity()->Weight(), ui->FilteredCustomParts()[i]->Rarity()->Weight());
  EXPECT_NEAR(arrowAngle(), -CustomiseUI::SORT_ARROW_TURN, 1e-3f);
  EXPECT_EQ(ui->SelectedTargetSwatch(), ui->targetSkin) << "a sort keeps the target";
  Tap(*ScreenButton("Panel/Body/Sort"));
  Frame(30);
  // The ids must match one by one, so parts of equal weight also have to return to their first
  // places.
  EXPECT_EQ(ListedIds(), first);
  EXPECT_NEAR(arrowAngle(), CustomiseUI::SORT_ARROW_TURN, 1e-3f);
  // Colours sort by reflectivity, least reflective first.
  Choose(CustomiseArea::Windows);
  // The sort is ascending again after the two taps, and for colours that means rising
  // reflectivity.
  for (size_t i = 1; i < ui->FilteredColors().size(); ++i)
    EXPECT_LE(ui->FilteredColors()[i - 1]->Reflectivity(), ui->FilteredColors()[i]->Reflectivity());
}

TEST_F(Customise, TappingATargetColourOpensThePageOfTheWornColourWithItSelected) {
  // Declared outside the set-up and filled in there, so the checks after opening can use it.
  const ReferenceColor* ninth = nullptr;
  OpenCustomise([&](Customise& t) {
    // The colours have to be owned first, because the screen lists only owned ones and the worn
    // colour must be found among them.
    t.OwnAllColours();
    // The ninth body colour in sorted order, worn as the paint's first colour.
    std::vector<const ReferenceColor*> sorted = t.main->unlockManager->BodyAndWheelColors()->referenceColors;
    // Sorts a copy of the list, leaving the group's own order alone. The stable sort keeps equal
    // colours in their order, which the screen's order has to match for the position below to
    // hold.
    std::stable_sort(sorted.begin(), sorted.end(), ReferenceColorComparer{true});
    ASSERT_GT(sorted.size(), 8u);
    // Index 8 is the first one past a page of eight: 8 / 8 + 1 = page 2, and 8 % 8 = place 0.
    ninth = sorted[8];
    t.Skin().SetPaintJobColor1(ninth);
  });
  ASSERT_TRUE(ui->targetColor1->ShowsItem());
  Tap(*ui->targetColor1);
  EXPECT_EQ(ui->Page(), 2);
  Swatch* first = ui->assignSwatches[0];
  EXPECT_EQ(first->RefererenceColor(), ninth);
  EXPECT_TRUE(first->Toggled());
  EXPECT_TRUE(ui->assignSwatchHighlight->Enabled());
  // The highlight is a separate image, so its position is compared with that of the swatch, to
  // within half a pixel.
  const Vector2 at = ui->assignSwatchHighlight->Object().GetComponent<RectTransform>()->ScreenPosition();
  EXPECT_NEAR(at.x, first->Rect()->ScreenPosition().x, 0.5f);
  EXPECT_NEAR(at.y, first->Rect()->ScreenPosition().y, 0.5f);
  EXPECT_EQ(ui->displayNameText->GetText(), ninth->DisplayName());
  // Opening the page selects the worn colour again, and that must not change the skin.
  EXPECT_EQ(Skin().PaintJobColor1(), ninth) << "the same choice again";
}

TEST_F(Customise, ATargetColourTurnsToStaticWhereThePartOrTheAreaHasNoSuchChannel) {
  OpenCustomise([](Customise& t) { t.OwnAllParts(); });
  // One character for the part and one for each of the three colours, in that order: 1 for a live
  // target, a tilde for static.
  auto live = [&] {
    std::string s;
    for (Swatch* t : {ui->targetSkin, ui->targetColor1, ui->targetColor2, ui->targetColor3})
      s += t->ShowsItem() ? '1' : t->FollowingNoise() ? '~' : '?';
    return s;
  };
  auto wear = [&](const CustomPart* part) {
    // Looks through two pages, up to 16 places. Paging wraps, so the search works from whichever
    // page the part worn before has left open.
    for (int page = 0; page < 2; ++page) {
      for (Swatch* s : ui->assignSwatches)
        if (s->CustomPart() == part && s->ShowsItem()) return Tap(*s);
      Tap(*ScreenButton("Panel/Body/NextPage"));
    }
    FAIL() << "not listed: " << part->DisplayName();
  };
  // Builds the expected string from the part's own channel flags. The leading 1 is the part
  // itself, so one that uses only its second channel gives 1~1~.
  auto channels = [](const CustomPart& p) {
    return std::string("1") + (p.UsesChannel1() ? '1' : '~') + (p.UsesChannel2() ? '1' : '~') +
           (p.UsesChannel3() ? '1' : '~');
  };
  const SkinDataBase& db = *car->SkinDataBase();
  // Goes from job to job without reopening the screen, so a target has to come back to life as
  // well as turn to static.
  for (const CustomPaintJob* job : db.paintJobs) {
    SCOPED_TRACE(job->DisplayName());
    wear(job);
    EXPECT_EQ(live(), channels(*job));
  }
  Choose(CustomiseArea::Decal2);
  for (const CustomDecal* d : db.decals)
    if (d->Placement() & (Hood | Roof)) {
      SCOPED_TRACE(d->DisplayName());
      wear(d);
      EXPECT_EQ(live(), channels(*d));
    }
  Choose(CustomiseArea::Lights);
  // Lights have two colours and no part to choose, so the first target is static too.
  EXPECT_EQ(live(), "~11~");
  // The part target is dead in this area, so the selection has to move on to the first colour.
  EXPECT_EQ(ui->SelectedTargetSwatch(), ui->targetColor1);
  Choose(CustomiseArea::Windows);
  EXPECT_EQ(live(), "~1~~") << "only the glass colour";
}

TEST_F(Customise, PartsAndColoursOfEachAreaReachTheSkinWithADrillOrASpray) {
  OpenCustomise([](Customise& t) {
    t.OwnAllParts();
    t.OwnAllColours();
  });
  auto* audio = ui->Object().GetComponent<CustomiseAudioPlayer>();
  ASSERT_NE(audio, nullptr);
  struct Case {
    CustomiseArea area;
    bool colour;
    int sound;  // 1 drill, 2 spray
    // Read after the tap through the skin of that moment, so each case checks the one field its
    // area should write.
    std::function<int()> worn;
  };
  // Paint, decals and wheel colours are sprayed. Wheels are drilled, and so are lights and
  // windows, although what is chosen there is a colour.
  const Case cases[] = {
      {CustomiseArea::PaintJob, false, 2, [&] { return Skin().SavedPaintJobId(); }},
      {CustomiseArea::PaintJob, true, 2, [&] { return Skin().SavedPaintJobColor1Id(); }},
      {CustomiseArea::Decal1, false, 2, [&] { return Skin().SavedDecal1Id(); }},
      {CustomiseArea::Decal3, false, 2, [&] { return Skin().SavedDecal3Id(); }},
      {CustomiseArea::Wheels, false, 1, [&] { return Skin().SavedWheelId(); }},
      {CustomiseArea::Wheels, true, 2, [&] { return Skin().SavedWheelColor1Id(); }},
      {CustomiseArea::Lights, true, 1, [&] { return Skin().SavedLightColor1Id(); }},
      {CustomiseArea::Windows, true, 1, [&] { return Skin().SavedGlassColorId(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.area)) + (c.colour ? " colour" : " part"));
    Choose(c.area);
    // Paint job and wheels open on their parts, so the colour target has to be tapped to list
    // colours. For lights and windows it only repeats the choice.
    if (c.colour) Tap(*ui->targetColor1);
    Swatch* pick = nullptr;
    // Takes the first owned item that is not worn, so the tap is a real change and makes its
    // sound.
    for (Swatch* s : ui->assignSwatches)
      if (s->ShowsItem() && !s->Toggled() && !pick) pick = s;
    ASSERT_NE(pick, nullptr);
    Tap(*pick);
    const int id = c.colour ? pick->RefererenceColor()->Id() : pick->CustomPart()->Id();
    EXPECT_EQ(c.worn(), id);
    EXPECT_EQ(audio->LastKind(), c.sound);
  }
}

// Uses a bare screen in an empty world, with no swatches, parts or garage behind it.
TEST(CustomiseScreen, AGridWithoutPlacesHasOnePageRatherThanADivisionByZero) {
  World world;
  auto* ui = world.CreateObject("Customise")->AddComponent<CustomiseUI>();
  // The page comes from dividing the index by the number of places, which is zero here. The answer
  // has to be page 1 for any index.
  EXPECT_EQ(ui->GetPageByIndex(5), 1);
  EXPECT_EQ(ui->PageCount(), 1);
  // Paging and sorting also have to cope with the missing places, and must leave the page at 1.
  ui->NextPage();
  ui->BackPage();
  ui->ToggleAssignSwatchSort();
  EXPECT_EQ(ui->Page(), 1);
}

}  // namespace
}  // namespace Korvane

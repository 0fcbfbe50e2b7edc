/*
 * Checks what the prize door gives and what it costs, from the player's tap down to the single
 * draw. A payment first grants and saves the prizes, then plays the door; once it is up again the
 * prize screen shows either three cards to reveal or one car, and its back button closes the door
 * and returns to the main screen. Tests of whole unlocks go through the main screen, while tests
 * of the draw call the unlock manager directly with chosen random seeds, so the order in which
 * random numbers are used matters. The final test needs no scene and feeds altered JSON to the
 * check of the unlock options.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/garage/UnlockContent.h"
#include "content/skins/FleetSkins.h"
#include "engine/core/Format.h"
#include "engine/anim/TimelinePlayer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/garage/GarageDoor.h"
#include "game/garage/GarageVehicle.h"
#include "game/garage/UnlockManager.h"
#include "game/garage/UnlockOption.h"
#include "game/garage/UnlockPopupUI.h"
#include "game/garage/UnlockSlot.h"
#include "game/garage/UnlockedUI.h"
#include "game/savedata/SaveFile.h"
#include "game/skins/CustomPart.h"
#include "game/skins/ReferenceColor.h"
#include "game/skins/SkinDataBase.h"
#include "tests/game/garage/garage_fixture.h"

namespace Korvane {
namespace {

using Testing::Garage;
using Management::GameManager;

// Everything a payment or a draw could change, to see that a refused unlock changed nothing.
struct Holdings {
  // Colours, parts and cars are counts, so a comparison notices a gain or a loss but not one item
  // exchanged for another.
  int money = 0, gold = 0, colours = 0, parts = 0, cars = 0;
  // The defaulted comparison takes in each member, also one added later.
  bool operator==(const Holdings&) const = default;
};

// Adds to the garage fixture a snapshot of what the player owns, ways to use up the prizes, and
// control over time and random draws.
class Unlocks : public Garage {
 public:
  UnlockManager& Manager() { return *main->unlockManager; }
  UnlockedUI& Prizes() { return *main->unlockedUI; }
  Holdings Held() {
    Holdings h;
    h.money = Data()->Money();
    h.gold = Data()->Gold();
    h.colours = Data()->UnlockedColorIds().Count();
    // Goes over the cars not owned as well, because a part can be won for a car that is still
    // locked.
    for (const auto& s : Data()->AllPlayableVehicles()) {
      h.parts += s->UnlockedPaintJobIds().Count() + s->UnlockedDecalIds().Count() + s->UnlockedWheelIds().Count();
      h.cars += s->unlocked ? 1 : 0;
    }
    return h;
  }
  void OwnAllColours() {
    // Colours belong to the player and not to one car, so one pass over the groups is enough;
    // those already owned are skipped.
    for (const ReferenceColorGroup* g : Manager().ColorGroups())
      for (const ReferenceColor* c : g->referenceColors)
        if (!Data()->HasUnlockedColor(*c)) Data()->AddColor(*c);
  }
  // Every part of every car, owned or not, or only of the cars the player owns.
  void OwnAllParts(bool ownedCarsOnly = false) {
    for (GarageVehicle* v : Manager().allVehicles) {
      // Leaves the parts of locked cars unowned, so a draw that follows can only find parts there.
      if (ownedCarsOnly && !v->Unlocked()) continue;
      const SkinDataBase& db = *v->SkinDataBase();
      for (const CustomPart* p : db.paintJobs) v->Status()->UnlockCustomPart(p, false);
      for (const CustomPart* p : db.decals) v->Status()->UnlockCustomPart(p, false);
      for (const CustomPart* p : db.wheels) v->Status()->UnlockCustomPart(p, false);
    }
  }
  // Leaves no car, colour or part to win, so that only cash and gold amounts remain.
  void OwnEverything() {
    for (GarageVehicle* v : Manager().allVehicles) v->Status()->unlocked = true;
    OwnAllColours();
    OwnAllParts();
  }
  // Frames until `done` holds, at most `limit`.
  bool FrameUntil(const std::function<bool()>& done, int limit = 400) {
    // The condition is tested before each frame, so no time passes if it already holds, and once
    // more after the last frame, so a change made by that frame still counts.
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  // A seed whose first uniform value is within [low, high].
  static uint64_t SeedWithFirstValue(float low, float high) {
    // Has no upper end, so the range must be one that some seed can hit. The generator has already
    // given out that value on return; seed it again with the result before the call under test.
    for (uint64_t s = 1;; ++s) {
      Random::Seed(s);
      const float v = Random::Value();
      if (v >= low && v <= high) return s;
    }
  }
};

// Tries the refusals in two places: on the popup's buttons, and in the unlock methods called
// directly as if a button had let the tap through.
TEST_F(Unlocks, ARefusedUnlockChargesNothingAndChangesNothing) {
  struct Case {
    const char* name;
    std::function<void(Unlocks&)> setUp;
    bool offerCash, offerGold;
  };
  // Prices come from the loaded content, so "one short" stays one short when the prices are
  // changed there.
  const int cashCost = Content::CashUnlockOption().UnlockCost(), goldCost = Content::GoldUnlockOption().UnlockCost();
  const Case cases[] = {
      {"both affordable", [&](Unlocks& t) { t.Data()->SetGold(goldCost); }, true, true},
      {"cash one short", [&](Unlocks& t) { t.Data()->SetMoney(cashCost - 1); }, false, false},
      {"gold one short", [&](Unlocks& t) { t.Data()->SetGold(goldCost - 1); }, true, false},
      // Both options could still give cash or gold, but amounts alone are not offered.
      {"nothing left to win",
       [&](Unlocks& t) {
         // Ten times the price makes sure that a refusal comes from the lack of prizes and not
         // from the lack of gold.
         t.Data()->SetGold(goldCost * 10);
         t.OwnEverything();
       },
       false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open();
    c.setUp(*this);
    // The case has changed the save data directly, so the buttons are brought up to date before
    // they are read.
    main->CheckMainButtonStates();
    EXPECT_EQ(main->unlockButton->CurrentMode(), c.offerCash || c.offerGold ? ButtonSpriteMode::Mode::Highlight
                                                                            : ButtonSpriteMode::Mode::Normal);
    Tap(*main->unlockButton);
    UnlockPopupUI* popup = main->unlockPopupUI;
    ASSERT_TRUE(popup->IsShown()) << "the popup opens either way, with its prices";
    EXPECT_EQ(popup->cashUnlockCostText->GetText(), Format::Thousands(cashCost));
    EXPECT_EQ(popup->cashUnlockButton->Interactable(), c.offerCash);
    EXPECT_EQ(popup->goldUnlockButton->Interactable(), c.offerGold);
    // Taken just before the attempts, so that the comparison covers these two calls and nothing
    // earlier.
    const Holdings before = Held();
    // The checks hold inside the unlock too, whatever the buttons showed.
    if (!c.offerCash) EXPECT_FALSE(main->TryUnlockGarageWithCash());
    if (!c.offerGold) EXPECT_FALSE(main->TryUnlockGarageWithGold());
    EXPECT_EQ(Held(), before);
    EXPECT_FALSE(Manager().PlayingGarageTimeline());
    EXPECT_TRUE(main->Object().GetComponent<Canvas>()->IsShown()) << "a refused unlock leaves the main screen";
  }
}

// Follows one cash unlock from the tap until the prizes show. The prizes are granted and written
// with the payment, so quitting while the door moves loses nothing.
TEST_F(Unlocks, APaidUnlockIsSavedAtOnceAndTheDoorRefusesASecondSequenceUntilItHasFinished) {
  Open();
  const int cost = Content::CashUnlockOption().UnlockCost();
  const int money = Data()->Money();
  Tap(*main->unlockButton);
  Tap(*main->unlockPopupUI->cashUnlockButton);
  EXPECT_FALSE(main->unlockPopupUI->IsShown());
  EXPECT_FALSE(main->Object().GetComponent<Canvas>()->IsShown());
  EXPECT_EQ(controls->controlMode, ControlMode::None);
  EXPECT_TRUE(Manager().PlayingGarageTimeline());
  // This snapshot already holds the prizes and is the reference for the refused second attempt
  // below.
  const Holdings paid = Held();
  auto reread = Data::LoadGameDataFile(GameManager::GlobalInfo()->GameDataPath());
  ASSERT_TRUE(reread.data) << reread.reason;
  EXPECT_EQ(reread.data->Money(), Data()->Money()) << "the price and the prizes are in the file before the door moves";
  EXPECT_EQ(reread.data->UnlockedColorIds().Count(), Data()->UnlockedColorIds().Count());

  // While the door moves: no second sequence, and no second payment.
  EXPECT_FALSE(Manager().PlayOpenGarageTimeline());
  EXPECT_FALSE(Manager().TryUnlockWithCashOption(Prizes().Slots()));
  EXPECT_EQ(Held(), paid);
  // A cash prize flows back into the same money, so the difference can be smaller than the price:
  // with a prize of 1500 it is exactly cost - 1500, the least accepted here. A second payment is
  // ruled out by the comparison with `paid`.
  EXPECT_GE(money - Data()->Money(), cost - 1500) << "one price paid (less at most one cash prize)";

  auto* door = Manager().Object().Find("GarageDoor");
  ASSERT_NE(door, nullptr);
  // The height just after payment stands for the open position: half a second later the door must
  // be more than 5 lower, and at the end within 0.05 of it again.
  const float up = door->LocalPosition().y;
  Frame(30);
  EXPECT_LT(door->LocalPosition().y, up - 5.f) << "the door comes down over the turntable";
  EXPECT_GE(door->GetComponent<GarageDoor>()->Rolls(), 1) << "with its rattle";
  ASSERT_TRUE(FrameUntil([&] { return Prizes().IsShown(); }));
  EXPECT_FALSE(Manager().PlayingGarageTimeline());
  EXPECT_NEAR(door->LocalPosition().y, up, 0.05f) << "and rolls up again to show the prizes";
}

// The counter starts at 3 and drops with each card revealed; the back button and the back key work
// only when it has run out.
TEST_F(Unlocks, TheBackButtonShowsOnlyOnceEachOfTheThreeCardsHasBeenRevealed) {
  Open();
  ASSERT_TRUE(main->TryUnlockGarageWithCash());
  ASSERT_TRUE(FrameUntil([&] { return Prizes().IsShown(); }));
  auto slots = Prizes().Slots();
  // The screen is shown before its cards accept taps. Waiting for the third card also serves for
  // the first, which is tapped straight after.
  ASSERT_TRUE(FrameUntil([&] { return slots[2]->Button()->Interactable(); })) << "the cards land first";
  EXPECT_FALSE(Prizes().backButton->ActiveSelf());
  Tap(*slots[0]);
  EXPECT_FALSE(slots[0]->Button()->Interactable()) << "a card is revealed once";
  // Two seconds of frames at most, for the reveal animation to run to its end.
  ASSERT_TRUE(FrameUntil([&] { return slots[0]->RevealCount() == 1; }, 120));
  EXPECT_EQ(Prizes().OpenedCounter(), 2);
  EXPECT_TRUE(slots[0]->unlockedNameText->Object().ActiveSelf()) << "the revealed card names its prize";
  // The same card reporting again does not count for another.
  slots[0]->OnUnlockAnimationEnd();
  // Two extra reports would take the counter from 2 to 0 if reports were counted instead of cards.
  slots[0]->OnUnlockAnimationEnd();
  EXPECT_EQ(Prizes().OpenedCounter(), 2);
  EXPECT_FALSE(Prizes().backButton->ActiveSelf());
  Tap(*slots[1]);
  ASSERT_TRUE(FrameUntil([&] { return slots[1]->RevealCount() == 1; }, 120));
  EXPECT_FALSE(Prizes().backButton->ActiveSelf());
  // The back key collects only once the back button shows.
  auto back = [&] {
    input->Key(KeyCode::Escape, true);
    Frame();
    input->Key(KeyCode::Escape, false);
    Frame();
  };
  // One card is still closed, so this press must leave the prize screen open.
  back();
  EXPECT_TRUE(Prizes().IsShown());
  Tap(*slots[2]);
  ASSERT_TRUE(FrameUntil([&] { return slots[2]->RevealCount() == 1; }, 120));
  EXPECT_TRUE(Prizes().backButton->ActiveSelf());

  back();
  EXPECT_FALSE(Prizes().IsShown());
  EXPECT_TRUE(Manager().PlayingGarageTimeline()) << "the door closes";
  // The main screen and the turning of the car come back only after the closing sequence has
  // ended.
  ASSERT_TRUE(FrameUntil([&] { return !Manager().PlayingGarageTimeline(); }));
  EXPECT_TRUE(main->Object().GetComponent<Canvas>()->IsShown());
  EXPECT_EQ(controls->controlMode, ControlMode::Preview);
  EXPECT_FALSE(slots[0]->unlockedNameText->Object().ActiveSelf()) << "the cards are locked again";

  // A second unlock counts afresh.
  ASSERT_TRUE(main->TryUnlockGarageWithCash());
  // The same cards are used again, so the pointers still hold; the second condition waits until
  // they can be tapped.
  ASSERT_TRUE(FrameUntil([&] { return Prizes().IsShown() && slots[0]->Button()->Interactable(); }));
  EXPECT_EQ(Prizes().OpenedCounter(), 3);
  EXPECT_FALSE(Prizes().backButton->ActiveSelf());
}

// Calls the draw for one slot with each roll from 1 to 10 and compares the kind of prize with a
// table. With everything left and amounts allowed, 1 to 3 give an amount, 4 to 8 a colour, 9 and
// 10 a part. A kind that has run out passes its rolls on to another.
TEST_F(Unlocks, EachRollOfASlotTriesPartsColoursOrAnAmountInTheOrderOfItsRange) {
  Open();
  const UnlockOption& option = Content::GoldUnlockOption();  // parts, colours, cash and gold
  enum Kind { Part, Colour, Amount };
  struct Stage {
    const char* name;
    std::function<void()> setUp;
    // What rolls 1..10 give, with other yields allowed and not.
    Kind allowed[10], notAllowed[10];
  };
  const Kind P = Part, C = Colour, A = Amount;
  // The stages build on each other: the third adds all parts to the colours owned since the
  // second, which leaves amounts only, even where they are not allowed. The rolls use up prizes as
  // well: 5 + 8 = 13 colours in the first stage, and 4 parts there plus 17 in the second, so the
  // content must hold at least that many.
  const Stage stages[] = {
      {"everything left", [] {}, {A, A, A, C, C, C, C, C, P, P}, {C, C, C, C, C, C, C, C, P, P}},
      {"no colour left", [&] { OwnAllColours(); }, {A, A, A, P, P, P, P, P, P, P}, {P, P, P, P, P, P, P, P, P, P}},
      {"nothing left", [&] { OwnAllParts(); }, {A, A, A, A, A, A, A, A, A, A}, {A, A, A, A, A, A, A, A, A, A}},
  };
  // The seed that makes the slot's first draw (1..10) come out as n.
  uint64_t seedFor[11] = {};
  // Tries seeds until each of the ten values has turned up. A 0 in the array means "not found
  // yet", which is why the seeds start at 1.
  for (uint64_t s = 1, found = 0; found < 10; ++s) {
    Random::Seed(s);
    const int n = Random::Range(1, 11);
    if (!seedFor[n]) seedFor[n] = s, ++found;
  }
  UnlockSlot* slot = Prizes().slot1;
  for (const Stage& stage : stages) {
    stage.setUp();
    for (int allow = 1; allow >= 0; --allow)
      for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE(std::string(stage.name) + ", roll " + std::to_string(n) + (allow ? ", amounts allowed" : ""));
        const Holdings before = Held();
        // Seeded directly before the call, because the roll has to be the first number that the
        // call draws.
        Random::Seed(seedFor[n]);
        const UnlockedInfo info = Manager().UnlockForSlot(slot, option, allow == 1);
        const Holdings after = Held();
        const Kind want = allow ? stage.allowed[n - 1] : stage.notAllowed[n - 1];
        EXPECT_EQ(info.UnlockedCustomPart(), want == Part);
        EXPECT_EQ(info.UnlockedColor(), want == Colour);
        EXPECT_EQ(info.UnlockedOther(), want == Amount);
        EXPECT_FALSE(info.UnlockedVehicle());
        EXPECT_EQ(after.parts - before.parts, want == Part ? 1 : 0);
        EXPECT_EQ(after.colours - before.colours, want == Colour ? 1 : 0);
        // An amount may be cash or gold, so the two are added together and only a rise is asked
        // for.
        EXPECT_EQ(after.money + after.gold > before.money + before.gold, want == Amount) << "granted at once";
        // The slot keeps only its latest prize: a part or colour from an earlier roll must be gone
        // when this one gives something else.
        EXPECT_EQ(slot->UnlockedPart() != nullptr, want == Part);
        EXPECT_EQ(slot->UnlockedColor() != nullptr, want == Colour);
        EXPECT_EQ(slot->valueText->Object().ActiveSelf(), want == Amount);
      }
  }
}

// Steers the first random number of a gold unlock to either side of 0.25. At or below it a car is
// won, if one is left, and comes without cards; otherwise the three cards are filled as usual.
TEST_F(Unlocks, AnOptionThatYieldsCarsGivesOneOnlyOnADrawOfAtMostAQuarterAndThenNoCards) {
  struct Case {
    const char* name;
    float low, high;  // the first uniform value of the unlock
    bool allCarsOwned;
    bool wantCar;
  };
  // The third case draws as low as the first but owns every car, so the unlock has to go on to the
  // cards.
  const Case cases[] = {{"a draw of 0.25 or less", 0.f, UnlockManager::VEHICLE_UNLOCK_CHANCE, false, true},
                        {"a draw just over 0.25", 0.2501f, 0.3f, false, false},
                        {"at most 0.25 with every car owned", 0.f, 0.25f, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open();
    Data()->SetGold(Content::GoldUnlockOption().UnlockCost());
    if (c.allCarsOwned)
      for (GarageVehicle* v : Manager().allVehicles) v->Status()->unlocked = true;
    // Each case opens the folder left by the one before, so gains are measured against this
    // snapshot and not against fixed numbers.
    const Holdings before = Held();
    const uint64_t seed = SeedWithFirstValue(c.low, c.high);
    // The search for the seed has used up its value, so the generator is set back for the unlock
    // to draw it again.
    Random::Seed(seed);
    ASSERT_TRUE(main->TryUnlockGarageWithGold());
    GarageVehicle* car = Manager().UnlockedVehicle();
    EXPECT_EQ(car != nullptr, c.wantCar);
    const Holdings after = Held();
    // The gold left after the price, which is 0 here because the save was given exactly the price.
    // Without a car the result may be higher, as a card can return gold.
    const int paid = before.gold - Content::GoldUnlockOption().UnlockCost();
    if (c.wantCar)
      EXPECT_EQ(after.gold, paid);
    else
      EXPECT_GE(after.gold, paid) << "paid, perhaps with a gold prize";
    if (c.wantCar) {
      EXPECT_TRUE(car->Unlocked());
      EXPECT_EQ(after.cars, before.cars + 1);
      EXPECT_EQ(after.parts, before.parts) << "a car comes alone";
      EXPECT_EQ(after.colours, before.colours);
      EXPECT_EQ(Prizes().slot1->UnlockedPart(), nullptr);
      EXPECT_EQ(Prizes().slot1->UnlockedColor(), nullptr);
    }
    ASSERT_TRUE(FrameUntil([&] { return Prizes().IsShown(); }));
    // A car hides the cards and shows the back button at once, since there is nothing to reveal;
    // with cards it is the other way round.
    EXPECT_EQ(Prizes().slot1->Object().ActiveSelf(), !c.wantCar);
    EXPECT_EQ(Prizes().backButton->ActiveSelf(), c.wantCar) << "a car needs no cards opened";
    if (!c.wantCar) continue;
    EXPECT_EQ(Prizes().titleText->GetText(), UnlockedUI::VEHICLE_TITLE);
    Tap(*Prizes().backButton->GetComponent<Button>());
    ASSERT_TRUE(FrameUntil([&] { return !Manager().PlayingGarageTimeline(); }));
    // Gives the switch to the won car time to finish once the door has closed.
    Frame(40);
    EXPECT_EQ(selection->Selected(), car) << "the won car goes onto the turntable, selected";
    EXPECT_EQ(Manager().UnlockedVehicle(), nullptr);
    EXPECT_EQ(main->selectedVehicleNameText->GetText(), car->Info()->DisplayName());
    EXPECT_EQ(main->levelButton->CurrentMode(), ButtonSpriteMode::Mode::Normal) << "and can be driven";
  }
}

// Tests the choice of a part apart from payment and door, with options made up here and not loaded
// from content.
TEST_F(Unlocks, ThePartDrawSkipsWeightsOfZeroAndMayGiveAPartForACarNotYetOwned) {
  Open();
  Rarity never;
  never.weight = 0;
  UnlockOption zero;
  zero.canUnlockCustomParts = true;
  zero.unlockableRarities = {&never, FleetSkins::Rarities()[0]};
  // With every part owned there is no candidate in either rarity, so the weighted draw has nothing
  // to choose from and must report failure.
  OwnAllParts();
  // Only rarities of weight 0 have parts left... here none at all: the draw ends rather than loops.
  const CustomPart* part = nullptr;
  std::string car;
  EXPECT_FALSE(Manager().TryUnlockSkin(zero, part, car));
  EXPECT_EQ(part, nullptr);
  EXPECT_FALSE(Manager().CanUnlockWithOption(zero));
  zero.unlockableRarities = {&never};
  EXPECT_FALSE(Manager().TryUnlockSkin(zero, part, car));

  Open();
  // The owned cars now have all their parts, so whatever is drawn has to belong to a locked car;
  // the checks at the end rely on that.
  OwnAllParts(true);
  UnlockOption parts;
  parts.canUnlockCustomParts = true;
  parts.unlockableRarities = FleetSkins::Rarities();
  ASSERT_TRUE(Manager().CanUnlockWithOption(parts)) << "the cars not owned still have parts to win";
  ASSERT_TRUE(Manager().TryUnlockSkin(parts, part, car));
  GarageVehicle* winner = nullptr;
  // The draw reports the car by its display name only, so the matching vehicle is looked up by
  // that name.
  for (GarageVehicle* v : Manager().allVehicles)
    if (v->Info()->DisplayName() == car) winner = v;
  ASSERT_NE(winner, nullptr);
  EXPECT_FALSE(winner->Unlocked());
  EXPECT_TRUE(winner->Status()->HasUnlockedCustomPart(part));
}

// Fills one card by hand and ends its animation by a direct call, so that no door or payment is
// involved.
TEST_F(Unlocks, ARevealShowsTheLargeFrameAndNamesAndAGlowForRaritiesOfWeightUpTo075) {
  Open();
  UnlockSlot* slot = Prizes().slot2;
  // The middle values sit on either side of the limit, which itself still glows: 0.75 does, 0.76
  // does not.
  for (float weight : {0.07f, 0.75f, 0.76f, 1.f}) {
    SCOPED_TRACE(weight);
    Rarity rarity;
    rarity.weight = weight;
    rarity.color = Color::Hex(0xB04DFF);
    rarity.largeFrame = FleetSkins::Rarities()[3]->LargeFrame();
    CustomPaintJob job;
    job.displayName = "Test Job";
    job.rarity = &rarity;
    slot->ShowSkin(job, "Hauler");
    EXPECT_NE(slot->frameImage->GetSprite(), rarity.largeFrame) << "the frame stays neutral until revealed";
    slot->OnUnlockAnimationEnd();
    EXPECT_EQ(slot->frameImage->GetSprite(), rarity.largeFrame);
    EXPECT_EQ(slot->unlockedNameText->GetText(), "Test Job");
    EXPECT_EQ(slot->vehicleNameText->GetText(), "Hauler");
    EXPECT_TRUE(slot->vehicleNameText->Object().ActiveSelf());
    EXPECT_EQ(slot->rarityGlow->Object().ActiveSelf(), weight <= 0.75f);
    if (weight <= 0.75f) EXPECT_EQ(slot->rarityGlow->GetColor(), rarity.color);
    // Closes the card again, since the next pass begins by expecting the neutral frame.
    slot->Lock();
  }
  // An amount has no rarity and so no glow; its number is grouped in thousands with a plus in
  // front, and its name appears on reveal.
  slot->ShowValue(nullptr, 1500, "Cash");
  EXPECT_EQ(slot->valueText->GetText(), "+1,500");
  slot->OnUnlockAnimationEnd();
  EXPECT_EQ(slot->unlockedNameText->GetText(), "Cash");
  EXPECT_FALSE(slot->rarityGlow->Object().ActiveSelf());
}

// Changes one valid option in one way for each case and expects either acceptance or an error that
// names the exact field.
TEST(UnlockContent, TheStartUpCheckRefusesOptionsTheDrawCouldNotServeNamingFileAndField) {
  // Empty lists are written as json::array(), because plain braces with nothing in them would give
  // null and not an empty list.
  const nlohmann::json good = {{"payType", "Cash"},
                               {"unlockCost", 2500},
                               {"canUnlockVehicles", false},
                               {"canUnlockCustomParts", true},
                               {"canUnlockColors", true},
                               {"canUnlockCash", true},
                               {"canUnlockGold", false},
                               {"unlockableCashValues", {500}},
                               {"unlockableGoldValues", nlohmann::json::array()},
                               {"unlockableRarities", {"Common"}}};
  struct Case {
    // A fault of a whole list is reported by the list's name, a fault of one entry with its index,
    // such as [0].
    const char* name;
    std::function<void(nlohmann::json&)> change;
    const char* field;  // empty: accepted
  };
  const Case cases[] = {
      {"as authored", [](nlohmann::json&) {}, ""},
      {"cash without amounts", [](nlohmann::json& j) { j["unlockableCashValues"] = nlohmann::json::array(); },
       "cash.unlockableCashValues"},
      // Neither cash nor gold: an amount is still the fallback when nothing else is left, and it is cash.
      {"no amounts at all",
       [](nlohmann::json& j) {
         j["canUnlockCash"] = false;
         j["unlockableCashValues"] = nlohmann::json::array();
       },
       "cash.unlockableCashValues"},
      {"gold without amounts", [](nlohmann::json& j) { j["canUnlockGold"] = true; }, "cash.unlockableGoldValues"},
      {"only gold, with amounts",
       [](nlohmann::json& j) {
         // Gold amounts alone are enough: the empty cash list passes here, although it was refused
         // above when neither kind was allowed.
         j["canUnlockCash"] = false;
         j["canUnlockGold"] = true;
         j["unlockableCashValues"] = nlohmann::json::array();
         j["unlockableGoldValues"] = {5};
       },
       ""},
      {"parts without rarities", [](nlohmann::json& j) { j["unlockableRarities"] = nlohmann::json::array(); },
       "cash.unlockableRarities"},
      {"an unknown rarity", [](nlohmann::json& j) { j["unlockableRarities"] = {"Mythic"}; },
       "cash.unlockableRarities[0]"},
      {"a negative amount", [](nlohmann::json& j) { j["unlockableCashValues"] = {-5}; }, "cash.unlockableCashValues[0]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case works on its own copy, so no change carries over into the next.
    nlohmann::json j = good;
    c.change(j);
    UnlockOption option;
    std::string error;
    const bool ok = Content::ReadUnlockOption("unlock-options.json", j, "cash", option, error);
    EXPECT_EQ(ok, *c.field == '\0') << error;
    // Searching backwards from position 0 can only match at the very start, so this tests the
    // beginning of the message and leaves the wording after the field free.
    if (*c.field)
      EXPECT_EQ(error.rfind("unlock-options.json: field \"" + std::string(c.field) + "\"", 0), 0u) << error;
  }
  std::string error;
  // The real content goes through loading here because this test has no fixture to do it, and the
  // two checks below read its options.
  EXPECT_TRUE(Content::LoadGameContent(error)) << error;
  EXPECT_TRUE(Content::CashUnlockOption().MayYieldCashAmount());
  EXPECT_EQ(Content::GoldUnlockOption().payType, PayType::Gold);
}

}  // namespace
}  // namespace Korvane

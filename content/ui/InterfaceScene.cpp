/*
 * Builds the level's interface in code and connects it to the game. BuildLevelInterface creates
 * the two HUDs, the cues, the settings and the results under one LevelMainUI, and WireInterface
 * then links that object with the level manager. The scene functions at the end run the same two
 * steps apart, since the manager may not be there while the interface is built. Tasks and ranks
 * come from GameProgression, so the progression content has to be loaded first; without it those
 * pointers are null.
 */
#include "content/ui/InterfaceScene.h"

#include "content/scenes/SceneParts.h"
#include "content/tasks/TaskContent.h"
#include "content/ui/InterfaceLook.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiKit.h"
#include "game/services/AdvertManager.h"
#include "game/services/GameManager.h"
#include "game/services/GlobalGameInfo.h"
#include "game/flow/LevelManager.h"
#include "game/ui/CollectHud.h"
#include "game/ui/HintPulse.h"
#include "game/ui/LevelEndPopupUI.h"
#include "game/ui/LevelMainUI.h"
#include "game/ui/PauseUI.h"
#include "game/ui/RankBadgeView.h"
#include "game/ui/RunCues.h"
#include "game/ui/ScoreHud.h"
#include "game/ui/SettingsUI.h"
#include "game/ui/TextInterpolate.h"

namespace Korvane::Content {
namespace {

using namespace UiKit;
namespace Look = InterfaceLook;

// Large enough to turn square panels into discs.
constexpr float CIRCLE = 1e6f;
constexpr Color SHADE = Color::Hex(0x10131C, 0.62f);
constexpr Color SOFT = Color(1.f, 1.f, 1.f, 0.7f);

// Creates a text, places it in its box and takes it out of raycasts, so captions do not catch taps
// meant for a button or slider beneath them.
Text* Label(SceneObject& parent, const char* name, const char* text, float size, const Vector2& anchor,
            const Vector2& offset, const Vector2& box, TextAnchor align = TextAnchor::MiddleCenter,
            const Color& color = Color::White(), bool outline = true) {
  Text* t = CreateLabel(parent, name, text, size, color, outline);
  RectOf(*t)->Place(anchor, offset, box);
  t->SetAlignment(align);
  t->SetRaycastTarget(false);
  return t;
}

// Puts the counting component on the text's own object and returns it, so the caller can store it
// or add a suffix. The seconds say how long one count takes.
TextInterpolate* Counter(Text* text, TextInterpolate::TextInterpolateMethod method, float seconds) {
  text->Reserve(24);  // counts grow digit by digit while the frame loop must not allocate
  auto* counter = text->Object().AddComponent<TextInterpolate>();
  counter->method = method;
  counter->text = text;
  counter->interpolateTime = seconds;
  return counter;
}

// A translucent pill with a currency icon and a counting number: the collect HUD's rows.
TextInterpolate* CurrencyPill(SceneObject& parent, const char* name, bool gold, float top) {
  Image* pill = CreatePanel(parent, name, PANEL, 52);
  RectOf(*pill)->Place({0, 1}, {EDGE_MARGIN, -top}, {330, 104});
  pill->SetRaycastTarget(false);
  // The note is only 0.64 as tall as it is wide, so it gets a larger size than the coin: 78 gives
  // a height of about 50 against the coin's 64.
  RectTransform* icon = Look::CurrencyIcon(pill->Object(), "Icon", gold ? 64 : 78, gold);
  icon->Place({0, 0.5f}, {gold ? 26.f : 20.f, 0}, icon->SizeDelta());
  Text* amount = Label(pill->Object(), "Amount", "0", 62, {1, 0.5f}, {-26, 0}, {210, 90}, TextAnchor::MiddleRight);
  // Counted in one text: the width grows with the amount, right-aligned against the pill's end.
  return Counter(amount, TextInterpolate::TextInterpolateMethod::String, 0.6f);
}

CollectHud* BuildCollectHud(World& world) {
  // The last argument is false for the canvases that just display something and true for the
  // settings and results, which hold buttons.
  Canvas* canvas = CreateCanvas(world, "CollectHud", HUD_SORT, false);
  SceneObject& root = canvas->Object();
  TextInterpolate* cash = CurrencyPill(root, "Cash", false, EDGE_MARGIN);
  // 124 is the height of a pill, 104, plus a gap of 20.
  TextInterpolate* gold = CurrencyPill(root, "Gold", true, EDGE_MARGIN + 124);
  auto* hud = root.AddComponent<CollectHud>();
  hud->collectedCashText = cash;
  hud->collectedGoldText = gold;
  // Both counters are set to 0 once the HUD holds them, so the rows start from a defined amount.
  cash->UpdateText(0);
  gold->UpdateText(0);
  return hud;
}

// Either pointer may be null when the content lacks it; they are stored here and not read.
ScoreHud* BuildScoreHud(World& world, const ScoreRankGroup* ranks, Task* reachRank) {
  Canvas* canvas = CreateCanvas(world, "ScoreHud", HUD_SORT, false);
  SceneObject& root = canvas->Object();
  // The gauge: a faint ring with the rank's colour growing clockwise round the badge.
  RectTransform* top = CreateRect(root, "Rank");
  top->Place({0.5f, 1}, {0, -EDGE_MARGIN + 8}, {236, 236});
  // Track, gauge and badge share one centre and are made from back to front. The badge of 184 in a
  // frame of 236 leaves 26 all round, and the gauge's inset of 6 leaves a coloured ring 20 wide.
  Image* track = CreatePanel(top->Object(), "Track", Color::Hex(0x1E2230, 0.55f), CIRCLE);
  RectOf(*track)->Stretch();
  track->SetRaycastTarget(false);
  Image* fill = CreatePanel(top->Object(), "Gauge", PRIMARY, CIRCLE);
  RectOf(*fill)->Stretch(6, 6, 6, 6);
  // The gauge is a full disc that is filled by angle from the top; the badge hides its middle, so
  // what remains looks like a ring.
  fill->SetFillMethod(FillMethod::Radial);
  fill->SetFillOrigin(FillOrigin::Top);
  fill->SetFillClockwise(true);
  fill->SetRaycastTarget(false);
  RankBadgeView* badge = Look::RankBadge(top->Object(), "Badge", 184);
  RectOf(*badge)->Place({0.5f, 0.5f}, {0, 0}, {184, 184});

  Text* score = Label(root, "Score", "0", 76, {0.5f, 1}, {0, -EDGE_MARGIN - 238}, {600, 96});
  score->SetShadow(Color::Hex(0x1E2230, 0.45f), Vector2(0, -5));

  // Floating increments rise over the road above the car.
  RectTransform* floats = CreateRect(root, "Increments");
  floats->Place({0.5f, 0.5f}, {0, 40}, {10, 10});
  // The increments are a fixed pool created up front, with room reserved for 16 characters, so
  // that showing one during a run needs no new text object.
  auto* hud = root.AddComponent<ScoreHud>();
  for (int i = 0; i < FLOATING_TEXTS; ++i) {
    Text* t = Label(floats->Object(), "Increment", "+0", 72, {0.5f, 0.5f}, {0, 0}, {420, 100});
    t->Reserve(16);
    t->SetShadow(Color::Hex(0x1E2230, 0.4f), Vector2(0, -5));
    hud->scoreTextPool.push_back(t);
  }
  hud->rankImage = badge;
  hud->rankFillImage = fill;
  hud->ranks = ranks;
  hud->reachRankTask = reachRank;
  // The counter goes on the large score text; the floating increments get none.
  hud->scoreText = Counter(score, TextInterpolate::TextInterpolateMethod::String, 0.4f);
  hud->incrementOrigin = Vector2(0, 30);
  return hud;
}

// One volume setting: title and percentage on a line whose centre is y below the panel's top, and
// the slider centred 100 lower. The slider is returned and the percentage text comes back through
// the reference. For y = 270 the line ends at 302 and the slider spans 310 to 430, which leaves
// room before the next row at 500.
Slider* VolumeRow(SceneObject& panel, const char* name, const char* title, float y, Text*& percent) {
  Text* label = Label(panel, name, title, 46, {0.5f, 1}, {0, 0}, {420, 64}, TextAnchor::MiddleLeft, SECONDARY_TEXT, false);
  RectOf(*label)->SetAnchoredPosition({-140, -y});
  // With the pivot in the middle, the position set above refers to the centre of the text's box;
  // the percentage and the slider get the same treatment.
  RectOf(*label)->SetPivot({0.5f, 0.5f});
  percent = Label(panel, "Percent", "100%", 46, {0.5f, 1}, {0, 0}, {200, 64}, TextAnchor::MiddleRight, PRIMARY, false);
  RectOf(*percent)->SetAnchoredPosition({250, -y});
  RectOf(*percent)->SetPivot({0.5f, 0.5f});
  Slider* slider = CreateSlider(panel, title, 0, 1, 1);
  RectOf(*slider)->Place({0.5f, 1}, {0, -(y + 100)}, {740, 120});
  RectOf(*slider)->SetPivot({0.5f, 0.5f});
  return slider;
}

}  // namespace

// Uses two canvases: one with the gear, which stays on screen, and one with the popup. The
// component sits on the gear's canvas, so hiding the popup does not hide the object that has to
// open it again. The sound manager is passed on as it is and may be null.
SettingsUI* BuildSettingsScreen(World& world, SoundManager* sound) {
  Canvas* canvas = CreateCanvas(world, "SettingsUI", SETTINGS_SORT, true);
  SceneObject& root = canvas->Object();
  Button* gear = CreateButton(root, "Settings", "", ButtonStyle::Secondary);
  RectOf(*gear)->Place({1, 1}, {-EDGE_MARGIN, -EDGE_MARGIN}, {MIN_TOUCH_SIZE, MIN_TOUCH_SIZE});
  RectOf(*gear)->SetPivot({1, 1});
  RectTransform* icon = Look::GearIcon(gear->Object(), "Gear", 72, Color(1, 1, 1, 0.92f), Color::Hex(0x1E2230, 0.95f));
  icon->Place({0.5f, 0.5f}, {0, 0}, {72, 72});

  Canvas* popup = CreateCanvas(world, "SettingsPopup", SETTINGS_POPUP_SORT, true);
  SceneObject& p = popup->Object();
  // The shade covers the whole screen, the area outside the safe margins included. Its raycasts
  // are not switched off as they are for the decorations, so it stays between a tap and what lies
  // behind the popup.
  Image* shade = CreatePanel(p, "Shade", SHADE, 0);
  RectOf(*shade)->Stretch();
  RectOf(*shade)->SetIgnoreSafeArea(true);
  Image* panel = CreatePanel(p, "Panel", Color::Hex(0x1E2230, 0.94f), 40);
  RectOf(*panel)->Place({0.5f, 0.5f}, {0, 0}, {880, 1180});
  SceneObject& box = panel->Object();
  Label(box, "Title", "SETTINGS", 72, {0.5f, 1}, {0, -70}, {700, 100}, TextAnchor::MiddleCenter, PRIMARY, false);
  // Added before the rows because VolumeRow writes the percentage texts straight into its fields.
  auto* settings = root.AddComponent<SettingsUI>();
  settings->masterSlider = VolumeRow(box, "MasterLabel", "MASTER", 270, settings->masterPercentText);
  settings->musicSlider = VolumeRow(box, "MusicLabel", "MUSIC", 500, settings->musicPercentText);
  settings->sfxSlider = VolumeRow(box, "SfxLabel", "EFFECTS", 730, settings->sfxPercentText);
  Button* done = CreateButton(box, "Close", "DONE", ButtonStyle::Primary, 56);
  RectOf(*done)->Place({0.5f, 0}, {0, 64}, {460, 140});
  settings->soundManager = sound;
  settings->popupCanvas = popup;
  settings->settingsButton = gear;
  settings->closeButton = done;
  // Hidden at the end, when the controls exist and the component knows them.
  popup->Hide();
  return settings;
}

namespace {

// Centres a rectangle at (x, y below the top) of its parent.
RectTransform* Centre(RectTransform* r, float x, float yFromTop, const Vector2& size) {
  // The pivot is moved to the middle so that yFromTop measures to the centre. A card 280 high at
  // 600 therefore spans 460 to 740 below the top of its parent.
  r->Place({0.5f, 1}, {x, -yFromTop}, size);
  r->SetPivot({0.5f, 0.5f});
  return r;
}
Text* CentredLabel(SceneObject& parent, const char* name, const char* text, float size, float x, float yFromTop,
                   const Vector2& box, TextAnchor align = TextAnchor::MiddleCenter, const Color& color = Color::White(),
                   bool outline = true) {
  // The zero offset is a placeholder; Centre places the same box again with its own pivot.
  Text* t = Label(parent, name, text, size, {0.5f, 1}, {0, 0}, box, align, color, outline);
  Centre(RectOf(*t), x, yFromTop, box);
  return t;
}

// One row of the collected amounts: icon, the run's amount, "x2" and the doubled amount.
void CollectedRow(SceneObject& box, const char* name, bool gold, float y, Text*& amount, Text*& times, Text*& doubled) {
  // The row is shifted left by 110 to make room for the advert button: it spans -420 to 200, and
  // the button begins at 212. The three texts go back through the references, so one function
  // fills the cash and the gold fields.
  RectTransform* row = Centre(CreateRect(box, name), -110, y, {620, 96});
  SceneObject& r = row->Object();
  RectTransform* icon = Look::CurrencyIcon(r, "Icon", gold ? 64 : 80, gold);
  icon->Place({0, 0.5f}, {gold ? 30.f : 22.f, 0}, icon->SizeDelta());
  amount = Label(r, "Amount", "0", 56, {0, 0.5f}, {130, 0}, {170, 80}, TextAnchor::MiddleLeft);
  times = Label(r, "Times", "x2", 44, {0.5f, 0.5f}, {40, 0}, {100, 80}, TextAnchor::MiddleCenter, PRIMARY, false);
  doubled = Label(r, "Doubled", "0", 56, {1, 0.5f}, {-10, 0}, {190, 80}, TextAnchor::MiddleRight, PRIMARY);
}

// A "NEW BEST!" tag on the top right corner of a card.
Text* NewBestTag(SceneObject& card) {
  Image* tag = CreatePanel(card, "NewBest", PRIMARY, 26);
  tag->SetRaycastTarget(false);
  // The tag is pushed up by 22 so that it overlaps the card's top edge.
  RectOf(*tag)->Place({1, 1}, {-16, 22}, {220, 52});
  Text* text = Label(tag->Object(), "Text", "NEW BEST!", 30, {0.5f, 0.5f}, {0, 0}, {220, 52}, TextAnchor::MiddleCenter,
                     DARK, false);
  // The panel is switched off, not the text that is returned. Showing the tag means activating the
  // text's parent; activating the text alone leaves it invisible.
  tag->Object().SetActive(false);
  return text;
}

// Lays out the results from top to bottom and fills the popup's fields on the way, then hides the
// canvas. Positions below the top are centres, except for the two buttons at the foot, which are
// placed from the bottom edge.
LevelEndPopupUI* BuildResults(World& world, const ScoreRankGroup* ranks, Task* runDistance) {
  Canvas* canvas = CreateCanvas(world, "LevelEndPopup", RESULTS_SORT, true);
  SceneObject& root = canvas->Object();
  Image* shade = CreatePanel(root, "Shade", SHADE, 0);
  RectOf(*shade)->Stretch();
  RectOf(*shade)->SetIgnoreSafeArea(true);
  Image* panel = CreatePanel(root, "Panel", Color::Hex(0x1E2230, 0.93f), 44);
  RectOf(*panel)->Place({0.5f, 0.5f}, {0, 0}, {968, 1700});
  SceneObject& box = panel->Object();
  // Added early because the sections below store their texts, counters and buttons in it as they
  // are made.
  auto* popup = root.AddComponent<LevelEndPopupUI>();

  CentredLabel(box, "Title", "RUN OVER", 84, 0, 120, {800, 110}, TextAnchor::MiddleCenter, PRIMARY, false);
  popup->rankImage = Look::RankBadge(box, "Rank", 200);
  Centre(RectOf(*popup->rankImage), -150, 330, {200, 200});
  popup->rankNameText = CentredLabel(box, "RankName", "", 64, 150, 308, {340, 84}, TextAnchor::MiddleLeft);
  CentredLabel(box, "RankCaption", "RANK", 36, 150, 370, {340, 50}, TextAnchor::MiddleLeft, SOFT, false);

  // Distance and score, each with its record beneath.
  for (int i = 0; i < 2; ++i) {
    Image* card = CreatePanel(box, i == 0 ? "DistanceCard" : "ScoreCard", Color(1, 1, 1, 0.07f), 28);
    Centre(RectOf(*card), i == 0 ? -225.f : 225.f, 600, {420, 280});
    card->SetRaycastTarget(false);
    SceneObject& c = card->Object();
    CentredLabel(c, "Caption", i == 0 ? "DISTANCE" : "SCORE", 36, 0, 50, {400, 50}, TextAnchor::MiddleCenter, SOFT, false);
    Text* value = CentredLabel(c, "Value", "0", 80, 0, 135, {400, 104});
    CentredLabel(c, "Best", "BEST", 32, -100, 228, {110, 50}, TextAnchor::MiddleRight, PRIMARY, false);
    Text* record = CentredLabel(c, "Record", "0", 36, 102, 228, {260, 50}, TextAnchor::MiddleLeft, SOFT, false);
    // Each card has its own tag, so a run can set a record in distance, in score or in both.
    Text* fresh = NewBestTag(c);
    if (i == 0) {
      popup->distanceText = Counter(value, TextInterpolate::TextInterpolateMethod::String, 1.f);
      popup->distanceText->suffix = " km";
      popup->recordDistanceText = record;
      popup->newRecordDistanceText = fresh;
    } else {
      popup->scoreText = Counter(value, TextInterpolate::TextInterpolateMethod::String, 1.f);
      popup->recordScoreText = record;
      popup->newRecordScoreText = fresh;
    }
  }

  // Collected in the run, and doubled by the advert.
  CentredLabel(box, "Collected", "COLLECTED", 36, -110, 800, {620, 50}, TextAnchor::MiddleCenter, SOFT, false);
  // Here the amounts remain plain texts, while the distance, the score and the totals get a
  // counter of one second.
  CollectedRow(box, "CashRow", false, 880, popup->attemptCashText, popup->cashMultiplierText,
               popup->mulitipliedAttemptCashText);
  CollectedRow(box, "GoldRow", true, 980, popup->attemptGoldText, popup->goldMultiplierText,
               popup->mulitipliedAttemptGoldText);
  Button* ad = CreateButton(box, "DoubleIt", "", ButtonStyle::Primary);
  Centre(RectOf(*ad), 330, 925, {236, 220});
  // The play sign and "x2" sit in a rectangle of their own over the button. The pulse is attached
  // to that rectangle, so it works on the two signs and leaves the button's object alone.
  RectTransform* adIcon = CreateRect(ad->Object(), "Icon");
  adIcon->Stretch();
  auto* pulse = adIcon->Object().AddComponent<HintPulse>();
  Label(adIcon->Object(), "Play", "\u25B6", 60, {0.5f, 0.5f}, {0, 40}, {200, 80}, TextAnchor::MiddleCenter, DARK, false);
  Label(adIcon->Object(), "Times", "x2", 76, {0.5f, 0.5f}, {0, -34}, {200, 90}, TextAnchor::MiddleCenter, DARK, false);
  popup->adButton = ad;
  popup->adIconHintAnimator = pulse;

  // What goes to the garage: this run and the earlier ones since the garage.
  Image* totals = CreatePanel(box, "Totals", Color(1, 1, 1, 0.07f), 28);
  Centre(RectOf(*totals), 0, 1120, {870, 104});
  // Without raycasts the bar is mere background, like the two cards above.
  totals->SetRaycastTarget(false);
  SceneObject& t = totals->Object();
  Label(t, "Caption", "TOTAL", 36, {0, 0.5f}, {40, 0}, {180, 60}, TextAnchor::MiddleLeft, SOFT, false);
  // The cash icon is given a larger size than the coin here too, 70 against 56, because a note is
  // flatter than a coin.
  RectTransform* cashIcon = Look::CashIcon(t, "CashIcon", 70);
  cashIcon->Place({0.5f, 0.5f}, {-170, 0}, cashIcon->SizeDelta());
  Text* totalCash = Label(t, "TotalCash", "0", 54, {0.5f, 0.5f}, {0, 0}, {240, 70}, TextAnchor::MiddleLeft);
  RectTransform* goldIcon = Look::GoldIcon(t, "GoldIcon", 56);
  goldIcon->Place({0.5f, 0.5f}, {200, 0}, goldIcon->SizeDelta());
  Text* totalGold = Label(t, "TotalGold", "0", 54, {0.5f, 0.5f}, {330, 0}, {160, 70}, TextAnchor::MiddleLeft);
  popup->totalCashText = Counter(totalCash, TextInterpolate::TextInterpolateMethod::String, 1.f);
  popup->totalGoldText = Counter(totalGold, TextInterpolate::TextInterpolateMethod::String, 1.f);

  // With the labels already set, the buttons are only handed over; what a press does is left to
  // the popup.
  Button* again = CreateButton(box, "PlayAgain", "PLAY AGAIN", ButtonStyle::Primary, 64);
  RectOf(*again)->Place({0.5f, 0}, {0, 240}, {720, 160});
  Button* garage = CreateButton(box, "Garage", "GARAGE", ButtonStyle::Secondary, 52);
  RectOf(*garage)->Place({0.5f, 0}, {0, 80}, {720, 124});
  popup->playAgainButton = again;
  popup->garageButton = garage;

  popup->scoreRankGroup = ranks;
  popup->runDistanceTask = runDistance;
  // Built hidden, so the results do not cover the road when the level starts.
  canvas->Hide();
  return popup;
}

// Countdown and control hint share one canvas at the HUD's level. The hint text is a child of its
// panel, so hiding the panel removes both.
RunCues* BuildCues(World& world) {
  Canvas* canvas = CreateCanvas(world, "RunCues", HUD_SORT, false);
  SceneObject& root = canvas->Object();
  auto* cues = root.AddComponent<RunCues>();
  cues->cueText = Label(root, "Countdown", "3", 200, {0.5f, 0.5f}, {0, 260}, {600, 260}, TextAnchor::MiddleCenter, PRIMARY);
  cues->cueText->SetShadow(Color::Hex(0x1E2230, 0.5f), Vector2(0, -10));
  cues->hintPanel = CreatePanel(root, "HintPanel", Color::Hex(0x1E2230, 0.72f), 36);
  RectOf(*cues->hintPanel)->Place({0.5f, 0}, {0, 300}, {900, 190});
  // The hint lies over the road where players swipe and tap, so the panel must not take that
  // input.
  cues->hintPanel->SetRaycastTarget(false);
  cues->hintText = Label(cues->hintPanel->Object(), "Hint",
                         "\u2190 \u2192  swipe to change lane\n\u2191  swipe up to jump     tap to fire", 44,
                         {0.5f, 0.5f}, {0, 0}, {860, 170}, TextAnchor::MiddleCenter, Color::White(), false);
  cues->hintText->SetLineSpacing(1.15f);
  return cues;
}

}  // namespace

// Needs no level manager, so it can run before one exists; WireInterface has to follow before the
// screens can reach the level. sound goes to the settings alone and may be null.
LevelMainUI* BuildLevelInterface(World& world, SoundManager* sound) {
  ProgressionContent& progression = GameProgression();
  const ScoreRankGroup* ranks = progression.ScoreRanks();
  // The screens and the links between them are made inside this bracket, so the fields of
  // LevelMainUI are filled before construction ends.
  world.BeginConstruction();
  SceneObject* holder = world.CreateObject("LevelMainUI");
  auto* ui = holder->AddComponent<LevelMainUI>();
  ui->collectHud = BuildCollectHud(world);
  // TaskFor returns null when no task file counts this role; the HUD is built all the same.
  ui->scoreHud = BuildScoreHud(world, ranks, progression.TaskFor(TaskRole::ReachRank));
  ui->runCues = BuildCues(world);
  ui->settingsUI = BuildSettingsScreen(world, sound);
  ui->levelEndPopup = BuildResults(world, ranks, progression.TaskFor(TaskRole::RunDistance));
  // The popup gets a way back to its owner here because the owner's other fields are complete by
  // now.
  ui->levelEndPopup->levelUI = ui;
  world.EndConstruction();
  return ui;
}

// Links both directions: the popup and the cues learn the manager, and the manager learns the
// interface. The manager also gets the three tasks for driving time, rockets and barriers; the
// rank and distance tasks went to the score HUD and the results when those were built. A missing
// popup or cue object is skipped.
void WireInterface(LevelMainUI& ui, Management::LevelManager& manager) {
  ProgressionContent& progression = GameProgression();
  if (ui.levelEndPopup) ui.levelEndPopup->levelManager = &manager;
  if (ui.runCues) ui.runCues->levelManager = &manager;
  manager.levelUI = &ui;
  manager.driveTimeTask = progression.TaskFor(TaskRole::DriveTime);
  manager.destroyWithRocketTask = progression.TaskFor(TaskRole::DestroyWithRocket);
  manager.destroyWithBarrierTask = progression.TaskFor(TaskRole::DestroyWithBarrier);
}

// Both steps in one call, for a caller that already has the manager.
LevelMainUI* BuildInterface(World& world, Management::LevelManager& manager, SoundManager* sound) {
  LevelMainUI* ui = BuildLevelInterface(world, sound);
  WireInterface(*ui, manager);
  return ui;
}

// First of two steps: builds the interface and leaves it in parts for WireInterfaceScene. Without
// global info the sound manager is null and the screens are still built.
void BuildInterfaceScene(GameSceneParts& parts) {
  World& world = parts.world;
  Management::GlobalGameInfo* info = Management::GameManager::GlobalInfo();
  parts.levelUI = BuildLevelInterface(world, info ? info->SoundManager() : nullptr);
  // Taps reach the ability only where the interface's touch handling exists.
  if (!world.FindObjectOfType<EventSystem>(true)) world.CreateObject("EventSystem")->AddComponent<EventSystem>();
}

// Second step, to be run when both the interface and the manager are in parts. If either is
// missing it does nothing and reports nothing, so calling it too early leaves the interface
// unconnected.
void WireInterfaceScene(GameSceneParts& parts) {
  if (parts.levelUI && parts.manager) WireInterface(*parts.levelUI, *parts.manager);
}

void BuildInterfacePersistentScene(PersistentSceneParts& parts) {
  // Persistent, so every scene pauses and saves when the application goes to the background.
  PauseUI::Build(parts.world);
  // The task manager is part of the process-wide progression content, so this pointer stays valid
  // when scenes change.
  if (parts.globalInfo) parts.globalInfo->taskManager = &GameProgression().Tasks();
  Management::AdvertManager::Create(parts.world, false);
}

}  // namespace Korvane::Content

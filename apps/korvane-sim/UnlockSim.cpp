// korvane-sim's unlocks and customise screen. With --bot and --start garage (after the garage bot has
// repaired and spun the car, before it drives) or --start menu (before the menu bot's drive) it opens
// the unlock popup, pays with gold and with cash in turn while it can (--unlocks N times, 2 by
// default), watches the door, reveals the three cards one by one and collects; with nothing left to
// win it presses the greyed pay button and sees nothing charged. Then it opens the customise screen,
// puts something new on the car in every area it can (a part, then a colour; the grid paged both
// ways and the paint jobs sorted both ways), closes it (which saves), and lets the drive go on: the
// summary then shows the road car's skin next to the garage's. Everything by touches on the screens'
// own buttons. --draw-test N makes N part draws per option, each from a fresh catalogue, and prints
// each rarity's share beside its weight over the weights of the rarities that still have something.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "apps/korvane-sim/GarageTurn.h"
#include "apps/korvane-sim/SimRegistry.h"
#include "content/garage/Fleet.h"
#include "content/skins/FleetSkins.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/garage/CustomiseUI.h"
#include "game/garage/GarageMainUI.h"
#include "game/garage/GarageVehicle.h"
#include "game/garage/Swatch.h"
#include "game/skins/CustomPart.h"
#include "game/skins/Rarity.h"
#include "game/garage/UnlockManager.h"
#include "game/garage/UnlockOption.h"
#include "game/garage/UnlockPopupUI.h"
#include "game/garage/UnlockSlot.h"
#include "game/garage/UnlockedUI.h"
#include "game/garage/VehicleSelection.h"
#include "game/savedata/GameData.h"
#include "game/savedata/SaveFile.h"
#include "game/savedata/VehicleStatus.h"
#include "game/services/GameManager.h"
#include "game/services/GlobalGameInfo.h"
#include "game/services/SceneLoadManager.h"
#include "game/vehicles/PlayerVehicle.h"

namespace Korvane::Sim {
namespace {

using Management::SceneLoadManager;

const char* const AREA_NAMES[] = {"PaintJob", "Decal1", "Decal2", "Decal3", "Wheels", "Lights", "Windows"};
const char* const AREA_BUTTONS[] = {"Paint", "Decal1", "Decal2", "Decal3", "Wheels", "Lights", "Windows"};

std::string SkinJson(const Data::VisualSkin& s) {
  char buf[320];
  std::snprintf(buf, sizeof buf,
                "{\"paintJob\":%d,\"decal1\":%d,\"decal2\":%d,\"decal3\":%d,\"wheel\":%d,\"paintJobColors\":[%d,%d,%d],"
                "\"wheelColors\":[%d,%d,%d],\"lightColors\":[%d,%d],\"glassColor\":%d}",
                s.SavedPaintJobId(), s.SavedDecal1Id(), s.SavedDecal2Id(), s.SavedDecal3Id(), s.SavedWheelId(),
                s.SavedPaintJobColor1Id(), s.SavedPaintJobColor2Id(), s.SavedPaintJobColor3Id(), s.SavedWheelColor1Id(),
                s.SavedWheelColor2Id(), s.SavedWheelColor3Id(), s.SavedLightColor1Id(), s.SavedLightColor2Id(),
                s.SavedGlassColorId());
  return buf;
}

class UnlockSim : public FrameSystem, public SimPart {
 public:
  explicit UnlockSim(SimRegistry& registry) {
    auto moment = [&](const char* name, Shot shot) {
      registry.AddShotMoment({name, [this, shot] { shot_ = shot; }, [this] { return shotReady_; }});
    };
    moment("unlock", Shot::Popup);
    moment("unlock-door-closed", Shot::DoorClosed);
    moment("unlock-door", Shot::Door);
    moment("unlock-prizes", Shot::Prizes);
    moment("unlock-reveal", Shot::Reveal);
    moment("unlock-car", Shot::Car);
    moment("customise", Shot::Paint);
    moment("customise-decals", Shot::Decals);
    moment("customise-wheels", Shot::Wheels);
    moment("customise-windows", Shot::Windows);
    registry.AddUsage("[--unlocks N] [--draw-test N]");
    // The garage bot waits before its drive while this bot has the screens.
    GarageBotHold() = [this] { return TakeTurn(); };
  }
  ~UnlockSim() override {
    GarageBotHold() = nullptr;
    End();
  }

  void Prescan(int argc, char** argv) override {
    for (int i = 1; i < argc; ++i) {
      if (std::strcmp(argv[i], "--bot") == 0) bot_ = true;
      // The garage is visited from the start or from the menu's play button.
      if (std::strcmp(argv[i], "--start") == 0 && i + 1 < argc &&
          (std::strcmp(argv[i + 1], "garage") == 0 || std::strcmp(argv[i + 1], "menu") == 0))
        garage_ = true;
    }
  }

  bool ParseArg(int argc, char** argv, int& i) override {
    const std::string a = argv[i];
    if (a != "--unlocks" && a != "--draw-test") return false;
    if (i + 1 >= argc) {
      std::fprintf(stderr, "%s needs a value\n", a.c_str());
      std::exit(2);
    }
    const int n = std::atoi(argv[++i]);
    if (n < 0) {
      std::fprintf(stderr, "%s needs a whole number from 0\n", a.c_str());
      std::exit(2);
    }
    (a == "--unlocks" ? maxUnlocks_ : drawTest_) = n;
    return true;
  }

  bool Begin(World& world) override {
    if (drawTest_ > 0 && !garage_) {
      std::fprintf(stderr, "--draw-test draws in the garage: add --start garage or --start menu\n");
      std::exit(2);
    }
    if (!garage_) return true;
    world_ = &world;
    world.AddSystem(this);
    world.CreateObject("UnlockSim")->AddComponent<Host>()->sim = this;
    // Without the garage bot, a shot of these screens runs this bot at once.
    if (!bot_ && shot_ != Shot::None) turn_ = true;
    active_ = bot_ || shot_ != Shot::None;
    return true;
  }

  void FrameBegin() override;
  std::string JsonFields() const override;
  std::string TextSummary() const override;
  bool Failed() const override { return failed_; }

 private:
  // In the order the bot reaches them: the customise screen's come after every unlock.
  enum class Shot { None, Popup, DoorClosed, Door, Prizes, Reveal, Car, Paint, Decals, Wheels, Windows };
  enum class Phase {
    Idle, OpenPopup, Choose, Refused, WaitDoor, Reveal, WaitBack, Collect, WaitClosed, OpenCustomise, Area, Target, Assign,
    Sort, Colour, AssignColour, AreaDone, CloseCustomise, Done
  };

  class Host : public Component {
   public:
    UnlockSim* sim = nullptr;
    void OnDestroy() override {
      if (sim) sim->End();
    }
  };

  void End() {
    if (!world_) return;
    world_->RemoveSystem(this);
    world_ = nullptr;
    Forget();
  }
  void Forget() {
    main_ = nullptr;
    unlock_ = nullptr;
  }
  bool TakeTurn() {
    if (!active_ || finished_) return false;
    turn_ = true;
    return true;
  }
  void Step();
  std::string PrizesJson() const {
    char buf[200];
    std::snprintf(buf, sizeof buf,
                  "{\"car\":%d,\"paintJob\":%d,\"decal\":%d,\"wheel\":%d,\"colour\":%d,\"cash\":%d,\"gold\":%d}",
                  stats_.cars, stats_.paintJobs, stats_.decals, stats_.wheels, stats_.colours, stats_.cash, stats_.gold);
    return buf;
  }
  void RunDrawTest();
  void CountRarity(const CustomPart* part) {
    if (!part || !part->Rarity()) return;
    const auto& rarities = FleetSkins::Rarities();
    for (size_t r = 0; r < rarities.size() && r < 4; ++r)
      if (rarities[r] == part->Rarity()) ++prizeRarities_[r];
  }
  void RecordRoadSkin();
  bool Tap(const char* canvas, const char* path);
  bool TapObject(SceneObject* o);
  void PressAnyway(SceneObject& o);
  Button* Find(const char* canvas, const char* path) const;
  void Next(Phase phase, int wait) {
    phase_ = phase;
    wait_ = wait;
  }
  void Ready(Shot shot) {
    if (shot_ == shot) shotReady_ = true;
  }

  World* world_ = nullptr;
  GarageMainUI* main_ = nullptr;
  UnlockManager* unlock_ = nullptr;
  bool garage_ = false, bot_ = false, active_ = false, turn_ = false, failed_ = false;
  Shot shot_ = Shot::None;
  bool shotReady_ = false;
  Phase phase_ = Phase::OpenPopup;
  int wait_ = 0;
  bool tapDown_ = false;
  Vector2 tapAt_{0};
  int maxUnlocks_ = 2;
  int drawTest_ = 0;
  bool drawTestDone_ = false;
  std::string drawTestJson_ = "[]";
  std::string drawTestText_;
  // The run's counts.
  int cashUnlocks_ = 0, goldUnlocks_ = 0, refused_ = 0, savedAtOnce_ = 0, reveals_ = 0, backBeforeAll_ = 0;
  int nextSlot_ = 0;
  bool payGoldNext_ = true;
  int areaIndex_ = 0;
  int customised_[7] = {};
  int pagesLooked_ = 0, pagesTurned_ = 0, sortTaps_ = 0, sortTries_ = 0, touchWait_ = 0;
  bool pagedBack_ = false;
  int moneyBefore_ = 0, goldBefore_ = 0, chargedForNothing_ = 0;
  int prizeRarities_[4] = {};  // revealed parts by rarity, most common first
  std::string garageSkin_, roadSkin_;
  bool drove_ = false;
  bool finished_ = false;
  UnlockManager::Stats stats_;
};

KORVANE_SIM_PART(UnlockSim, 120);

Button* UnlockSim::Find(const char* canvas, const char* path) const {
  Scene* garage = world_ ? world_->GetSceneByBuildIndex(SceneLoadManager::GARAGE_SCENE) : nullptr;
  if (!garage) return nullptr;
  for (SceneObject* o : garage->RootObjects())
    if (o->Name() == canvas) {
      SceneObject* t = *path ? o->Find(path) : o;
      return t ? t->GetComponent<Button>() : nullptr;
    }
  return nullptr;
}

bool UnlockSim::TapObject(SceneObject* o) {
  auto* button = o ? o->GetComponent<Button>() : nullptr;
  auto* rect = o ? o->GetComponent<RectTransform>() : nullptr;
  if (!button || !rect || !button->IsActiveAndEnabled() || !button->Interactable()) return false;
  if (Canvas* c = rect->GetCanvas(); !c || !c->ReceivesTouches()) return false;
  const UiRect r = rect->ScreenBounds();
  tapAt_ = Vector2(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
  tapDown_ = true;
  if (InputSystem* input = InputSystem::Current()) input->InjectBegan(9, tapAt_);
  return true;
}

// A finger on a button that does not take taps (greyed out): the press goes in all the same.
void UnlockSim::PressAnyway(SceneObject& o) {
  auto* rect = o.GetComponent<RectTransform>();
  InputSystem* input = InputSystem::Current();
  if (!rect || !input) return;
  const UiRect r = rect->ScreenBounds();
  tapAt_ = Vector2(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
  tapDown_ = true;
  input->InjectBegan(9, tapAt_);
}

// Presses and lifts a finger on a button, as a person would: the event system does the hit test.
bool UnlockSim::Tap(const char* canvas, const char* path) {
  Button* b = Find(canvas, path);
  return b && TapObject(&b->Object());
}

void UnlockSim::FrameBegin() {
  if (!world_) return;
  if (!world_->IsSceneLoaded(SceneLoadManager::GARAGE_SCENE)) {
    // The garage went (the drive): its screens with it. The road car shows what the garage chose.
    Forget();
    if (drove_ && roadSkin_.empty()) RecordRoadSkin();
    return;
  }
  if (!main_) main_ = world_->FindObjectOfType<GarageMainUI>();
  if (!unlock_) unlock_ = world_->FindObjectOfType<UnlockManager>();
  if (!main_ || !unlock_) return;
  stats_ = unlock_->UnlockStats();
  if (drawTest_ > 0 && !drawTestDone_) RunDrawTest();
  if (tapDown_) {
    if (InputSystem* input = InputSystem::Current()) input->InjectEnded(9, tapAt_);
    tapDown_ = false;
    return;
  }
  if (!active_ || !turn_) return;
  if (wait_ > 0) {
    --wait_;
    return;
  }
  Step();
}

void UnlockSim::Step() {
  using P = Phase;
  UnlockedUI* prizes = main_->unlockedUI;
  UnlockPopupUI* popup = main_->unlockPopupUI;
  CustomiseUI* customise = main_->customiseUI;
  Management::GlobalGameInfo* global = Management::GameManager::GlobalInfo();
  Data::GameData* data = global ? global->GameData() : nullptr;
  switch (phase_) {
    case P::Idle:
    case P::OpenPopup:
      if (cashUnlocks_ + goldUnlocks_ >= maxUnlocks_ || shot_ >= Shot::Paint) {
        Next(P::OpenCustomise, 0);
        return;
      }
      if (Tap("GarageMainUI", "Unlock")) {
        Next(P::Choose, 20);
      } else if (++touchWait_ < 600) {
        wait_ = 5;  // the screen takes touches once the fade-in is over
      } else {
        Next(P::OpenCustomise, 0);
      }
      return;
    case P::Choose: {
      if (!popup || !popup->IsShown()) {
        Next(P::OpenCustomise, 0);
        return;
      }
      Ready(Shot::Popup);
      if (shotReady_) return;
      // Gold first (the richer offer), then cash, alternating while both can pay.
      const char* first = payGoldNext_ ? "Panel/PayGold" : "Panel/PayCash";
      const char* second = payGoldNext_ ? "Panel/PayCash" : "Panel/PayGold";
      bool paid = Tap("UnlockPopupUI", first);
      bool gold = payGoldNext_;
      if (!paid) {
        paid = Tap("UnlockPopupUI", second);
        gold = !payGoldNext_;
      }
      if (!paid) {
        // Nothing can be bought: the buttons are off; a finger on the cash one anyway must not pay.
        ++refused_;
        moneyBefore_ = data ? data->Money() : 0;
        goldBefore_ = data ? data->Gold() : 0;
        if (Button* cash = Find("UnlockPopupUI", "Panel/PayCash")) PressAnyway(cash->Object());
        Next(P::Refused, 10);
        return;
      }
      payGoldNext_ = !gold;
      (gold ? goldUnlocks_ : cashUnlocks_) += 1;
      nextSlot_ = 0;
      Next(P::WaitDoor, 2);
      return;
    }
    case P::Refused:
      if (data && (data->Money() != moneyBefore_ || data->Gold() != goldBefore_)) ++chargedForNothing_;
      Tap("UnlockPopupUI", "Panel/Close");
      Next(P::OpenCustomise, 20);
      return;
    case P::WaitDoor: {
      // Saved at once: the file already holds the price paid and what was won.
      if (nextSlot_ == 0 && global && data && unlock_->PlayingGarageTimeline()) {
        auto reread = Data::LoadGameDataFile(global->GameDataPath());
        if (reread.data && reread.data->Money() == data->Money() && reread.data->Gold() == data->Gold())
          ++savedAtOnce_;
        nextSlot_ = -1;
      }
      if (shot_ == Shot::DoorClosed) {
        // Down over the turntable: between its bounce and the roll up.
        auto* director = unlock_->Object().GetComponent<TimelinePlayer>();
        if (director && director->CurrentTime() > 0.9 && director->CurrentTime() < 1.2) {
          Ready(Shot::DoorClosed);
          return;
        }
      }
      if (shot_ == Shot::Door) {
        // Half way up: the door rolls between 1.3 s and 2.45 s of the opening timeline.
        auto* director = unlock_->Object().GetComponent<TimelinePlayer>();
        if (director && director->CurrentTime() > 1.78) {
          Ready(Shot::Door);
          return;
        }
      }
      if (!prizes || !prizes->IsShown()) return;
      nextSlot_ = 0;
      if (unlock_->UnlockedVehicle()) {
        Ready(Shot::Car);
        if (shotReady_) return;
        Next(P::Collect, 40);
      } else {
        Next(P::Reveal, 50);  // the cards drop in first
      }
      return;
    }
    case P::Reveal: {
      if (nextSlot_ >= 3) {
        Next(P::WaitBack, 10);
        return;
      }
      UnlockSlot* slot = prizes->Slots()[static_cast<size_t>(nextSlot_)];
      if (nextSlot_ == 0 && slot && slot->Button() && slot->Button()->Interactable()) {
        // The cards have landed, still closed; what they hold is known already.
        Ready(Shot::Prizes);
        if (shotReady_) return;
      }
      if (slot && slot->Button() && slot->Button()->Interactable()) CountRarity(slot->UnlockedPart());
      if (prizes->backButton && prizes->backButton->ActiveSelf()) ++backBeforeAll_;
      if (slot && TapObject(&slot->Object())) {
        ++nextSlot_;
        ++reveals_;
        wait_ = 45;  // the card turns over
      }
      return;
    }
    case P::WaitBack:
      if (!prizes->backButton || !prizes->backButton->ActiveSelf()) return;
      Ready(Shot::Reveal);
      if (shotReady_) return;
      Next(P::Collect, 30);
      return;
    case P::Collect:
      if (Tap("UnlockedUI", "Back")) Next(P::WaitClosed, 10);
      return;
    case P::WaitClosed:
      if (unlock_->PlayingGarageTimeline()) return;
      Next(P::OpenPopup, 20);
      return;
    case P::OpenCustomise:
      if (!customise) {
        Next(P::Done, 0);
        return;
      }
      if (main_->Customising()) {
        areaIndex_ = 0;
        Next(P::Area, 30);  // the zoom
        return;
      }
      if (!Tap("GarageMainUI", "Customise")) Next(P::Done, 0);
      else wait_ = 10;
      return;
    case P::Area: {
      if (areaIndex_ >= 7) {
        Next(P::CloseCustomise, 0);
        return;
      }
      // The screen opens on the paint job area, already chosen.
      if (areaIndex_ > 0) Tap("CustomiseUI", (std::string("Panel/Body/") + AREA_BUTTONS[areaIndex_]).c_str());
      Next(areaIndex_ < 5 ? P::Target : P::Colour, 12);
      return;
    }
    case P::Target:
      Tap("CustomiseUI", "Panel/Body/TargetSkin");
      Next(P::Assign, 12);
      return;
    case P::Assign:
    case P::AssignColour: {
      const bool colour = phase_ == P::AssignColour;
      // The colour grid is paged both ways once: back from the first page to the last, then on.
      if (colour && areaIndex_ == 0 && !pagedBack_) {
        pagedBack_ = true;
        if (Tap("CustomiseUI", "Panel/Body/PreviousPage")) {
          ++pagesTurned_;
          wait_ = 8;
          return;
        }
      }
      // Something not worn yet: the first tappable item of this page, else of the next ones.
      bool tapped = false;
      for (Swatch* s : customise->assignSwatches)
        if (s->ShowsItem() && !s->Toggled() && TapObject(&s->Object())) {
          tapped = true;
          break;
        }
      if (!tapped && pagesLooked_ + 1 < customise->PageCount() && Tap("CustomiseUI", "Panel/Body/NextPage")) {
        ++pagesLooked_;
        ++pagesTurned_;
        wait_ = 8;
        return;
      }
      pagesLooked_ = 0;
      if (tapped) ++customised_[areaIndex_];
      if (!colour) {
        // The paint job's list is sorted the other way and back.
        Next(areaIndex_ == 0 ? P::Sort : P::Colour, 15);
        return;
      }
      Next(P::AreaDone, 15);  // the finger lifts and the car is redrawn
      return;
    }
    case P::AreaDone:
      if (areaIndex_ == 0) Ready(Shot::Paint);
      if (areaIndex_ == 2) Ready(Shot::Decals);
      if (areaIndex_ == 4) Ready(Shot::Wheels);
      if (areaIndex_ == 6) Ready(Shot::Windows);
      if (shotReady_) return;
      ++areaIndex_;
      Next(P::Area, 0);
      return;
    case P::Sort:
      if (Tap("CustomiseUI", "Panel/Body/Sort")) ++sortTaps_;
      Next(++sortTries_ >= 2 ? P::Colour : P::Sort, 20);
      return;
    case P::Colour:
      Tap("CustomiseUI", "Panel/Body/TargetColor1");
      Next(P::AssignColour, 12);
      return;
    case P::CloseCustomise: {
      GarageVehicle* v = main_->vehicleSelection ? main_->vehicleSelection->Selected() : nullptr;
      if (v && v->Status()) garageSkin_ = SkinJson(v->Status()->VisualSkin());
      if (Tap("CustomiseUI", "Back")) Next(P::Done, 20);
      else Next(P::Done, 0);
      return;
    }
    case P::Done:
      // The garage bot drives now; the road car's skin is read once the game scene runs.
      turn_ = false;
      finished_ = true;
      drove_ = true;
      return;
  }
}

void UnlockSim::RecordRoadSkin() {
  if (!world_ || !world_->IsSceneLoaded(SceneLoadManager::GAME_SCENE)) return;
  auto* player = world_->FindObjectOfType<PlayerVehicle>();
  if (!player || !player->Status() || !player->IsActiveAndEnabled()) return;
  roadSkin_ = SkinJson(player->Status()->VisualSkin());
}

// N part draws for each option, each from a fresh catalogue (every car with only its default
// parts), with the real draw; the garage's own statuses are put back afterwards.
void UnlockSim::RunDrawTest() {
  drawTestDone_ = true;
  std::vector<GarageVehicle*>& cars = unlock_->allVehicles;
  std::vector<Data::VehicleStatus*> kept;
  for (GarageVehicle* v : cars) kept.push_back(v->Status());
  const auto& rarities = FleetSkins::Rarities();
  const auto& names = FleetSkins::RarityNames();
  drawTestJson_ = "[";
  const UnlockOption* options[] = {unlock_->CashOption(), unlock_->GoldOption()};
  const char* optionNames[] = {"cash", "gold"};
  for (int o = 0; o < 2; ++o) {
    const UnlockOption* option = options[o];
    if (!option) continue;
    std::map<const Rarity*, int> won;
    int draws = 0;
    for (int n = 0; n < drawTest_; ++n) {
      std::vector<std::unique_ptr<Data::VehicleStatus>> fresh;
      for (GarageVehicle* v : cars) {
        auto s = std::make_unique<Data::VehicleStatus>(*v->Info(), *v->Damage()->Info());
        const SkinDataBase& db = *v->SkinDataBase();
        s->UnlockCustomPart(db.DefaultPaintJob(), true);
        s->UnlockCustomPart(db.DefaultDecal(), true);
        s->UnlockCustomPart(db.DefaultWheel(), true);
        v->SetStatus(s.get());
        fresh.push_back(std::move(s));
      }
      const CustomPart* part = nullptr;
      std::string car;
      if (unlock_->TryUnlockSkin(*option, part, car) && part) {
        ++won[part->Rarity()];
        ++draws;
      }
      for (size_t i = 0; i < cars.size(); ++i) cars[i]->SetStatus(kept[i]);
    }
    // What a fresh catalogue can give: the option's rarities of which some car has a part left.
    float sum = 0;
    std::vector<bool> left(rarities.size(), false);
    for (size_t r = 0; r < rarities.size(); ++r) {
      if (!option->ContainsRarity(rarities[r])) continue;
      for (GarageVehicle* v : cars) {
        const SkinDataBase& db = *v->SkinDataBase();
        auto has = [&](const auto& list, const CustomPart* def) {
          for (const CustomPart* p : list)
            if (p->Rarity() == rarities[r] && p != def) return true;
          return false;
        };
        if (has(db.paintJobs, db.DefaultPaintJob()) || has(db.decals, db.DefaultDecal()) ||
            has(db.wheels, db.DefaultWheel()))
          left[r] = true;
      }
      if (left[r]) sum += rarities[r]->Weight();
    }
    if (o > 0) drawTestJson_ += ",";
    char head[96];
    std::snprintf(head, sizeof head, "{\"option\":\"%s\",\"draws\":%d,\"rarities\":[", optionNames[o], draws);
    drawTestJson_ += head;
    drawTestText_ += std::string("draw test (") + optionNames[o] + ", " + std::to_string(draws) + " draws):";
    bool firstRarity = true;
    for (size_t r = 0; r < rarities.size(); ++r) {
      if (!option->ContainsRarity(rarities[r])) continue;
      const float share = draws > 0 ? static_cast<float>(won[rarities[r]]) / static_cast<float>(draws) : 0.f;
      const float expected = left[r] && sum > 0 ? rarities[r]->Weight() / sum : 0.f;
      char item[160];
      std::snprintf(item, sizeof item, "%s{\"name\":\"%s\",\"share\":%.4f,\"expected\":%.4f}", firstRarity ? "" : ",",
                    names[r].c_str(), share, expected);
      drawTestJson_ += item;
      char line[96];
      std::snprintf(line, sizeof line, " %s %.3f (expected %.3f)", names[r].c_str(), share, expected);
      drawTestText_ += line;
      firstRarity = false;
    }
    drawTestJson_ += "]}";
    drawTestText_ += "\n";
  }
  drawTestJson_ += "]";
}

std::string UnlockSim::JsonFields() const {
  if (!garage_) return "";
  std::string out;
  char buf[512];
  std::snprintf(buf, sizeof buf,
                ",\"unlocks\":{\"cash\":%d,\"gold\":%d},\"unlocksRefused\":%d,\"unlocksSavedAtOnce\":%d,"
                "\"slotsRevealed\":%d,\"backShownEarly\":%d,\"chargedForNothing\":%d",
                cashUnlocks_, goldUnlocks_, refused_, savedAtOnce_, reveals_, backBeforeAll_, chargedForNothing_);
  out += buf;
  out += ",\"prizes\":" + PrizesJson();
  out += ",\"prizeRarities\":{";
  for (size_t r = 0; r < FleetSkins::RarityNames().size() && r < 4; ++r) {
    std::snprintf(buf, sizeof buf, "%s\"%s\":%d", r ? "," : "", FleetSkins::RarityNames()[r].c_str(), prizeRarities_[r]);
    out += buf;
  }
  out += "}";
  out += ",\"customisations\":{";
  for (int a = 0; a < 7; ++a) {
    std::snprintf(buf, sizeof buf, "%s\"%s\":%d", a ? "," : "", AREA_NAMES[a], customised_[a]);
    out += buf;
  }
  out += "}";
  std::snprintf(buf, sizeof buf, ",\"customisePagesTurned\":%d,\"customiseSorts\":%d", pagesTurned_, sortTaps_);
  out += buf;
  out += ",\"garageCarSkin\":" + (garageSkin_.empty() ? std::string("null") : garageSkin_);
  out += ",\"roadCarSkin\":" + (roadSkin_.empty() ? std::string("null") : roadSkin_);
  out += std::string(",\"roadSkinMatchesGarage\":") +
         (!garageSkin_.empty() && garageSkin_ == roadSkin_ ? "true" : "false");
  if (drawTest_ > 0) out += ",\"drawTest\":" + drawTestJson_;
  return out;
}

std::string UnlockSim::TextSummary() const {
  if (!garage_) return "";
  char buf[256];
  std::snprintf(buf, sizeof buf,
                "unlocks: cash %d, gold %d, refused %d (charged %d), saved at once %d, slots revealed %d (back shown "
                "early %d)\n",
                cashUnlocks_, goldUnlocks_, refused_, chargedForNothing_, savedAtOnce_, reveals_, backBeforeAll_);
  std::string out = buf;
  out += "prizes: " + PrizesJson() + "\n";
  int total = 0;
  for (int n : customised_) total += n;
  std::snprintf(buf, sizeof buf, "customised: %d items (", total);
  out += buf;
  for (int a = 0; a < 7; ++a) out += std::string(a ? ", " : "") + AREA_NAMES[a] + " " + std::to_string(customised_[a]);
  std::snprintf(buf, sizeof buf, "), pages turned %d, sorts %d\n", pagesTurned_, sortTaps_);
  out += buf;
  if (!roadSkin_.empty()) out += "road car skin matches the garage's: " + std::string(garageSkin_ == roadSkin_ ? "yes" : "no") + "\n";
  return out + drawTestText_;
}

}  // namespace

std::function<bool()>& GarageBotHold() {
  static std::function<bool()> hold;
  return hold;
}

}  // namespace Korvane::Sim

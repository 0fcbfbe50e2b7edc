/*
 * Sets up the saved game as a crashed run would leave it, then works through the garage's screens
 * with injected touches. Begin does the set-up through Prepare, before the garage UI exists, and
 * adds the part to the world. Each FrameBegin then finds the garage UI, lifts a finger that is
 * still down or counts a wait down, and only when neither is pending lets Step act. Step is a
 * state machine whose progress lives in Bot, and a requested screenshot stops it at the wanted
 * screen. The part must leave the world before the world is destroyed, which the Host component
 * sees to.
 */
#include "apps/korvane-sim/GarageSim.h"

#include "apps/korvane-sim/GarageTurn.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "content/garage/Fleet.h"
#include "content/vehicles/PlayableVehicles.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/VehicleInfo.h"
#include "game/core/WheelIndex.h"
#include "game/garage/GarageMainUI.h"
#include "game/garage/GarageVehicle.h"
#include "game/garage/RepairCanvas.h"
#include "game/garage/TaskPopupUI.h"
#include "game/garage/VehicleSelection.h"
#include "game/savedata/VehicleStatus.h"
#include "game/services/GameManager.h"
#include "game/services/GlobalGameInfo.h"
#include "game/services/SceneLoadManager.h"

namespace Korvane::Sim {

// The progress kept between frames. It is made only for --bot or a garage screenshot; without it
// FrameBegin returns before it reaches Step.
struct GarageSim::Bot {
  enum class Phase { Wait, Tasks, Collect, CloseTasks, Page, Repair, Pay, Spin, Drive, Done };
  Phase phase = Phase::Wait;
  int wait = 45;  // frames: the first "Switch" and the fade settle
  int pages = 0;
  // -1 before the finger goes down, 1 to 6 for the moves, 7 for the lift and 8 once the turn can
  // be measured.
  int spinStep = -1;
  float spinStart = 0;
  // Finger 7 is down at tapAt and has to be lifted in the next FrameBegin.
  bool tapDown = false;
  Vector2 tapAt{0};
};

// Stops the bot while the world still exists: the world goes before the sim's own parts.
class GarageSim::Host : public Component {
 public:
  // Set just after the component is added, so it is null for a moment; OnDestroy checks for that.
  GarageSim* sim = nullptr;
  void OnDestroy() override {
    if (sim) sim->End();
  }
};

KORVANE_SIM_PART(GarageSim, 110);

GarageSim::GarageSim(SimRegistry& registry) {
  // The inner lambdas take shot by value because they outlive this call; they also hold this, so
  // the part must live as long as the registry uses them.
  auto moment = [&](const char* name, Shot shot) {
    registry.AddShotMoment({name, [this, shot] { shot_ = shot; }, [this] { return shotReady_; }});
  };
  moment("garage", Shot::Garage);
  moment("repair", Shot::Repair);
  moment("tasks", Shot::Tasks);
  registry.AddUsage("[--carry CASH,GOLD] [--no-dents] [--garage-car N] [--own-all] [--repair-by cash|gold|video]");
}

GarageSim::~GarageSim() { End(); }

// Reached from Host when the world goes and again from the destructor; the cleared world_ turns
// the second call into nothing.
void GarageSim::End() {
  if (!world_) return;
  world_->RemoveSystem(this);
  world_ = nullptr;
  main_ = nullptr;
}

// Only takes notes and consumes nothing, since other parts parse these options. It starts at 1 to
// pass over the program name.
void GarageSim::Prescan(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--bot") == 0) bot_ = true;
    if (std::strcmp(argv[i], "--save") == 0) fromSave_ = true;
    if (std::strcmp(argv[i], "--start") == 0 && i + 1 < argc && std::strcmp(argv[i + 1], "garage") == 0)
      startGarage_ = true;
  }
}

bool GarageSim::ParseArg(int argc, char** argv, int& i) {
  const std::string a = argv[i];
  // Moves i on to the value, so call it once per option. It ends the process when no value
  // follows.
  auto value = [&]() -> std::string {
    if (i + 1 >= argc) {
      std::fprintf(stderr, "%s needs a value\n", a.c_str());
      std::exit(2);
    }
    return argv[++i];
  };
  if (a == "--garage-car") {
    // Counted from 0. Text that is not a number gives 0, the first car; a number outside the fleet
    // is ignored in Prepare.
    selectLocked_ = std::atoi(value().c_str());
    return true;
  }
  if (a == "--carry") {
    const std::string v = value();
    // Both numbers are required: "250,2" converts two fields, while "250" converts one and is
    // refused.
    if (std::sscanf(v.c_str(), "%d,%d", &carryCash_, &carryGold_) != 2) {
      std::fprintf(stderr, "--carry needs CASH,GOLD\n");
      std::exit(2);
    }
    return true;
  }
  if (a == "--repair-by") {
    repairBy_ = value();
    if (repairBy_ != "cash" && repairBy_ != "gold" && repairBy_ != "video") {
      std::fprintf(stderr, "--repair-by: cash, gold or video, not \"%s\"\n", repairBy_.c_str());
      std::exit(2);
    }
    return true;
  }
  if (a == "--own-all") {
    ownAll_ = true;
    return true;
  }
  if (a == "--no-dents") {
    dents_ = false;
    return true;
  }
  return false;
}

bool GarageSim::Begin(World& world) {
  if (!startGarage_) return true;
  Prepare(world);
  return true;
}

void GarageSim::Prepare(World& world) {
  world_ = &world;
  auto* global = Management::GameManager::GlobalInfo();
  Data::GameData* data = global ? global->GameData() : nullptr;
  // Without game data there is nothing to prepare: no bot is made and the part never joins the
  // world's systems.
  if (!data) return;
  // What a crash's results leave for the garage: the run's money, and the car it dented.
  global->lastLevelCollectedCash = carryCash_;
  global->lastLevelCollectedGold = carryGold_;
  Content::SelectPlayableVehicle();
  const auto& cars = Fleet::Cars();
  if (ownAll_)
    for (const Fleet::FleetCar& car : cars)
      if (Data::VehicleStatus* status = data->GetVehicleStatus(car.info->Id())) status->unlocked = true;
  // Written after SelectPlayableVehicle, so that nothing later in this method replaces the asked
  // car.
  if (selectLocked_ >= 0 && selectLocked_ < static_cast<int>(cars.size()))
    data->SetCurrentVehicleId(*cars[static_cast<size_t>(selectLocked_)].info);
  // The dents go on the fleet's first car, whichever car --garage-car opens on. A loaded save
  // keeps the damage it came with.
  if (dents_ && !fromSave_)
    if (Data::VehicleStatus* status = data->GetVehicleStatus(cars.front().info->Id())) {
      Data::VisualDamage& d = status->VisualDamage();
      // Body index 2 is written below, so at least three bodies are needed. The wheel is marked
      // whatever the count.
      if (d.BodyCount() > 2) {
        d.SetDamage(0, 50.f);
        d.SetDamage(2, 25.f);
      }
      d.SetWheelDamaged(WheelIndex::FrontLeft, true);
    }
  // A screenshot needs the state machine too, even when the bot is not playing.
  if (bot_ || shot_ != Shot::None) state_ = std::make_unique<Bot>();
  world.AddSystem(this);
  world.CreateObject("GarageSim")->AddComponent<Host>()->sim = this;
}

namespace {
// Looks among the garage scene's root objects only, and the first root of that name decides. An
// empty path means the root itself; null comes back when the scene or the root is not there.
SceneObject* FindIn(World& world, const char* root, const char* path) {
  Scene* garage = world.GetSceneByBuildIndex(Management::SceneLoadManager::GARAGE_SCENE);
  if (!garage) return nullptr;
  for (SceneObject* o : garage->RootObjects())
    if (o->Name() == root) return *path ? o->Find(path) : o;
  return nullptr;
}
}  // namespace

// Presses and lifts a finger on a button of the screens, as a person would: the event system does
// the hit test. False when the button is not there, hidden or not interactive.
bool GarageSim::Tap(const char* canvas, const char* path) {
  SceneObject* o = FindIn(*world_, canvas, path);
  auto* button = o ? o->GetComponent<Button>() : nullptr;
  auto* rect = o ? o->GetComponent<RectTransform>() : nullptr;
  if (!button || !rect || !button->IsActiveAndEnabled() || !button->Interactable()) return false;
  if (Canvas* c = rect->GetCanvas(); !c || !c->ReceivesTouches()) return false;
  const UiRect r = rect->ScreenBounds();
  // The centre of the button on screen: x 100 and width 200 give 200.
  state_->tapAt = Vector2(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
  state_->tapDown = true;
  // The lift in FrameBegin must use the same finger id, 7. Finger 8 is kept for the spin.
  if (InputSystem* input = InputSystem::Current()) input->InjectBegan(7, state_->tapAt);
  return true;
}

// The order matters: the lift comes before the wait, and both before the next step. After a tap
// with a wait of 20 one frame lifts, 20 count down and Step runs on the 22nd frame.
void GarageSim::FrameBegin() {
  if (!world_) return;
  // The garage goes with a scene change; a later visit is a new garage.
  if (main_ && !world_->IsSceneLoaded(Management::SceneLoadManager::GARAGE_SCENE)) main_ = nullptr;
  if (!main_) main_ = world_->FindObjectOfType<GarageMainUI>();
  if (!main_ || !state_) return;
  // Taken once, at the first frame that shows banked money; -1 means not yet. The default carry of
  // 250 cash and 2 gold sums to 252 and triggers it, while a carry of 0,0 leaves -1 in the
  // summary.
  if (moneyAfterBanking_ < 0 && main_->BankedCash() + main_->BankedGold() > 0) {
    if (auto* global = Management::GameManager::GlobalInfo(); global && global->GameData())
      moneyAfterBanking_ = global->GameData()->Money();
  }
  if (state_->tapDown) {
    if (InputSystem* input = InputSystem::Current()) input->InjectEnded(7, state_->tapAt);
    state_->tapDown = false;
    return;
  }
  if (state_->wait > 0) {
    --state_->wait;
    return;
  }
  Step();
}

// Does one action per call and then returns, so that the game has frames to react. A branch that
// returns without changing phase is tried again on a later frame.
void GarageSim::Step() {
  Bot& b = *state_;
  VehicleSelection* selection = main_->vehicleSelection;
  using P = Bot::Phase;
  auto next = [&](P phase, int wait) {
    b.phase = phase;
    b.wait = wait;
  };
  switch (b.phase) {
    case P::Wait:
      if (shot_ == Shot::Garage) {
        shotReady_ = true;
        return;
      }
      // The phase changes only when the tap lands, so it is tried every frame until the button can
      // be pressed.
      if (!bot_) {
        // A shot of a screen without the bot: open it directly.
        if (shot_ == Shot::Tasks && Tap("GarageMainUI", "Tasks"))
          next(P::Tasks, 20);
        else if (shot_ == Shot::Repair && Tap("GarageMainUI", "Customise"))
          next(P::Repair, 20);
        return;
      }
      // If the task button cannot be pressed, the whole task part is left out and paging starts.
      if (Tap("GarageMainUI", "Tasks"))
        next(P::Tasks, 20);
      else
        next(P::Page, 0);
      return;
    case P::Tasks:
      if (main_->taskPopupUI && main_->taskPopupUI->IsShown()) ++tasksOpened_;
      if (shot_ == Shot::Tasks) {
        shotReady_ = true;
        return;
      }
      next(P::Collect, 0);
      return;
    case P::Collect:
      // Collect pays only completed tasks; with none it does nothing.
      Tap("TaskPopupUI", "Panel/Collect");
      next(P::CloseTasks, 20);
      return;
    case P::CloseTasks:
      Tap("TaskPopupUI", "Panel/Close");
      next(P::Page, 20);
      return;
    case P::Page:
      // Only taps that land count as pages; a refused one is tried again after the wait. One tap
      // per car takes the bot through the fleet.
      if (selection && b.pages < selection->VehicleCount()) {
        if (Tap("GarageMainUI", "Next")) ++b.pages;
        b.wait = 40;  // the "Switch" runs before the next page is taken
        return;
      }
      vehiclesPaged_ = selection ? selection->PagedCount() : 0;
      next(P::Repair, 0);
      return;
    // Usually entered more than once: first the canvas is hidden and Customise is tapped, then, 15
    // frames of waiting later, it is shown and payment follows. An undamaged car goes straight on
    // to the spin.
    case P::Repair: {
      GarageVehicle* v = selection ? selection->Selected() : nullptr;
      const bool damaged = v && v->Status() && v->Status()->VisualDamage().IsDamaged();
      if (main_->repairCanvas && main_->repairCanvas->IsShown()) {
        if (shot_ == Shot::Repair) {
          shotReady_ = true;
          return;
        }
        next(P::Pay, 10);
        return;
      }
      if (damaged && Tap("GarageMainUI", "Customise")) {
        b.wait = 15;
        return;
      }
      next(P::Spin, 10);
      return;
    }
    case P::Pay: {
      GarageVehicle* v = selection ? selection->Selected() : nullptr;
      const bool before = v && v->Status() && v->Status()->VisualDamage().IsDamaged();
      const bool any = repairBy_.empty();
      // The || stops at the first tap that lands, so the order of preference is cash, gold, free
      // repair. With --repair-by gold only PayGold is tried.
      if (((any || repairBy_ == "cash") && Tap("RepairCanvas", "Panel/PayCash")) ||
          ((any || repairBy_ == "gold") && Tap("RepairCanvas", "Panel/PayGold")) ||
          ((any || repairBy_ == "video") && Tap("RepairCanvas", "Panel/FreeRepair"))) {
        b.wait = 15;
        if (before) {
          b.phase = P::Spin;
          ++repairs_;  // counted when the payment's tap lands; checked below
        }
        return;
      }
      // No allowed way to pay could be tapped, so the popup is closed and no repair is counted.
      Tap("RepairCanvas", "Panel/Close");
      next(P::Spin, 15);
      return;
    }
    // A drag spread over several calls, one touch event each, so that the turntable sees a moving
    // finger.
    case P::Spin: {
      GarageVehicle* v = selection ? selection->Selected() : nullptr;
      InputSystem* input = InputSystem::Current();
      if (!v || !input) {
        next(P::Drive, 0);
        return;
      }
      const Vector2 from(Screen::Width() * 0.3f, Screen::Height() * 0.52f);
      if (b.spinStep < 0) {
        // A repair that did not take is not counted.
        if (repairs_ > 0 && v->Status() && v->Status()->VisualDamage().IsDamaged()) --repairs_;
        // Read before the finger goes down, so that the whole drag is measured.
        b.spinStart = Math::EulerAngles(v->Object().Rotation()).y;
        input->InjectBegan(8, from);
        b.spinStep = 1;
        return;
      }
      if (b.spinStep <= 6) {
        // Six moves of 60 pixels each, from 60 to 360 right of the start; the lift then happens at
        // the same 360.
        input->InjectMoved(8, from + Vector2(60.f * static_cast<float>(b.spinStep), 0));
        ++b.spinStep;
        return;
      }
      if (b.spinStep == 7) {
        input->InjectEnded(8, from + Vector2(360.f, 0));
        ++b.spinStep;
        b.wait = 90;  // the flick runs down
        return;
      }
      // The angle may wrap, so the difference is brought into -180..180: from 350 to 10 is -340,
      // which becomes 20. More than half a turn therefore reads as the shorter way round: 200
      // becomes -160.
      float turned = Math::EulerAngles(v->Object().Rotation()).y - b.spinStart;
      while (turned < -180.f) turned += 360.f;
      while (turned > 180.f) turned -= 360.f;
      spunDegrees_ = turned;
      next(P::Drive, 0);
      return;
    }
    case P::Drive:
      // Phase and wait stay as they are, so the question is put again next frame. An unset
      // function means nobody holds the bot.
      if (const auto& hold = GarageBotHold(); hold && hold()) return;
      // Tried once: drives_ stays 0 if the button refuses the tap, and the bot is done either way.
      if (Tap("GarageMainUI", "Drive")) drives_ = 1;
      next(P::Done, 0);
      return;
    case P::Done:
      return;
  }
}

// Empty unless the garage was asked for; otherwise it starts with a comma, ready to follow other
// fields.
std::string GarageSim::JsonFields() const {
  if (!startGarage_) return "";
  char buf[256];
  std::snprintf(buf, sizeof buf,
                ",\"moneyAfterBanking\":%d,\"repairs\":%d,\"vehiclesPaged\":%d,\"taskPopupsOpened\":%d,"
                "\"turntableDegrees\":%.1f,\"drives\":%d",
                moneyAfterBanking_, repairs_, vehiclesPaged_, tasksOpened_, spunDegrees_, drives_);
  return buf;
}

std::string GarageSim::TextSummary() const {
  if (!startGarage_) return "";
  char buf[256];
  std::snprintf(buf, sizeof buf,
                "garage: money after banking %d, repairs %d, vehicles paged %d, task popups %d, turned %.1f deg, "
                "drives %d\n",
                moneyAfterBanking_, repairs_, vehiclesPaged_, tasksOpened_, spunDegrees_, drives_);
  return buf;
}

}  // namespace Korvane::Sim

// korvane-sim's interface: the advert service every show talks to (--adverts finish|skip|fail|none,
// or local for the on-screen stand-in), the bot's way through the results (it touches the doubling
// advert when offered, then play again, as a person would), screenshot moments
// (--shot-when hud|results|settings|pause|advert), a phone's safe area (--safe-area L,B,R,T in pixels,
// drawn as a notch and a home bar in screenshots), and the summary's rank, tasksCompleted and
// advertsShown.
#pragma once
#include <memory>
#include <string>

#include "apps/korvane-sim/SimRegistry.h"
#include "engine/scene/World.h"

namespace Korvane {
class AdvertService;
class Button;
class LevelEndPopupUI;
class LocalAdvertService;
class TestAdvertService;
namespace Management {
class LevelManager;
}
}  // namespace Korvane

namespace Korvane::Sim {

class InterfaceSim : public SimPart, public FrameSystem {
 public:
  static constexpr double READ_SECONDS = 1.5;  // the bot reads the results this long before touching

  explicit InterfaceSim(SimRegistry& registry);
  ~InterfaceSim() override;
  void Prescan(int argc, char** argv) override;
  bool ParseArg(int argc, char** argv, int& i) override;
  // Installs the advert service and the safe area.
  bool Begin(World& world) override;
  void End();
  void Render() override;
  std::string JsonFields() const override;
  std::string TextSummary() const override;

 private:
  enum class Shot { None, Hud, Results, Settings, Pause, Advert };
  enum class Answer { Finish, Skip, Fail, None, Local };
  class Host;
  void Touch(const Button& button);
  void PlayResults(LevelEndPopupUI& popup);
  void CountTasks();
  void CheckShot();

  World* world_ = nullptr;
  bool bot_ = false;
  bool toGarage_ = false;
  Answer answer_ = Answer::Finish;
  Shot shot_ = Shot::None;
  bool shotReady_ = false;
  float safe_[4] = {0, 0, 0, 0};
  bool safeGiven_ = false;
  std::unique_ptr<TestAdvertService> test_;
  std::unique_ptr<LocalAdvertService> local_;
  Management::LevelManager* manager_ = nullptr;

  // The bot's finger on the results.
  int64_t popupSince_ = -1;
  bool adTried_ = false;
  int touchStep_ = -1;
  float touchX_ = 0, touchY_ = 0;
  bool settingsOpened_ = false;
  bool paused_ = false;
  int64_t advertSince_ = -1;

  // What the run did.
  int bestScore_ = -1;
  std::string bestRank_;
  int tasksCompleted_ = 0;
  bool wasComplete_[3] = {false, false, false};
  const void* slotTask_[3] = {nullptr, nullptr, nullptr};
  int resultsShown_ = 0;
  int localShows_[2] = {0, 0};  // multiply, video, when the local service shows
};

}  // namespace Korvane::Sim

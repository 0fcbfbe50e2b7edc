#include "apps/korvane-drive/DriveGame.h"

#include "apps/korvane-drive/PageBridge.h"
#include "content/scenes/GameStart.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Adverts.h"
#include "engine/ui/AdvertOverlay.h"
#include "engine/platform/Files.h"
#include "engine/platform/TouchScript.h"
#include "engine/scene/World.h"
#include "game/services/GameManager.h"
#include "game/services/GlobalGameInfo.h"

namespace Korvane::Drive {

// Lives on the persistent scene: a pause (going to the background, minimising, closing) writes the
// run's touches.
class DriveGame::Keys : public Component {
 public:
  DriveGame* game = nullptr;
  void OnApplicationPause(bool paused) override {
    if (paused && game) game->SaveRecording();
  }
  void OnDestroy() override { game = nullptr; }
};

DriveGame::DriveGame() = default;

DriveGame::~DriveGame() {
  if (recorder_ && !recorder_->Text().empty()) SaveRecording();
  recorder_.reset();
  if (AdvertService::Current() == adverts_.get()) AdvertService::SetCurrent(nullptr);
  adverts_.reset();
  audio_.reset();
  physics_.reset();
}

bool DriveGame::Begin(World& world) {
  world_ = &world;
  physics_ = std::make_unique<PhysicsWorld>(world);
  // The sound card, or silence: mixing into memory that nobody hears (the loopback device, which the
  // sim reads) would cost the game a mixer's time and its voices' memory (8 MB) for nothing.
  AudioSystemOptions sound;
  sound.backend = AudioBackendKind::Device;
  audio_ = std::make_unique<AudioSystem>(world, sound);
  std::string error;
  if (!Content::StartGame(world, error)) {
    Log::Error("The game's content is broken: " + error);
    return false;
  }
  // The local advert stand-in: a full-screen countdown the player can skip once allowed. Its overlay
  // sits in the persistent scene, which is the active one until the game scene has loaded.
  adverts_ = std::make_unique<LocalAdvertService>(world);
  AdvertService::SetCurrent(adverts_.get());
  world.CreateObject("AdvertOverlay")->AddComponent<AdvertOverlay>();

  if (Management::GlobalGameInfo* global = Management::GameManager::GlobalInfo())
    if (!global->SaveFolderPath().empty())
      recordingPath_ = Platform::JoinPath(global->SaveFolderPath(), RECORD_FILE_NAME);
  recorder_ = std::make_unique<TouchRecorder>(world);
  SceneObject* host = world.CreateObject("DriveGame");
  host->AddComponent<Keys>()->game = this;
#ifdef __EMSCRIPTEN__
  host->AddComponent<PageBridge>();
#endif
  return true;
}

void DriveGame::SaveRecording() {
  if (!recorder_ || recordingPath_.empty()) return;
  std::string error;
  // The folder of the file, not a folder named after it.
  const std::string folder = recordingPath_.substr(0, recordingPath_.find_last_of('/'));
  if (!Platform::CreateDirectories(folder, &error) ||
      !recorder_->Save(recordingPath_, &error))
    Log::Warning("The run's touches could not be written to " + recordingPath_ + ": " + error);
  else
    Log::Info("The run's touches are in " + recordingPath_);
}

}  // namespace Korvane::Drive

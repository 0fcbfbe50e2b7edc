// korvane-drive's game: the content, the persistent scene and straight into the game scene with the
// first level and the selected car, with the physics and sound the scene needs. The touches and keys of the run
// are kept and written beside the save whenever the game is paused or closed, so a player can send
// a run that went wrong; korvane-sim --input replays the file.
#pragma once
#include <memory>
#include <string>

namespace Korvane {
class Application;
class AudioSystem;
class LocalAdvertService;
class PhysicsWorld;
class TouchRecorder;
class World;
}  // namespace Korvane

namespace Korvane::Drive {

class DriveGame {
 public:
  static constexpr const char* RECORD_FILE_NAME = "LastRun.touches.jsonl";

  DriveGame();
  ~DriveGame();
  // False, with the reason logged, when the content is broken.
  bool Begin(World& world);
  void SaveRecording();
  const std::string& RecordingPath() const { return recordingPath_; }

 private:
  class Keys;
  World* world_ = nullptr;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<AudioSystem> audio_;
  std::unique_ptr<TouchRecorder> recorder_;
  std::unique_ptr<LocalAdvertService> adverts_;
  std::string recordingPath_;
};

}  // namespace Korvane::Drive

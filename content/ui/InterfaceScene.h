// The level's interface in the game scene: the collect HUD (top left), the score HUD with the rank
// badge and its gauge (top centre), the settings gear (top right) and its popup, the start countdown
// and first-run hint, the floating score texts over the road, and the level end results. Every layer
// lies inside the phone's safe area; only the shades behind popups reach the screen edges.
// Layouts are on the 1080 x 1920 reference screen.
#pragma once

namespace Korvane {
class LevelMainUI;
class SettingsUI;
class SoundManager;
class World;
namespace Management {
class LevelManager;
}
}  // namespace Korvane

namespace Korvane::Content {

// Sort orders of the level's canvases (the pause screen is 100, a local advert far above).
inline constexpr int HUD_SORT = 10;
inline constexpr int SETTINGS_SORT = 20;
inline constexpr int RESULTS_SORT = 40;
inline constexpr int SETTINGS_POPUP_SORT = 60;
inline constexpr int FLOATING_TEXTS = 6;  // score increments in flight at once

struct GameSceneParts;
struct PersistentSceneParts;

// The game scene's part: the screens and the interface's touch handling (sets parts.levelUI) ...
void BuildInterfaceScene(GameSceneParts& parts);
// ... and, once the run loop exists, the screens and the run loop handed to each other.
void WireInterfaceScene(GameSceneParts& parts);
// The persistent scene's part: the pause screen, the task catalogue on the global game info (so the
// saved slots link when the game is loaded) and the advert manager.
void BuildInterfacePersistentScene(PersistentSceneParts& parts);

// The screens alone, and their wiring to a run loop: its `levelUI` and task fields, and the popup's
// and the countdown's run loop. BuildInterface does both (for scenes built by hand).
LevelMainUI* BuildLevelInterface(World& world, SoundManager* sound);
void WireInterface(LevelMainUI& ui, Management::LevelManager& manager);
LevelMainUI* BuildInterface(World& world, Management::LevelManager& manager, SoundManager* sound);

// The settings screen on its own: the gear at the top right and its popup (the garage shows it too).
SettingsUI* BuildSettingsScreen(World& world, SoundManager* sound);


}  // namespace Korvane::Content

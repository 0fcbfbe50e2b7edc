// The effects' part of the scenes: the effect pools with their templates, lightmaps and the pickup
// sounds' source on the level object; the game's sound manager on the saved game's object and the
// music in the persistent scene.
#pragma once

namespace Korvane {
class SoundManager;
}

namespace Korvane::Content {

struct GameSceneParts;
struct PersistentSceneParts;

// Sets parts.sfxSource.
void BuildFxScene(GameSceneParts& parts);
void BuildFxPersistentScene(PersistentSceneParts& parts);
// The game's one sound manager, an asset record that lives as long as the process.
SoundManager& GameSoundManager();

}  // namespace Korvane::Content

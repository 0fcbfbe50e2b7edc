/*
 * Wires effects into two scenes: the level object gets a particle manager filled from FxTemplates,
 * a lightmap manager and an audio source, while the persistent scene gets the shared sound manager
 * and the music object.
 */
#include "content/fx/FxScene.h"

#include "content/fx/FxTemplates.h"
#include "content/fx/Music.h"
#include "content/scenes/SceneParts.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/SceneObject.h"
#include "game/fx/ParticlesManager.h"
#include "game/fx/RuntimeLightmapManager.h"
#include "game/fx/SoundManager.h"
#include "game/services/GlobalGameInfo.h"

namespace Korvane::Content {

SoundManager& GameSoundManager() {
  static SoundManager manager;
  return manager;
}

void BuildFxScene(GameSceneParts& parts) {
  FxTemplates::Assign(*parts.level->AddComponent<ParticlesManager>());
  parts.level->AddComponent<RuntimeLightmapManager>();
  auto* sfx = parts.level->AddComponent<AudioSource>();
  sfx->SetOutputGroup(AudioGroup::SFX);
  parts.sfxSource = sfx;
}

void BuildFxPersistentScene(PersistentSceneParts& parts) {
  // With no globalInfo the hand-over is skipped and the music is still added.
  if (parts.globalInfo) parts.globalInfo->audioManager = &GameSoundManager();
  Music::AddMusicPlayer(parts.world);
}

}  // namespace Korvane::Content

// The run's effect templates, built in code: particle effects for crashes, explosions, sparks, tyre
// bursts, broken boxes and pickups, the scorch an explosion leaves on the asphalt, and the
// positional one-shot sound player. Each effect is one particle system (one draw call) that stops
// by itself, so its pooled copy goes back to the pool on its own.
#pragma once
#include "engine/scene/World.h"

namespace Korvane {
class ParticlesManager;
class SoundGroup;
}  // namespace Korvane

namespace Korvane::FxTemplates {

const Template& VehicleCrash();     // hot sparks among grey shards, thrown out and falling
const Template& ExplosionDebris();  // dark and burning bits flung high
const Template& ExplosionSmoke();   // a fireball that darkens into rising smoke
const Template& WheelSparks();      // a short spray of sparks from a rim on the asphalt
const Template& TyreBurst();        // rubber bits and a grey puff
const Template& BrokenBox();        // planks and hazard-orange splinters
const Template& CashPickup();       // green glints rising
const Template& GoldPickup();       // a gold burst
const Template& ExplosionDecal();   // a scorch on the asphalt
const Template& OneShotAudioPlayer();

// The tyre-burst sounds the manager plays at a burst.
const SoundGroup* TyreBurstSounds();

// Sets every template field of the manager.
void Assign(ParticlesManager& manager);

}  // namespace Korvane::FxTemplates

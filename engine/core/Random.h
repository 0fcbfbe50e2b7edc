// The one shared random generator. Every draw of the game goes through it, so a seed replays a run.
#pragma once
#include <cstdint>

#include "engine/core/Math.h"

namespace Korvane::Random {

void Seed(uint64_t seed);
// Uniform in [0, 1], both ends included. A chance c passes when Value() <= c.
float Value();
// Uniform integer in [min, max); max == min returns min; max < min gives (max, min].
int Range(int min, int max);
// Uniform float in [min, max], both ends included.
float Range(float min, float max);
Vector3 OnUnitSphere();
Vector3 InsideUnitSphere();
// A draw of the raw generator, for engine use that must not disturb nothing else (same stream).
uint32_t NextU32();

}  // namespace Korvane::Random

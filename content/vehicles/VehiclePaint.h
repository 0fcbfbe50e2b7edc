// How a painted vehicle mesh tells its surfaces apart for the vehicle paint shader: the whole part
// of a vertex's u coordinate is its surface kind, the fraction (with v) is where it lies on the paint
// and decal masks. Vertex colours are left to the damage marks (black: none, white: damaged).
#pragma once

namespace Korvane::VehiclePaint {

enum Kind : int {
  Paint = 0,   // the paint job's three colour channels, and the decals over them
  Glass = 1,   // "_GlassColor"
  Light1 = 2,  // "_EmissionColor1": head lights
  Light2 = 3,  // "_EmissionColor2": tail lights
  Trim = 4,    // dark plastic: bumpers, grille, sills
  Chrome = 5,  // light metal: door handles, exhaust tip
};

// Shader and keyword names of the vehicle paint and wheel shaders.
inline constexpr const char* PAINT_SHADER = "Vehicle/Paint";
inline constexpr const char* WHEEL_SHADER = "Vehicle/Wheel";

}  // namespace Korvane::VehiclePaint

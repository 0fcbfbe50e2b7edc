// The vehicle paint shader and the wheel shader. The paint shader reads the skin's values (paint
// job mask and channel colours with their reflectivity, up to three decals, the two light colours
// and glass) and the surface kind of each vertex (VehiclePaint.h); vertex colours mark damage. The
// wheel shader colours a rim or tyre by its vertex-colour channels from "_Color1".."_Color3".
#pragma once

namespace Korvane::VehicleShaders {

// Registers both shaders once; later calls do nothing.
void Register();

}  // namespace Korvane::VehicleShaders

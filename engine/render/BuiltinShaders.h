// The engine's own shaders and the GLSL prelude every shader body is compiled after.
#pragma once
#include <string>

#include "engine/render/Shader.h"

namespace Korvane {

// Called once, the first time the shader registry is used.
void RegisterBuiltinShaders();
// Full GLSL source of one stage of a variant: version line, defines, prelude, body.
std::string ComposeShaderSource(const Shader& shader, uint32_t variant, bool fragment, bool desktopGl);

}  // namespace Korvane

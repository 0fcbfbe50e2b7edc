#include "content/vehicles/TrafficShaders.h"

#include "engine/render/Shader.h"

namespace Korvane::TrafficShaders {
namespace {

// Alpha 0 marks a lamp: red lamps glow while "_Amount" swings positive, blue ones while it swings
// negative, each still faintly lit at its low point so the bar reads as a light bar.
const char* SIREN_FRAGMENT = R"(
uniform float _Amount;
void main() {
  vec3 c;
  if (v_Color.a > 0.5) {
    c = v_Color.rgb * k_Lighting(v_Normal);
  } else {
    float red = 0.2 + 0.8 * smoothstep(-0.3, 0.7, _Amount);
    float blue = 0.2 + 0.8 * smoothstep(-0.3, 0.7, -_Amount);
    c = v_Color.r * vec3(1.0, 0.09, 0.27) * red * 1.6 + v_Color.b * vec3(0.16, 0.38, 1.0) * blue * 1.6;
  }
  k_FragColor = vec4(k_ApplyFog(c), 1.0);
}
)";

// A round flare from the quad's UVs, fading into the fog with distance.
const char* GLOW_FRAGMENT = R"(
uniform vec4 _Color;
void main() {
  float d = length(v_UV * 2.0 - 1.0);
  float a = pow(clamp(1.0 - d, 0.0, 1.0), 2.2);
  k_FragColor = vec4(_Color.rgb * _Color.a * a * (1.0 - v_Fog), 1.0);
}
)";

// Soot over everything: the body dark and dull, the glass black, the lamps dead.
const char* BURNT_FRAGMENT = R"(
void main() {
  float kind = floor(v_UV.x + 0.001);
  vec3 n = normalize(v_Normal);
  vec3 base = kind > 0.5 && kind < 1.5 ? vec3(0.04, 0.04, 0.05) : vec3(0.17, 0.14, 0.12);
  float streak = 0.75 + 0.25 * fract(sin(dot(floor(v_WorldPos.xz * 2.0), vec2(12.9898, 78.233))) * 43758.5453);
  k_FragColor = vec4(k_ApplyFog(base * streak * k_Lighting(n)), 1.0);
}
)";

const char* TRAIN_FRAGMENT = R"(
void main() {
  vec3 c = v_Color.a > 0.5 ? v_Color.rgb * k_Lighting(v_Normal) : v_Color.rgb * 1.25;
  k_FragColor = vec4(k_ApplyFog(c), 1.0);
}
)";

}  // namespace

void Register() {
  static bool done = false;
  if (done) return;
  done = true;

  ShaderDesc siren;
  siren.name = SIREN;
  siren.kind = ShaderKind::World;
  siren.fragment = SIREN_FRAGMENT;
  siren.defaults = {{"_Amount", Vector4(0)}};
  Shader::Register(std::move(siren));

  ShaderDesc glow;
  glow.name = GLOW;
  glow.kind = ShaderKind::World;
  glow.fragment = GLOW_FRAGMENT;
  glow.blend = BlendMode::Additive;
  glow.queue = RenderQueue::Transparent;
  glow.zWrite = false;
  glow.cull = CullMode::Off;
  glow.defaults = {{"_Color", Vector4(1.f, 0.93f, 0.72f, 0.9f)}};
  Shader::Register(std::move(glow));

  ShaderDesc burnt;
  burnt.name = BURNT;
  burnt.kind = ShaderKind::World;
  burnt.fragment = BURNT_FRAGMENT;
  Shader::Register(std::move(burnt));

  ShaderDesc train;
  train.name = TRAIN;
  train.kind = ShaderKind::World;
  train.fragment = TRAIN_FRAGMENT;
  Shader::Register(std::move(train));
}

}  // namespace Korvane::TrafficShaders

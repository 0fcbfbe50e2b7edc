// The GLSL prelude and the engine's own shaders.
//
// What a shader body can use (GLSL ES 3.00; names starting with k_ belong to the engine):
//  both stages   uniforms k_View, k_Proj, k_ViewProj, k_InvViewProj, k_CameraPos, k_CameraRight,
//                k_CameraUp, k_ScreenSize (w, h, 1/w, 1/h), k_Time, k_LightDir (towards the sun),
//                k_LightColor, k_FillDir and k_FillColor (a second light; black when none), k_Ambient, k_FogColor, k_FogParams (start, end, on), k_BendDistance,
//                and the global "_TurnAmount"; one #define per keyword of the variant; helper
//                k_Lighting(normal) (ambient, sun and fill).
//  world/particle varyings v_WorldPos, v_Normal, v_Color, v_UV, v_Fog (written by the vertex stage).
//  world vertex  inputs k_Position, k_Normal, k_Color, k_UV and the instance matrix; helpers
//                k_ObjectToWorld(p), k_ObjectToWorldNormal(n), k_WorldToClip(w) (applies the bend
//                under WORLD_BEND_ON), k_FogFactor(w). An empty vertex body runs the standard one.
//  fragment      out k_FragColor; helper k_ApplyFog(colour).
//  Any other uniform (starting with "_") takes its value from the renderer's parameter block, else the
//  material, else the global values, else zero (samplers: white).
#include "engine/render/BuiltinShaders.h"

#include <string>

namespace Korvane {
namespace {

const char* kCommon = R"(
uniform mat4 k_View;
uniform mat4 k_Proj;
uniform mat4 k_ViewProj;
uniform mat4 k_InvViewProj;
uniform vec3 k_CameraPos;
uniform vec3 k_CameraRight;
uniform vec3 k_CameraUp;
uniform vec4 k_ScreenSize;
uniform float k_Time;
uniform vec3 k_LightDir;
uniform vec4 k_LightColor;
uniform vec4 k_Ambient;
uniform vec4 k_FogColor;
uniform vec3 k_FogParams;
uniform float k_BendDistance;
uniform vec3 k_FillDir;
uniform vec4 k_FillColor;
uniform float _TurnAmount;
vec3 k_Lighting(vec3 n) {
  vec3 nn = normalize(n);
  float ndl = max(dot(nn, k_LightDir), 0.0);
  float fill = max(dot(nn, k_FillDir), 0.0);
  return k_Ambient.rgb + k_LightColor.rgb * ndl + k_FillColor.rgb * fill;
}
)";

const char* kWorldVaryings = R"(
K_VARYING vec3 v_WorldPos;
K_VARYING vec3 v_Normal;
K_VARYING vec4 v_Color;
K_VARYING vec2 v_UV;
K_VARYING float v_Fog;
)";

const char* kWorldVertex = R"(
layout(location = 0) in vec3 k_Position;
layout(location = 1) in vec3 k_Normal;
layout(location = 2) in vec4 k_Color;
layout(location = 3) in vec2 k_UV;
layout(location = 4) in vec4 k_Model0;
layout(location = 5) in vec4 k_Model1;
layout(location = 6) in vec4 k_Model2;
layout(location = 7) in vec4 k_Model3;
mat4 k_ModelMatrix() { return mat4(k_Model0, k_Model1, k_Model2, k_Model3); }
vec3 k_ObjectToWorld(vec3 p) { return (k_ModelMatrix() * vec4(p, 1.0)).xyz; }
vec3 k_ObjectToWorldNormal(vec3 n) {
  mat4 m = k_ModelMatrix();
  vec3 s2 = vec3(dot(m[0].xyz, m[0].xyz), dot(m[1].xyz, m[1].xyz), dot(m[2].xyz, m[2].xyz));
  return normalize(mat3(m) * (n / max(s2, vec3(1e-8))));
}
)";

const char* kParticleVertex = R"(
layout(location = 0) in vec3 k_Position;
layout(location = 3) in vec2 k_UV;
layout(location = 4) in vec4 k_InstPosSize;
layout(location = 5) in vec4 k_InstColor;
layout(location = 6) in vec4 k_InstParams;
)";

const char* kWorldHelpers = R"(
vec4 k_WorldToClip(vec3 w) {
  vec4 v = k_View * vec4(w, 1.0);
#ifdef WORLD_BEND_ON
  float d = max(v.z, 0.0) / k_BendDistance;
  v.x += _TurnAmount * d * d;
#endif
  return k_Proj * v;
}
float k_FogFactor(vec3 w) {
  if (k_FogParams.z < 0.5) return 0.0;
  float d = length(w - k_CameraPos);
  return clamp((d - k_FogParams.x) / (k_FogParams.y - k_FogParams.x), 0.0, 1.0);
}
)";

const char* kWorldFragment = R"(
layout(location = 0) out vec4 k_FragColor;
vec3 k_ApplyFog(vec3 c) { return mix(c, k_FogColor.rgb, v_Fog); }
)";

const char* kScreenVertex = R"(
out vec2 v_UV;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  v_UV = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kOverlayVertex = R"(
layout(location = 0) in vec3 k_Position;
layout(location = 2) in vec4 k_Color;
layout(location = 3) in vec2 k_UV;
out vec2 v_UV;
out vec4 v_Color;
void main() {
  v_UV = k_UV;
  v_Color = k_Color;
  gl_Position = vec4(k_Position.xy * k_ScreenSize.zw * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kStandardWorldVertexBody = R"(
void main() {
  vec3 w = k_ObjectToWorld(k_Position);
  v_WorldPos = w;
  v_Normal = k_ObjectToWorldNormal(k_Normal);
  v_Color = k_Color;
  v_UV = k_UV;
  v_Fog = k_FogFactor(w);
  gl_Position = k_WorldToClip(w);
}
)";

const char* kStandardParticleVertexBody = R"(
void main() {
  float r = k_InstParams.x;
  vec2 c = k_Position.xy;
  vec2 rc = vec2(c.x * cos(r) - c.y * sin(r), c.x * sin(r) + c.y * cos(r));
  vec3 w = k_InstPosSize.xyz + (k_CameraRight * rc.x + k_CameraUp * rc.y) * k_InstPosSize.w;
  v_WorldPos = w;
  v_Normal = normalize(k_CameraPos - w);
  v_Color = k_InstColor;
  v_UV = k_UV;
  v_Fog = k_FogFactor(w);
  gl_Position = k_WorldToClip(w);
}
)";

void RegisterWorld(const char* name, const char* fragment, BlendMode blend, int queue, bool zWrite,
                   std::vector<std::pair<std::string, Vector4>> defaults, const char* vertex = "") {
  ShaderDesc d;
  d.name = name;
  d.kind = ShaderKind::World;
  d.fragment = fragment;
  d.vertex = vertex;
  d.blend = blend;
  d.queue = queue;
  d.zWrite = zWrite;
  d.defaults = std::move(defaults);
  Shader::Register(std::move(d));
}

}  // namespace

void RegisterBuiltinShaders() {
  const Vector4 white(1, 1, 1, 1), black(0, 0, 0, 0);
  // Standard and the unlit shaders colour each vertex (light, emission, fog) and let the rasteriser
  // blend: the world is built of flat faces, where that is exact, and a software renderer then shades
  // a pixel for the price of an interpolation.
  const char* litVertex = R"(
uniform vec4 _Color;
uniform vec4 _EmissionColor;
out vec4 v_Shade;
void main() {
  vec3 w = k_ObjectToWorld(k_Position);
  vec4 base = k_Color * _Color;
  vec3 c = base.rgb * k_Lighting(k_ObjectToWorldNormal(k_Normal)) + _EmissionColor.rgb;
  v_Shade = vec4(mix(c, k_FogColor.rgb, k_FogFactor(w)), base.a);
  gl_Position = k_WorldToClip(w);
}
)";
  const char* unlitVertex = R"(
uniform vec4 _Color;
out vec4 v_Shade;
void main() {
  vec3 w = k_ObjectToWorld(k_Position);
  vec4 base = k_Color * _Color;
  v_Shade = vec4(mix(base.rgb, k_FogColor.rgb, k_FogFactor(w)), base.a);
  gl_Position = k_WorldToClip(w);
}
)";
  const char* shadeFragment = R"(
in vec4 v_Shade;
void main() { k_FragColor = v_Shade; }
)";
  RegisterWorld("Standard", shadeFragment, BlendMode::Opaque, RenderQueue::Geometry, true,
                {{"_Color", white}, {"_EmissionColor", black}}, litVertex);
  RegisterWorld("Unlit/Color", shadeFragment, BlendMode::Opaque, RenderQueue::Geometry, true, {{"_Color", white}},
                unlitVertex);
  RegisterWorld("Unlit/Transparent", shadeFragment, BlendMode::Alpha, RenderQueue::Transparent, false,
                {{"_Color", white}}, unlitVertex);

  // A soft shadow quad: "_Shape" 0 fades a circle (an ellipse when the quad is stretched), 1 a rounded
  // rectangle; the quad's UVs carry the shape, so one plain quad serves every size.
  RegisterWorld("FX/BlobShadow", R"(
uniform vec4 _Color;
uniform float _Shape;
void main() {
  vec2 p = abs(v_UV * 2.0 - 1.0);
  float d = mix(length(p), max(p.x, p.y), clamp(_Shape, 0.0, 1.0));
  float a = 1.0 - smoothstep(0.35, 1.0, d);
  k_FragColor = vec4(k_ApplyFog(_Color.rgb), _Color.a * a);
}
)",
                BlendMode::Alpha, RenderQueue::Transparent, false,
                {{"_Color", Vector4(0.04f, 0.05f, 0.08f, 0.75f)}, {"_Shape", Vector4(0)}});

  RegisterWorld("Hidden/Error", R"(
void main() { k_FragColor = vec4(1.0, 0.0, 1.0, 1.0); }
)",
                BlendMode::Opaque, RenderQueue::Geometry, true, {});

  for (int additive = 0; additive < 2; ++additive) {
    ShaderDesc p;
    p.name = additive ? "Particles/Additive" : "Particles/Alpha";
    p.kind = ShaderKind::Particle;
    p.blend = additive ? BlendMode::Additive : BlendMode::Alpha;
    p.queue = RenderQueue::Transparent;
    p.zWrite = false;
    p.cull = CullMode::Off;
    p.defaults = {{"_Color", white}};
    // A soft round dot unless a texture gives the shape.
    p.fragment = R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;
void main() {
  float d = length(v_UV * 2.0 - 1.0);
  float shape = 1.0 - smoothstep(0.55, 1.0, d);
  vec4 c = v_Color * _Color * texture(_MainTex, v_UV);
  c.a *= shape;
#ifdef K_ADDITIVE
  c.rgb *= c.a * (1.0 - v_Fog);
#else
  c.rgb = k_ApplyFog(c.rgb);
#endif
  k_FragColor = c;
}
)";
    if (additive) p.fragment = "#define K_ADDITIVE 1\n" + p.fragment;
    Shader::Register(std::move(p));
  }

  ShaderDesc fade;
  fade.name = "Hidden/ScreenFade";
  fade.kind = ShaderKind::Fullscreen;
  fade.blend = BlendMode::Alpha;
  fade.zTest = false;
  fade.zWrite = false;
  fade.cull = CullMode::Off;
  fade.queue = RenderQueue::Overlay;
  fade.defaults = {{"_Color", Vector4(0, 0, 0, 1)}, {"_Amount", Vector4(0)}};
  // 0 leaves the image as it is, 1 shows only the colour.
  fade.fragment = R"(
in vec2 v_UV;
layout(location = 0) out vec4 k_FragColor;
uniform vec4 _Color;
uniform float _Amount;
void main() { k_FragColor = vec4(_Color.rgb, clamp(_Amount, 0.0, 1.0)); }
)";
  Shader::Register(std::move(fade));

  ShaderDesc sky;
  sky.name = "Hidden/Sky";
  sky.kind = ShaderKind::Sky;
  // Drawn after the opaque geometry at the far plane with the depth test on, so it shades only the
  // pixels nothing covers.
  sky.zTest = true;
  sky.zWrite = false;
  sky.cull = CullMode::Off;
  sky.queue = RenderQueue::Background;
  sky.vertex = R"(
out vec2 v_UV;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  v_UV = p;
  gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";
  sky.fragment = R"(
in vec2 v_UV;
layout(location = 0) out vec4 k_FragColor;
uniform vec4 _SkyTop;
uniform vec4 _SkyHorizon;
void main() {
  vec2 ndc = v_UV * 2.0 - 1.0;
  vec4 a = k_InvViewProj * vec4(ndc, -1.0, 1.0);
  vec4 b = k_InvViewProj * vec4(ndc, 1.0, 1.0);
  vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
  float t = smoothstep(0.0, 0.5, dir.y);
  k_FragColor = vec4(mix(_SkyHorizon.rgb, _SkyTop.rgb, t), 1.0);
}
)";
  Shader::Register(std::move(sky));

  ShaderDesc overlay;
  overlay.name = "Hidden/Overlay";
  overlay.kind = ShaderKind::Overlay;
  overlay.blend = BlendMode::Alpha;
  overlay.zTest = false;
  overlay.zWrite = false;
  overlay.cull = CullMode::Off;
  overlay.queue = RenderQueue::Overlay;
  overlay.fragment = R"(
in vec2 v_UV;
in vec4 v_Color;
layout(location = 0) out vec4 k_FragColor;
uniform sampler2D _MainTex;
uniform float _AlphaOnly;  // 1 for a one-channel coverage texture: white at its red as alpha
void main() {
  vec4 t = texture(_MainTex, v_UV);
  k_FragColor = (_AlphaOnly > 0.5 ? vec4(1.0, 1.0, 1.0, t.r) : t) * v_Color;
}
)";
  Shader::Register(std::move(overlay));
}

std::string ComposeShaderSource(const Shader& shader, uint32_t variant, bool fragment, bool desktopGl) {
  std::string s = desktopGl ? "#version 330 core\n" : "#version 300 es\n";
  s += "precision highp float;\nprecision highp int;\n";
  std::vector<std::string_view> keywords;
  shader.VariantKeywords(variant, keywords);
  for (auto k : keywords) s += "#define " + std::string(k) + " 1\n";
  s += fragment ? "#define K_FRAGMENT 1\n#define K_VARYING in\n" : "#define K_VERTEX 1\n#define K_VARYING out\n";
  s += kCommon;
  const ShaderDesc& d = shader.Desc();
  switch (d.kind) {
    case ShaderKind::World:
    case ShaderKind::Particle:
      s += kWorldVaryings;
      if (fragment) {
        s += kWorldFragment;
        s += d.fragment;
      } else {
        s += d.kind == ShaderKind::World ? kWorldVertex : kParticleVertex;
        s += kWorldHelpers;
        if (!d.vertex.empty())
          s += d.vertex;
        else
          s += d.kind == ShaderKind::World ? kStandardWorldVertexBody : kStandardParticleVertexBody;
      }
      break;
    case ShaderKind::Fullscreen:
    case ShaderKind::Sky:
      s += fragment ? d.fragment : (d.vertex.empty() ? std::string(kScreenVertex) : d.vertex);
      break;
    case ShaderKind::Overlay:
      s += fragment ? d.fragment : (d.vertex.empty() ? std::string(kOverlayVertex) : d.vertex);
      break;
  }
  return s;
}

}  // namespace Korvane

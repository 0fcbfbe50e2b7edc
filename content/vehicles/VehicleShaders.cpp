/*
 * Colours vehicle bodies and wheels with two fragment programs that share one lighting function.
 * Both blend three colours and three reflectivities by three weights, taken from a mask texture
 * for the body and from the vertex colour for a wheel, then pass the result through Shine and the
 * fog. Register joins the shared text to each program and files both under the names in
 * VehiclePaint.
 */
#include "content/vehicles/VehicleShaders.h"

#include "content/vehicles/VehiclePaint.h"
#include "engine/render/Shader.h"

namespace Korvane::VehicleShaders {
namespace {

// Shared by both shaders: lit colour with a sun highlight and a sky sheen at grazing angles, both
// scaled by the surface's reflectivity.
const char* SHINE = R"(
vec3 Shine(vec3 base, float reflectivity, vec3 n) {
  vec3 v = normalize(k_CameraPos - v_WorldPos);
  vec3 h = normalize(k_LightDir + v);
  float spec = pow(max(dot(n, h), 0.0), 40.0) * max(dot(n, k_LightDir), 0.0);
  float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0);
  return base * k_Lighting(n) + k_LightColor.rgb * spec * 0.6 * reflectivity + k_FogColor.rgb * rim * 0.25 * reflectivity;
}
)";

// A u of 1.25 gives kind 1, glass, and a mask position of 0.25. The added 0.001 keeps a u that
// interpolates to 1.9995 in kind 2, so a painted vertex must stay a little below 1, and a
// triangle's corners must share one kind or the kinds between would show across it. Dividing by
// the sum makes weights relative: a mask of (0.2, 0, 0) still gives the full first colour, while
// black gives black paint without shine. Decals apply in order, so the third covers the others.
// Lamps skip Shine and keep their colour in the dark, though fog still dims them.
const char* PAINT_FRAGMENT = R"(
uniform sampler2D _PaintJobMask;
uniform vec4 _PaintJobColor1;
uniform vec4 _PaintJobColor2;
uniform vec4 _PaintJobColor3;
uniform float _PaintJobReflection1;
uniform float _PaintJobReflection2;
uniform float _PaintJobReflection3;
uniform sampler2D _DecalMask1;
uniform sampler2D _DecalMask2;
uniform sampler2D _DecalMask3;
uniform vec4 _Decal1Color1;
uniform vec4 _Decal1Color2;
uniform vec4 _Decal1Color3;
uniform vec4 _Decal2Color1;
uniform vec4 _Decal2Color2;
uniform vec4 _Decal2Color3;
uniform vec4 _Decal3Color1;
uniform vec4 _Decal3Color2;
uniform vec4 _Decal3Color3;
uniform vec4 _EmissionColor1;
uniform vec4 _EmissionColor2;
uniform vec4 _GlassColor;

// A decal's mask picks its three colours; where the mask is empty the paint shows through.
vec3 Decal(vec3 paint, sampler2D mask, vec2 uv, vec4 c1, vec4 c2, vec4 c3) {
  vec3 m = texture(mask, uv).rgb;
  float cover = clamp(m.r + m.g + m.b, 0.0, 1.0);
  vec3 decal = (m.r * c1.rgb + m.g * c2.rgb + m.b * c3.rgb) / max(m.r + m.g + m.b, 0.001);
  return mix(paint, decal, cover);
}

void main() {
  float kind = floor(v_UV.x + 0.001);
  vec2 uv = vec2(v_UV.x - kind, v_UV.y);
  vec3 n = normalize(v_Normal);
  float damage = v_Color.r;
  vec3 c;
  if (kind < 0.5) {
    vec3 m = texture(_PaintJobMask, uv).rgb;
    float sum = max(m.r + m.g + m.b, 0.001);
    vec3 paint = (m.r * _PaintJobColor1.rgb + m.g * _PaintJobColor2.rgb + m.b * _PaintJobColor3.rgb) / sum;
    float reflectivity = (m.r * _PaintJobReflection1 + m.g * _PaintJobReflection2 + m.b * _PaintJobReflection3) / sum;
#ifdef DECAL_1_ON
    paint = Decal(paint, _DecalMask1, uv, _Decal1Color1, _Decal1Color2, _Decal1Color3);
#endif
#ifdef DECAL_2_ON
    paint = Decal(paint, _DecalMask2, uv, _Decal2Color1, _Decal2Color2, _Decal2Color3);
#endif
#ifdef DECAL_3_ON
    paint = Decal(paint, _DecalMask3, uv, _Decal3Color1, _Decal3Color2, _Decal3Color3);
#endif
    // Damaged areas look scuffed: duller, greyer and without their shine.
    paint = mix(paint, vec3(0.62, 0.62, 0.64) * (0.6 + 0.4 * paint), damage * 0.55);
    c = Shine(paint, reflectivity * (1.0 - 0.8 * damage), n);
  } else if (kind < 1.5) {
    c = Shine(_GlassColor.rgb, 1.6, n);
  } else if (kind < 2.5) {
    c = _EmissionColor1.rgb;
  } else if (kind < 3.5) {
    c = _EmissionColor2.rgb;
  } else if (kind < 4.5) {
    c = Shine(vec3(0.11, 0.12, 0.14), 0.25, n);
  } else {
    c = Shine(vec3(0.78, 0.80, 0.84), 1.2, n);
  }
  k_FragColor = vec4(k_ApplyFog(c), 1.0);
}
)";

// Here the vertex colour holds blend weights, not damage as on the body: (1, 0, 0) takes the first
// colour and reflectivity, (0.5, 0.5, 0) an even mix of the first two. Black vertices come out
// black, the 0.001 floor only preventing a division by zero.
const char* WHEEL_FRAGMENT = R"(
uniform vec4 _Color1;
uniform vec4 _Color2;
uniform vec4 _Color3;
uniform float _Reflection1;
uniform float _Reflection2;
uniform float _Reflection3;
void main() {
  vec3 m = v_Color.rgb;
  float sum = max(m.r + m.g + m.b, 0.001);
  vec3 base = (m.r * _Color1.rgb + m.g * _Color2.rgb + m.b * _Color3.rgb) / sum;
  float reflectivity = (m.r * _Reflection1 + m.g * _Reflection2 + m.b * _Reflection3) / sum;
  k_FragColor = vec4(k_ApplyFog(Shine(base, reflectivity, normalize(v_Normal))), 1.0);
}
)";

}  // namespace

// The flag is set before any work, so repeated calls return at once and neither name is registered
// twice.
void Register() {
  static bool done = false;
  if (done) return;
  done = true;
  const Vector4 grey(0.6f, 0.6f, 0.6f, 1), dark(0.08f, 0.08f, 0.09f, 1);

  ShaderDesc paint;
  paint.name = VehiclePaint::PAINT_SHADER;
  paint.kind = ShaderKind::World;
  // Shine's text goes first because GLSL needs a function declared before its use.
  paint.fragment = std::string(SHINE) + PAINT_FRAGMENT;
  // Three separate pairs let each decal be switched on its own, 2 x 2 x 2 = 8 combinations; a
  // decal left off costs no texture read.
  paint.keywords = {{"_", "DECAL_1_ON"}, {"_", "DECAL_2_ON"}, {"_", "DECAL_3_ON"}};
  // With all three colours the same grey, an unset paint job looks plain grey wherever its mask
  // isn't black.
  paint.defaults = {{"_PaintJobColor1", grey},
                    {"_PaintJobColor2", grey},
                    {"_PaintJobColor3", grey},
                    {"_PaintJobReflection1", Vector4(0.5f)},
                    {"_PaintJobReflection2", Vector4(0.5f)},
                    {"_PaintJobReflection3", Vector4(0.5f)},
                    {"_GlassColor", dark},
                    {"_EmissionColor1", Vector4(1, 0.95f, 0.8f, 1)},
                    {"_EmissionColor2", Vector4(0.9f, 0.1f, 0.1f, 1)}};
  Shader::Register(std::move(paint));

  ShaderDesc wheel;
  wheel.name = VehiclePaint::WHEEL_SHADER;
  wheel.kind = ShaderKind::World;
  wheel.fragment = std::string(SHINE) + WHEEL_FRAGMENT;
  wheel.defaults = {{"_Color1", grey}, {"_Color2", dark}, {"_Color3", grey}, {"_Reflection1", Vector4(0.5f)}};
  Shader::Register(std::move(wheel));
}

}  // namespace Korvane::VehicleShaders

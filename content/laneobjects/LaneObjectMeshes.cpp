/*
 * Builds the geometry, materials and glow shader of the lane objects in code. A mesh function
 * fills a local MeshBuilder, whose current colour and transform apply to the shapes added after
 * them, and returns the built mesh. Helpers work on the caller's builder and so share that running
 * state: Stripes leaves its last colour behind, while BarrierLegs and Ring put the transform back
 * to the origin before they return. LaneObjectAssets::Get ties it together: its first call
 * registers the shader, creates the materials and builds the meshes, and later calls return the
 * same set.
 */
#include "content/laneobjects/LaneObjectMeshes.h"

#include <cmath>
#include <vector>

#include "content/laneobjects/LaneObjectLook.h"
#include "content/vehicles/CarMeshes.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Shader.h"

namespace Korvane {

using namespace LaneObjectLook;

namespace {

constexpr float PI = 3.14159265f;

// Small deterministic noise for cracks and rubble: the meshes are content, the same on every start.
struct Scatter {
  uint32_t state;
  float Next() {  // 0..1
    // Unsigned arithmetic wraps at 2^32 by definition, so the sequence depends on the seed alone.
    // The next line drops the low 8 bits, the least random ones in such a generator, and keeps 24,
    // which a float holds exactly: the largest result is 16777215 / 16777216, just under 1.
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 16777216.f;
  }
  float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
};

// A soft round spot without a texture. With d the distance from the quad's middle, brightness is
// (1 - d^2)^2: 1 at the centre, 0.75^2 = 0.56 halfway out, and 0 from the edge into the corners,
// where the clamp stops it from going negative. Fog scales it towards 0, because an additive
// sprite fades by adding less light. It writes no depth, so it does not hide transparent things
// drawn after it.
void RegisterGlowShader() {
  ShaderDesc d;
  d.name = "LaneObjects/Glow";
  d.kind = ShaderKind::World;
  d.blend = BlendMode::Additive;
  d.queue = RenderQueue::Transparent;
  d.zWrite = false;
  d.cull = CullMode::Off;
  d.fragment = R"(
uniform vec4 _Tint;
void main() {
  vec2 d = v_UV * 2.0 - 1.0;
  float a = clamp(1.0 - dot(d, d), 0.0, 1.0);
  a = a * a * _Tint.a * (1.0 - v_Fog);
  k_FragColor = vec4(_Tint.rgb * a, a);
}
)";
  d.defaults = {{"_Tint", Vector4(1, 1, 1, 1)}};
  Shader::Register(std::move(d));
}

// The factor scales the colour channels and leaves alpha at 1, so gold at 0.35 emits 35 % of its
// own colour.
MaterialPtr Glowing(const char* name, const Color& c, float emission) {
  MaterialPtr m = Material::Create("Standard", name);
  m->SetColor("_EmissionColor", Color(c.r * emission, c.g * emission, c.b * emission, 1));
  return m;
}

// Alternating stripes along x over [x0, x1], each `width` wide, as boxes of the given height and depth.
void Stripes(MeshBuilder& b, float x0, float x1, float width, float y0, float y1, float z0, float z1, const Color& first,
             const Color& second) {
  int i = 0;
  // The small margin keeps rounding in the running sum from adding a hair-thin extra stripe at the
  // end: 3 m in steps of 0.375 gives 8 stripes, not 9.
  for (float x = x0; x < x1 - 1e-4f; x += width, ++i) {
    // A width that does not divide the span leaves a narrower last stripe: the barrier's lower
    // board is 2.62 m long, so its eighth 0.33 m stripe is cut to 0.31.
    const float e = std::min(x + width, x1);
    b.SetColor(i % 2 == 0 ? first : second);
    b.Box(Vector3((x + e) / 2, (y0 + y1) / 2, (z0 + z1) / 2), Vector3(e - x, y1 - y0, z1 - z0));
  }
}

// ---- blocks ----

void BarrierLegs(MeshBuilder& b, float x, float spread) {
  b.SetColor(DARK_STEEL);
  // Two legs lean opposite ways. At 14 degrees a 1.22 m leg reaches about 0.59 m up and down from
  // its centre at 0.6, so its end just meets the ground.
  for (float s : {1.f, -1.f}) {
    b.SetTransform(Vector3(x, 0.6f, s * 0.15f), Math::Euler(s * spread, 0, 0));
    b.Box(Vector3(0), Vector3(0.12f, 1.22f, 0.09f));
  }
  // Back to the origin, so that the foot lies level and the caller's next shapes are not tilted
  // like the last leg.
  b.SetTransform(Vector3(0));
  b.SetColor(HAZARD_BLACK);
  b.Box(Vector3(x, 0.04f, 0), Vector3(0.2f, 0.08f, 0.72f));
}

MeshPtr Barrier() {
  MeshBuilder b;
  const float hw = BARRIER_SIZE.x / 2;
  Stripes(b, -hw, hw, 0.375f, 0.72f, 1.18f, -0.08f, 0.08f, HAZARD_ORANGE, WHITE);
  Stripes(b, -hw + 0.19f, hw - 0.19f, 0.33f, 0.32f, 0.54f, -0.06f, 0.06f, HAZARD_BLACK, HAZARD_YELLOW);
  BarrierLegs(b, -hw + 0.3f, 14.f);
  BarrierLegs(b, hw - 0.3f, 14.f);
  // Warning lamps on top.
  b.SetColor(HAZARD_YELLOW);
  // A lamp spans 1.19 to 1.37 m, which puts it just clear of the board's top edge at 1.18 and in
  // line with the legs.
  b.Cylinder(Vector3(-hw + 0.3f, 1.28f, 0), 0.11f, 0.18f, 10);
  b.Cylinder(Vector3(hw - 0.3f, 1.28f, 0), 0.11f, 0.18f, 10);
  return b.Build("RoadBarrier");
}

// Snapped in the middle: two halves of the board hanging down, the legs folded.
MeshPtr BarrierBroken() {
  MeshBuilder b;
  const float hw = BARRIER_SIZE.x / 2;
  for (float s : {1.f, -1.f}) {
    // The turn lifts each half's outer end and drops its inner one, so the board sags to a V: the
    // inner ends sink to about 0.35 m and the outer ones rise to about 0.95.
    b.SetTransform(Vector3(s * hw / 2, 0.65f, 0), Math::Euler(0, 0, s * 24.f));
    Stripes(b, -hw / 2, hw / 2, 0.375f, -0.23f, 0.23f, -0.08f, 0.08f, HAZARD_ORANGE, WHITE);
  }
  b.SetTransform(Vector3(0, 0.14f, 0), Math::Euler(0, 0, 6.f));
  Stripes(b, -hw + 0.19f, hw - 0.19f, 0.33f, -0.11f, 0.11f, -0.06f, 0.06f, HAZARD_BLACK, HAZARD_YELLOW);
  b.SetTransform(Vector3(0));
  // Same legs as the whole barrier, but spread to 38 degrees instead of 14, which makes them look
  // collapsed.
  BarrierLegs(b, -hw + 0.3f, 38.f);
  BarrierLegs(b, hw - 0.3f, 38.f);
  return b.Build("RoadBarrierBroken");
}

MeshPtr Drum() {
  MeshBuilder b;
  b.SetColor(HAZARD_ORANGE);
  b.Cylinder(Vector3(0, DRUM_HEIGHT / 2, 0), DRUM_RADIUS, DRUM_HEIGHT, 16);
  b.SetColor(WHITE);
  // The bands are 1.5 cm larger in radius than the drum, so their surface does not coincide with
  // it and flicker.
  for (float y : {0.36f, 0.76f}) b.Cylinder(Vector3(0, y, 0), DRUM_RADIUS + 0.015f, 0.13f, 16);
  b.SetColor(HAZARD_BLACK);
  b.Cylinder(Vector3(0, DRUM_HEIGHT + 0.02f, 0), DRUM_RADIUS - 0.03f, 0.04f, 16);
  return b.Build("HazardDrum");
}

MeshPtr DrumBroken() {
  MeshBuilder b;
  // The uneven scale crushes the can: 1 m of height becomes 0.72, while it bulges along x and
  // narrows along z.
  b.SetTransform(Vector3(0, 0.38f, 0), Math::Euler(0, 0, 12.f), Vector3(1.12f, 0.72f, 0.9f));
  b.SetColor(HAZARD_ORANGE);
  b.Cylinder(Vector3(0), DRUM_RADIUS, 1.f, 16);
  b.SetColor(WHITE);
  b.Cylinder(Vector3(0, 0.18f, 0), DRUM_RADIUS + 0.015f, 0.14f, 16);
  // The lid has come off and leans near the ground beside the can.
  b.SetTransform(Vector3(0.5f, 0.05f, 0.35f), Math::Euler(70, 20, 0));
  b.SetColor(HAZARD_BLACK);
  b.Cylinder(Vector3(0), DRUM_RADIUS - 0.03f, 0.05f, 16);
  return b.Build("HazardDrumBroken");
}

// A jersey barrier: the classic sloped profile across the lane, with hazard stripes on both faces.
MeshPtr Concrete() {
  MeshBuilder b;
  // Half depth and half width, since the profile and the extrusion are laid out symmetrically
  // around the origin. The foot is 0.4 m deep on each side and upright to 0.22 m, then the slope
  // narrows to 0.22 m at half height and 0.12 m at the top.
  const float hd = CONCRETE_SIZE.z / 2, hw = CONCRETE_SIZE.x / 2, h = CONCRETE_SIZE.y;
  // Profile in (depth, height), extruded along the width: turned a quarter so the width runs along x.
  const std::vector<Vector2> profile = {{-hd, 0},           {hd, 0},           {hd, 0.22f},
                                        {hd * 0.55f, 0.5f}, {hd * 0.3f, h},    {-hd * 0.3f, h},
                                        {-hd * 0.55f, 0.5f}, {-hd, 0.22f}};
  b.SetColor(CONCRETE);
  // An extrusion runs along z with its profile in xy, so without this turn the block would stand
  // lengthwise in the lane.
  b.SetTransform(Vector3(0), Math::Euler(0, 90, 0));
  b.Extrusion(profile, -hw, hw);
  b.SetTransform(Vector3(0));
  // The stripes cover 0.03 to 0.21 m, within the upright part of the foot, because a flat slab
  // would stand off the slope above it. The side's sign moves only the slab's centre, so z0 stays
  // below z1 on both faces.
  for (float s : {-1.f, 1.f}) Stripes(b, -hw, hw, 0.3f, 0.03f, 0.21f, s * (hd + 0.005f) - 0.01f, s * (hd + 0.005f) + 0.01f,
                                      HAZARD_YELLOW, HAZARD_BLACK);
  // Red reflectors on the top edge, where the player looks.
  b.SetColor(HAZARD_RED);
  for (float x : {-hw + 0.3f, 0.f, hw - 0.3f}) b.Box(Vector3(x, h + 0.03f, 0), Vector3(0.34f, 0.06f, hd * 0.5f));
  return b.Build("ConcreteBlock");
}

MeshPtr ConcreteRubble() {
  MeshBuilder b;
  // The fixed seed decides the whole heap. Adding, dropping or reordering a Range call shifts the
  // values of the ones after it and so changes the shape.
  Scatter r{0xC0FFEEu};
  for (int i = 0; i < 9; ++i) {
    const float x = r.Range(-1.4f, 1.4f), z = r.Range(-0.5f, 0.5f), s = r.Range(0.25f, 0.55f);
    // Chunks are 0.7 s high, so a centre at 0.35 s rests an untilted one on the ground; the random
    // tilt then sinks an edge a little, which suits rubble.
    b.SetTransform(Vector3(x, s * 0.35f, z), Math::Euler(r.Range(-25, 25), r.Range(0, 180), r.Range(-25, 25)));
    b.SetColor(i % 3 == 0 ? CONCRETE_DARK : CONCRETE);
    b.Box(Vector3(0), Vector3(s * 1.4f, s * 0.7f, s));
  }
  b.SetTransform(Vector3(0.6f, 0.06f, 0.2f), Math::Euler(0, 20, 8));
  Stripes(b, -0.5f, 0.5f, 0.25f, -0.05f, 0.05f, -0.08f, 0.08f, HAZARD_YELLOW, HAZARD_BLACK);
  return b.Build("ConcreteRubble");
}

// A four-sided spike standing on (x, y, z).
void Spike(MeshBuilder& b, const Vector3& base, float halfWidth, float height) {
  // Only the four sides are built: the spike has no underside, so its base has to sit on
  // something, here the strip's top at 0.06 m.
  const Vector3 top = base + Vector3(0, height, 0);
  const Vector3 c[4] = {base + Vector3(-halfWidth, 0, -halfWidth), base + Vector3(halfWidth, 0, -halfWidth),
                        base + Vector3(halfWidth, 0, halfWidth), base + Vector3(-halfWidth, 0, halfWidth)};
  // Outward direction of the side between corners i and i + 1. Side 0 joins the two corners at -z,
  // so it points to -z and slightly up. The order has to match that of the corners.
  const Vector3 out[4] = {{0, 0.5f, -1}, {1, 0.5f, 0}, {0, 0.5f, 1}, {-1, 0.5f, 0}};
  for (int i = 0; i < 4; ++i) b.Triangle(c[i], c[(i + 1) % 4], top, out[i]);
}

// Striped so it reads as a hazard from afar, with two rows of steel spikes along it.
MeshPtr Stinger() {
  MeshBuilder b;
  const float hw = STINGER_WIDTH / 2;
  Stripes(b, -hw, hw, 0.3f, 0, 0.06f, -0.3f, 0.3f, HAZARD_YELLOW, HAZARD_BLACK);
  b.SetColor(STEEL);
  // Spikes stand 0.2 m apart from -1.6 to 1.6, 17 to a row; the margin keeps the last one in spite
  // of rounding. The second row is shifted by half a step to fill the gaps and ends at 1.7, still
  // on the strip's 1.8 m half width.
  for (int row = 0; row < 2; ++row)
    for (float x = -hw + 0.2f; x <= hw - 0.2f + 1e-4f; x += 0.2f)
      Spike(b, Vector3(x + (row ? 0.1f : 0.f), 0.06f, row ? 0.14f : -0.14f), 0.06f, 0.2f);
  return b.Build("Stinger");
}

// ---- decals ----

MeshPtr Arrow() {
  MeshBuilder b;
  b.SetColor(MARKING);
  const Vector3 up(0, 1, 0);
  // The shaft runs 0.1 m into the head so no gap can open between them; both have one colour, so
  // the overlap does not show. The arrow points to +z, away from the player.
  b.Quad(Vector3(-0.16f, 0, -1.6f), Vector3(0.16f, 0, -1.6f), Vector3(0.16f, 0, 0.5f), Vector3(-0.16f, 0, 0.5f), up);
  b.Triangle(Vector3(-0.55f, 0, 0.4f), Vector3(0.55f, 0, 0.4f), Vector3(0, 0, 1.6f), up);
  return b.Build("DecalArrow");
}

// A few jagged lines, each a chain of thin quads wandering across the lane.
MeshPtr Crack() {
  MeshBuilder b;
  b.SetColor(CRACK);
  Scatter r{0x5EEDu};
  const Vector3 up(0, 1, 0);
  for (int line = 0; line < 4; ++line) {
    Vector3 p(r.Range(-1.2f, 1.2f), 0, r.Range(-1.4f, 1.4f));
    float heading = r.Range(0, 2 * PI);
    // The first line is the main crack, longer and wider than the three side cracks.
    const int segments = line == 0 ? 9 : 5;
    float width = line == 0 ? 0.11f : 0.07f;
    for (int s = 0; s < segments; ++s) {
      // The heading drifts from its last value by up to 0.9 radians, about 52 degrees, instead of
      // being drawn afresh, so the line is jagged but keeps going somewhere.
      heading += r.Range(-0.9f, 0.9f);
      const Vector3 d(std::cos(heading), 0, std::sin(heading));
      const Vector3 q = p + d * r.Range(0.25f, 0.45f);
      // The direction turned a quarter within the ground plane, half a width long: it gives the
      // two edges of the quad.
      const Vector3 side = Vector3(-d.z, 0, d.x) * (width / 2);
      b.Quad(p - side, q - side, q + side, p + side, up);
      p = q;
      // Each segment is 12 % thinner than the one before, so the main crack tapers from 0.11 m to
      // about 0.04 in its ninth segment.
      width *= 0.88f;
    }
  }
  return b.Build("DecalCrack");
}

// A dark puddle with an irregular rim and a faint violet sheen inside.
MeshPtr Oil() {
  MeshBuilder b;
  Scatter r{0x011u};
  const Vector3 up(0, 1, 0);
  constexpr int N = 20;
  float radius[N];
  // One set of radii serves both rings, so the sheen repeats the puddle's outline on a smaller
  // scale.
  for (float& k : radius) k = r.Range(0.8f, 1.25f);
  auto ring = [&](float scale, float y, const Color& c, float sx) {
    b.SetColor(c);
    for (int i = 0; i < N; ++i) {
      const float a0 = 2 * PI * static_cast<float>(i) / N, a1 = 2 * PI * static_cast<float>(i + 1) / N;
      const Vector3 p0(std::cos(a0) * radius[i] * scale * sx, y, std::sin(a0) * radius[i] * scale);
      // The modulo joins the last point to the first; without it the fan would read past the array
      // and leave the rim open.
      const Vector3 p1(std::cos(a1) * radius[(i + 1) % N] * scale * sx, y, std::sin(a1) * radius[(i + 1) % N] * scale);
      b.Triangle(Vector3(0, y, 0), p1, p0, up);
    }
  };
  ring(1.f, 0, OIL, 1.3f);
  // Raised 4 mm so that the sheen does not flicker against the oil below it.
  ring(0.45f, 0.004f, OIL_SHEEN, 1.1f);
  return b.Build("DecalOil");
}

// ---- pickups ----

// A brick of notes: thick enough to read as cash even edge-on while it spins.
MeshPtr CashNote() {
  MeshBuilder b;
  const Vector3 size(1.3f, 0.62f, 0.5f);
  b.SetColor(CASH);
  b.BevelBox(Vector3(0), size, 0.05f);
  b.SetColor(CASH_DARK);
  // Thin slabs 1 cm proud of the brick on each side show as the edges of stacked notes.
  for (float y : {-0.16f, 0.f, 0.16f}) b.Box(Vector3(0, y, 0), Vector3(size.x + 0.02f, 0.03f, size.z + 0.02f));
  b.SetColor(WHITE);
  b.Box(Vector3(0), Vector3(0.24f, size.y + 0.04f, size.z + 0.04f));  // the band around the bundle
  b.SetColor(CASH_DARK);
  for (float s : {-1.f, 1.f}) {
    // Turns the disc's axis from y to z so that it lies flat on the front and back faces, right of
    // the band.
    b.SetTransform(Vector3(0.4f, 0, s * (size.z / 2 + 0.005f)), Math::Euler(90, 0, 0));
    b.Cylinder(Vector3(0), 0.17f, 0.012f, 14);
  }
  return b.Build("CashNote");
}

MeshPtr GoldCoin() {
  MeshBuilder b;
  b.SetTransform(Vector3(0), Math::Euler(90, 0, 0));  // faces towards -z and +z
  b.SetColor(GOLD_DARK);
  b.Cylinder(Vector3(0), 0.62f, 0.16f, 24);
  b.SetColor(GOLD);
  // Smaller but thicker than the rim disc, so it stands 2 cm out on each face and leaves the
  // darker rim around it.
  b.Cylinder(Vector3(0), 0.52f, 0.2f, 24);
  b.SetColor(GOLD_LIGHT);
  b.SetTransform(Vector3(0), Math::Euler(90, 0, 0));
  // A raised star on both faces.
  for (float s : {-1.f, 1.f}) {
    std::vector<Vector2> star;
    for (int i = 0; i < 10; ++i) {
      // Ten points 36 degrees apart alternate between the outer and inner radius, which gives five
      // tips; starting at PI / 2 puts the first one straight up.
      const float a = PI / 2 + PI * static_cast<float>(i) / 5, rr = i % 2 == 0 ? 0.34f : 0.15f;
      star.push_back(Vector2(std::cos(a) * rr, std::sin(a) * rr));
    }
    b.SetTransform(Vector3(0), Quaternion(1, 0, 0, 0));
    // The star starts at the inner disc's face, 0.1 m from the middle, and rises 1.5 cm. The two
    // ends are swapped by side so that the smaller z comes first on both.
    b.Extrusion(star, s > 0 ? 0.1f : -0.115f, s > 0 ? 0.115f : -0.1f);
  }
  return b.Build("GoldCoin");
}

// A ring of short bars around an icon, in the icon's plane (xy).
void Ring(MeshBuilder& b, const Color& c) {
  b.SetColor(c);
  constexpr int N = 22;
  for (int i = 0; i < N; ++i) {
    const float a = 2 * PI * static_cast<float>(i) / N;
    // At a radius of 1 m the 22 bars are about 0.286 m apart, less than their 0.3 m length, so
    // they close into a ring. Euler takes degrees, hence the conversion.
    b.SetTransform(Vector3(std::cos(a) * ICON_RING_RADIUS, std::sin(a) * ICON_RING_RADIUS, 0),
                   Math::Euler(0, 0, a * 180.f / PI));
    b.Box(Vector3(0), Vector3(0.12f, 0.3f, 0.12f));
  }
  b.SetTransform(Vector3(0));
}

// The icon twice, the second turned a quarter about the vertical: whichever way the pickup has spun,
// one of the two faces the camera.
MeshPtr Crossed(const MeshBuilder& icon, const char* name) {
  // Takes an unbuilt icon, so both copies end up in one mesh and need one draw.
  MeshBuilder b;
  b.Append(icon);
  b.SetTransform(Vector3(0), Math::Euler(0, 90, 0));
  b.Append(icon);
  return b.Build(name);
}

MeshPtr ForceFieldIcon() {
  MeshBuilder b;
  Ring(b, FORCE_FIELD);
  const std::vector<Vector2> shield = {{0, -0.68f}, {0.5f, -0.3f}, {0.55f, 0.42f}, {0, 0.6f}, {-0.55f, 0.42f}, {-0.5f, -0.3f}};
  b.SetColor(FORCE_FIELD);
  b.Extrusion(shield, -0.12f, 0.12f);
  std::vector<Vector2> inner;
  // Shrunk to 58 % and extruded 3 cm further each way, so the white core shows on both faces of
  // the shield.
  for (const Vector2& p : shield) inner.push_back(p * 0.58f + Vector2(0, 0.02f));
  b.SetColor(WHITE);
  b.Extrusion(inner, -0.15f, 0.15f);
  return Crossed(b, "ForceFieldIcon");
}

MeshPtr MagnetIcon() {
  MeshBuilder b;
  Ring(b, MAGNET);
  // A horseshoe: two arms joined by a round bend at the bottom, as one outline.
  std::vector<Vector2> shoe = {{0.22f, 0.55f}, {0.5f, 0.55f}, {0.5f, -0.05f}};
  constexpr int N = 10;
  for (int i = 0; i <= N; ++i) {
    // From 0 to -PI the angle runs from the right arm through the lowest point to the left arm,
    // along the outer edge.
    const float a = -PI * static_cast<float>(i) / N;
    shoe.push_back(Vector2(std::cos(a) * 0.5f, -0.05f + std::sin(a) * 0.5f));
  }
  shoe.push_back({-0.5f, 0.55f});
  shoe.push_back({-0.22f, 0.55f});
  shoe.push_back({-0.22f, -0.05f});
  // The inner edge goes back the other way, left to right, so the outline stays a single loop that
  // does not cross itself.
  for (int i = N; i >= 0; --i) {
    const float a = -PI * static_cast<float>(i) / N;
    shoe.push_back(Vector2(std::cos(a) * 0.22f, -0.05f + std::sin(a) * 0.22f));
  }
  shoe.push_back({0.22f, -0.05f});
  b.SetColor(MAGNET);
  b.Extrusion(shoe, -0.12f, 0.12f);
  b.SetColor(WHITE);
  // The white pole tips are slightly bigger than the arms in width and depth, so they wrap them.
  b.Box(Vector3(0.36f, 0.47f, 0), Vector3(0.3f, 0.18f, 0.27f));
  b.Box(Vector3(-0.36f, 0.47f, 0), Vector3(0.3f, 0.18f, 0.27f));
  return Crossed(b, "MagnetIcon");
}

MeshPtr RocketIcon() {
  MeshBuilder b;
  Ring(b, ROCKET);
  // Leans the nose towards +x. The parts below share this transform and are placed as if the
  // rocket stood upright.
  b.SetTransform(Vector3(0), Math::Euler(0, 0, -35));
  const std::vector<Vector2> body = {{-0.16f, -0.42f}, {0.16f, -0.42f}, {0.16f, 0.3f}, {0, 0.62f}, {-0.16f, 0.3f}};
  b.SetColor(WHITE);
  b.Extrusion(body, -0.13f, 0.13f);
  b.SetColor(ROCKET);
  b.Extrusion({{-0.1f, 0.3f}, {0.1f, 0.3f}, {0, 0.5f}}, -0.15f, 0.15f);  // the nose tip
  // The left fin mirrors the right one with its last two points swapped, so both outlines run the
  // same way round.
  for (float s : {-1.f, 1.f})
    b.Extrusion(s > 0 ? std::vector<Vector2>{{0.16f, -0.1f}, {0.38f, -0.45f}, {0.16f, -0.38f}}
                      : std::vector<Vector2>{{-0.16f, -0.1f}, {-0.16f, -0.38f}, {-0.38f, -0.45f}},
                -0.1f, 0.1f);
  b.SetColor(HAZARD_YELLOW);
  b.Extrusion({{-0.1f, -0.44f}, {0.1f, -0.44f}, {0, -0.7f}}, -0.08f, 0.08f);  // the flame
  return Crossed(b, "RocketIcon");
}

MeshPtr GlowQuad() {
  MeshBuilder b;
  // At 1.3 m the half size reaches past the icon ring, so the glow spills out around it.
  const float h = GLOW_SIZE / 2;
  b.Quad(Vector3(-h, -h, 0), Vector3(h, -h, 0), Vector3(h, h, 0), Vector3(-h, h, 0), Vector3(0, 0, -1));
  return b.Build("PickupGlow");
}

}  // namespace

const LaneObjectAssets& LaneObjectAssets::Get() {
  // A function-local static is initialised once, on the first call, even if several threads arrive
  // together.
  static const LaneObjectAssets assets = [] {
    // Has to come before the glow material below, which looks the shader up by name.
    RegisterGlowShader();
    LaneObjectAssets a;
    a.world = Material::Create("Standard", "LaneObjects");
    a.burnt = Material::Create("Standard", "LaneObjectsBurnt");
    a.burnt->SetColor("_Color", Color(0.24f, 0.22f, 0.22f, 1));
    a.shadow = Material::Create("Unlit/Transparent", "LaneObjectShadow");
    a.glow = Material::Create("LaneObjects/Glow", "PickupGlow");
    a.dust = Material::Create("Particles/Alpha", "ConcreteDust");
    a.cash = Glowing("Cash", CASH, 0.3f);
    a.gold = Glowing("Gold", GOLD, 0.35f);
    a.forceField = Glowing("ForceFieldPickup", FORCE_FIELD, 0.35f);
    a.magnet = Glowing("MagnetPickup", MAGNET, 0.35f);
    a.rocket = Glowing("RocketPickup", ROCKET, 0.35f);
    a.barrier = Barrier();
    a.barrierBroken = BarrierBroken();
    a.drum = Drum();
    a.drumBroken = DrumBroken();
    a.concrete = Concrete();
    a.concreteRubble = ConcreteRubble();
    a.stinger = Stinger();
    a.arrow = Arrow();
    a.crack = Crack();
    a.oil = Oil();
    a.cashNote = CashNote();
    a.goldCoin = GoldCoin();
    a.forceFieldIcon = ForceFieldIcon();
    a.magnetIcon = MagnetIcon();
    a.rocketIcon = RocketIcon();
    a.glowQuad = GlowQuad();
    // Borrowed from the cars, so blocks and vehicles cast the same kind of blob.
    a.shadowBlob = CarMeshes::BuildShadow();
    return a;
  }();
  return assets;
}

}  // namespace Korvane

/*
 * Models the road pieces in code and hands them out as one shared set. Get builds the set on its
 * first call: Build registers the lamp shader, creates the two materials, then calls a function
 * per mesh, which fills its own MeshBuilder. Ground pieces run along z and are centred on 0, with
 * x across the road; props stand with their foot at y = 0. Start and end caps share one function,
 * which picks its z ranges by a flag.
 */
#include "content/road/RoadAssets.h"

#include <cmath>

#include "content/road/RoadGeometry.h"
#include "content/road/RoadLook.h"
#include "engine/render/Shader.h"

namespace Korvane {

using namespace RoadLook;
using namespace RoadGeometry;

namespace {

// Lamp areas carry alpha 0 and mark their channel in red, green or blue; everything else is
// drawn lit in its own colour.
const Color32 CHANNEL1(255, 0, 0, 0), CHANNEL2(0, 255, 0, 0), CHANNEL3(0, 0, 255, 0);

// Has to run before Build creates the light material, which names this shader. Vertex alpha above
// 0.5 means a lit colour; below it, red, green and blue each weigh one material colour, without
// lighting. With _Color1 at (1, 0, 0), a CHANNEL1 area gets (1.06, 0.06, 0.06) before fog; with
// the dark defaults only the 0.06 grey remains.
void RegisterLightShader() {
  ShaderDesc d;
  d.name = "Road/ColorMaskLight";
  d.kind = ShaderKind::World;
  d.fragment = R"(
uniform vec4 _Color1;
uniform vec4 _Color2;
uniform vec4 _Color3;
void main() {
  vec3 c;
  if (v_Color.a > 0.5) {
    c = v_Color.rgb * k_Lighting(v_Normal);
  } else {
    c = vec3(0.06) + v_Color.r * _Color1.rgb + v_Color.g * _Color2.rgb + v_Color.b * _Color3.rgb;
  }
  k_FragColor = vec4(k_ApplyFog(c), 1.0);
}
)";
  const Vector4 dark(0, 0, 0, 1);
  d.defaults = {{"_Color1", dark}, {"_Color2", dark}, {"_Color3", dark}};
  Shader::Register(std::move(d));
}

// ---- ground of the main road kinds ----

float Half(float length) { return length / 2; }

// The strips abut in x without overlapping. The pavement slab starts below ground at -0.05, so its
// outer wall closes the step down to the verge at 0.02.
void CitySides(MeshBuilder& b, float z0, float z1) {
  Kerbs(b, ROAD_HALF_WIDTH, z0, z1);
  const float kerbOut = ROAD_HALF_WIDTH + KERB_WIDTH;
  SlabBothSides(b, kerbOut, 16.5f, -0.05f, 0.15f, z0, z1, PAVEMENT);
  GroundBothSides(b, 16.5f, 19.f, 0.02f, z0, z1, VERGE);
  GroundBothSides(b, 19.f, SIDE_REACH, 0.f, z0, z1, PLAZA);
}

MeshPtr CityMain() {
  MeshBuilder b;
  const float h = Half(CITY_LENGTH);
  MainCarriageway(b, -h, h, false);
  CitySides(b, -h, h);
  return b.Build("CityAvenue");
}

// Caps: the dividers turn solid next to the crossing; the end cap stops traffic with a wide line.
MeshPtr CityCap(bool end) {
  MeshBuilder b;
  const float h = Half(CAP_LENGTH);
  const float crossingSide = end ? h : -h;
  // The half away from the crossing keeps its dashes, the half beside it is solid: z from 0 to h
  // on the end cap, from -h to 0 on the start cap.
  MainCarriageway(b, end ? -h : 0.f, end ? 0.f : h, false);
  MainCarriageway(b, end ? 0.f : -h, end ? h : 0.f, true);
  if (end) StopLine(b, crossingSide - 1.2f, 0.5f);
  CitySides(b, -h, h);
  return b.Build(end ? "CityAvenueEndCap" : "CityAvenueStartCap");
}

void Guardrail(MeshBuilder& b, float x, float z0, float z1) {
  // Posts stand every 4 m from z0 + 1, so a 10 m run has them at 1, 5 and 9.
  for (float z = z0 + 1.f; z < z1; z += 4.f) {
    b.SetColor(STEEL_DARK);
    b.Box(Vector3(x, 0.4f, z), Vector3(0.15f, 0.8f, 0.15f));
    b.Box(Vector3(-x, 0.4f, z), Vector3(0.15f, 0.8f, 0.15f));
  }
  SlabBothSides(b, x - 0.06f, x + 0.06f, 0.45f, 0.8f, z0, z1, STEEL);
}

void HighwaySides(MeshBuilder& b, float z0, float z1) {
  GroundBothSides(b, ROAD_HALF_WIDTH, 12.6f, 0.f, z0, z1, SHOULDER);
  GroundBothSides(b, 12.6f, 40.f, -0.01f, z0, z1, VERGE);
  GroundBothSides(b, 40.f, SIDE_REACH, -0.01f, z0, z1, VERGE_DARK);
}

MeshPtr HighwayMain() {
  MeshBuilder b;
  const float h = Half(HIGHWAY_LENGTH);
  MainCarriageway(b, -h, h, false);
  HighwaySides(b, -h, h);
  Guardrail(b, 12.9f, -h, h);
  return b.Build("Highway");
}

// Next to the crossing the guardrail ends in a ramp to the ground and a paved apron meets the
// crossing's own corner.
MeshPtr HighwayCap(bool end) {
  MeshBuilder b;
  const float h = Half(CAP_LENGTH);
  const float apron = 3.f;
  MainCarriageway(b, end ? -h : 0.f, end ? 0.f : h, false);
  MainCarriageway(b, end ? 0.f : -h, end ? h : 0.f, true);
  if (end) StopLine(b, h - 1.2f, 0.5f);
  // Counted from the crossing side, the first 3 m are apron and the next 2 m the ramp, so the
  // full-height rail stops 5 m short of the crossing.
  const float railFrom = end ? -h : -h + apron + 2.f, railTo = end ? h - apron - 2.f : h;
  HighwaySides(b, end ? -h : -h + apron, end ? h - apron : h);
  Guardrail(b, 12.9f, railFrom, railTo);
  // The ramp: the rail slopes down over 2 m.
  const float rampZ = end ? railTo + 1.f : railFrom - 1.f;
  const float slope = end ? -20.f : 20.f;
  for (float side : {1.f, -1.f}) {
    b.SetColor(STEEL);
    b.SetTransform(Vector3(12.9f * side, 0.35f, rampZ), Math::Euler(slope, 0, 0));
    b.Box(Vector3(0), Vector3(0.12f, 0.3f, 2.1f));
    // Back to identity, or the kerbs and pavement added below would be moved and tilted with the
    // ramp.
    b.SetTransform(Matrix4(1.f));
  }
  // The apron's z range, low to high for either cap. Its slab has the same heights as the corner
  // pavement in JunctionGround, so the two meet level.
  const float a0 = end ? h - apron : -h, a1 = end ? h : -h + apron;
  Kerbs(b, ROAD_HALF_WIDTH, a0, a1);
  SlabBothSides(b, ROAD_HALF_WIDTH + KERB_WIDTH, SIDE_REACH, -0.05f, 0.15f, a0, a1, PAVEMENT);
  return b.Build(end ? "HighwayEndCap" : "HighwayStartCap");
}

// ---- crossings ----

// A face along x at height y, cut along x so fog and bend follow it far out to the sides.
void GroundAlongX(MeshBuilder& b, float x0, float x1, float y, float z0, float z1, const Color& c) {
  b.SetColor(c);
  // One cut per started 10 m and at least one: a 25 m strip gets three. Ground in RoadGeometry
  // cuts along z instead.
  const int cuts = std::max(1, static_cast<int>(std::ceil((x1 - x0) / 10.f)));
  b.Plane(Vector3((x0 + x1) / 2, y, (z0 + z1) / 2), x1 - x0, z1 - z0, cuts, 1);
}

// depthSign tells on which side of z the kerb lies: with 1 it fills z to z + KERB_WIDTH. The last
// block is shortened to end at x1, and the 1e-3 margin stops a rounding remainder from adding a
// sliver.
void KerbsAlongX(MeshBuilder& b, float x0, float x1, float z, float depthSign) {
  int i = 0;
  for (float x = x0; x + 1e-3f < x1; x += 1.f, ++i) {
    const float e = std::min(x + 1.f, x1);
    b.SetColor(i % 2 == 0 ? KERB_RED : KERB_WHITE);
    b.Box(Vector3((x + e) / 2, KERB_HEIGHT / 2, z + depthSign * KERB_WIDTH / 2), Vector3(e - x, KERB_HEIGHT, KERB_WIDTH));
  }
}

MeshPtr JunctionGround(int lanes) {
  MeshBuilder b;
  const float hw = LANE_WIDTH * static_cast<float>(lanes) / 2;  // half the crossing road's width
  // JunctionLength adds JUNCTION_MARGIN at each end, so h - hw is that margin. The zebra and stop
  // line of each side have to fit into it.
  const float h = RoadAssets::JunctionLength(lanes) / 2;
  // The main road on either side of the crossing road, with zebras.
  for (float s : {1.f, -1.f}) {
    const float z0 = s > 0 ? hw : -h, z1 = s > 0 ? h : -hw;
    MainCarriageway(b, z0, z1, true);
    // Going outwards from the crossing road: 1.4 m free, a 3 m zebra, then the stop line centred 6
    // m out. On the negative side near and far trade places to keep the lower z first.
    const float near = hw + 1.4f, far = hw + 4.4f;
    ZebraAcrossMainRoad(b, s > 0 ? near : -far, s > 0 ? far : -near);
    StopLine(b, s * (hw + 6.f), 0.45f);
  }
  // The crossing road, one band per lane, with its own markings.
  for (int lane = 0; lane < lanes; ++lane) {
    const float z0 = -hw + LANE_WIDTH * static_cast<float>(lane);
    for (float s : {1.f, -1.f}) {
      const float x0 = s > 0 ? ROAD_HALF_WIDTH : -CROSSING_REACH, x1 = s > 0 ? CROSSING_REACH : -ROAD_HALF_WIDTH;
      GroundAlongX(b, x0, x1, 0.f, z0, z0 + LANE_WIDTH, lane % 2 == 0 ? ASPHALT : ASPHALT_LIGHT);
    }
  }
  // The square where the roads meet is one plain plane, so neither road's lane shading or dividers
  // run through it.
  GroundAlongX(b, -ROAD_HALF_WIDTH, ROAD_HALF_WIDTH, 0.f, -hw, hw, ASPHALT);
  for (float s : {1.f, -1.f}) {
    // Lines start 7 m from the main road's edge to stay clear of the zebra, which covers 1.6 to
    // 4.6 m.
    const float xa = s > 0 ? ROAD_HALF_WIDTH + 7.f : -CROSSING_REACH, xb = s > 0 ? CROSSING_REACH : -ROAD_HALF_WIDTH - 7.f;
    for (float zl : {hw - 0.35f, -hw + 0.35f}) GroundAlongX(b, xa, xb, MARK_HEIGHT, zl - LINE_WIDTH / 2, zl + LINE_WIDTH / 2, MARKING);
    for (int k = 1; k < lanes; ++k) {
      const float z = hw - LANE_WIDTH * static_cast<float>(k);
      for (float x = xa; x + DASH_LENGTH < xb; x += DASH_PERIOD)
        GroundAlongX(b, x, x + DASH_LENGTH, MARK_HEIGHT, z - LINE_WIDTH / 2, z + LINE_WIDTH / 2, MARKING);
    }
    // Zebra across the crossing road beside the main road.
    const float zx0 = s > 0 ? ROAD_HALF_WIDTH + 1.6f : -ROAD_HALF_WIDTH - 4.6f;
    for (float z = -hw + 0.5f; z + 0.7f <= hw - 0.4f; z += 1.4f)
      GroundAlongX(b, zx0, zx0 + 3.f, MARK_HEIGHT * 1.5f, z, z + 0.7f, MARKING);
  }
  // Paved corners with kerbs along both roads.
  for (float sz : {1.f, -1.f}) {
    const float z0 = sz > 0 ? hw : -h, z1 = sz > 0 ? h : -hw;
    // These kerbs begin one kerb width away from the crossing road, because KerbsAlongX below
    // fills the corner itself; without the offset the two would overlap. Kerbs makes both sides of
    // the road, so it stays outside the sx loop.
    Kerbs(b, ROAD_HALF_WIDTH, z0 + (sz > 0 ? KERB_WIDTH : 0.f), z1 - (sz > 0 ? 0.f : KERB_WIDTH));
    for (float sx : {1.f, -1.f}) {
      const float x0 = sx > 0 ? ROAD_HALF_WIDTH + KERB_WIDTH : -CROSSING_REACH;
      const float x1 = sx > 0 ? CROSSING_REACH : -ROAD_HALF_WIDTH - KERB_WIDTH;
      Slab(b, x0, x1, -0.05f, 0.15f, z0 + (sz > 0 ? KERB_WIDTH : 0.f), z1 - (sz > 0 ? 0.f : KERB_WIDTH), PAVEMENT);
      KerbsAlongX(b, sx > 0 ? ROAD_HALF_WIDTH : -CROSSING_REACH, sx > 0 ? CROSSING_REACH : -ROAD_HALF_WIDTH,
                  sz > 0 ? hw : -hw, sz);
    }
  }
  return b.Build("Junction" + std::to_string(lanes));
}

MeshPtr RailwayGround() {
  MeshBuilder b;
  const float h = RoadAssets::RailwayLength() / 2;
  const float hw = LANE_WIDTH * RoadAssets::RAILWAY_TRACKS / 2;
  for (float s : {1.f, -1.f}) {
    const float z0 = s > 0 ? hw : -h, z1 = s > 0 ? h : -hw;
    MainCarriageway(b, z0, z1, true);
    StopLine(b, s * (hw + 3.2f), 0.45f);
    GroundBothSides(b, ROAD_HALF_WIDTH, 12.6f, 0.f, z0, z1, SHOULDER);
    GroundBothSides(b, 12.6f, SIDE_REACH, -0.01f, z0, z1, VERGE);
  }
  GroundAlongX(b, -ROAD_HALF_WIDTH, ROAD_HALF_WIDTH, 0.02f, -hw, hw, CONCRETE);
  for (float s : {1.f, -1.f}) {
    const float x0 = s > 0 ? ROAD_HALF_WIDTH : -SIDE_REACH, x1 = s > 0 ? SIDE_REACH : -ROAD_HALF_WIDTH;
    GroundAlongX(b, x0, x1, -0.01f, -hw, hw, VERGE);
  }
  for (int t = 0; t < RoadAssets::RAILWAY_TRACKS; ++t) {
    // Centre line of the track, counted from the +z edge. With two tracks hw equals LANE_WIDTH,
    // which puts them at plus and minus half a lane width.
    const float c = hw - LANE_WIDTH / 2 - LANE_WIDTH * static_cast<float>(t);
    for (float s : {1.f, -1.f}) {
      const float x0 = s > 0 ? ROAD_HALF_WIDTH : -CROSSING_REACH, x1 = s > 0 ? CROSSING_REACH : -ROAD_HALF_WIDTH;
      b.SetColor(BALLAST);
      // The layers overlap in height so no gap shows: ballast ends at 0.1, sleepers span 0.095 to
      // 0.165 and rails 0.14 to 0.26.
      b.Box(Vector3((x0 + x1) / 2, 0.05f, c), Vector3(x1 - x0, 0.1f, 3.2f));
      b.SetColor(SLEEPER);
      for (float x = (s > 0 ? x0 + 0.4f : x1 - 0.4f); s > 0 ? x < 95.f : x > -95.f; x += s * 0.8f)
        b.Box(Vector3(x, 0.13f, c), Vector3(0.26f, 0.07f, 2.5f));
    }
    for (float r : {-0.72f, 0.72f}) {
      b.SetColor(RAIL);
      // Unlike the ballast and sleepers, the rails also cross the road. Their 10 m boxes let them
      // follow the bend.
      for (float x = -CROSSING_REACH; x < CROSSING_REACH; x += 10.f)
        b.Box(Vector3(x + 5.f, 0.2f, c + r), Vector3(10.f, 0.12f, 0.1f));
    }
  }
  // Raised barrier booms, red and white, on both sides of the tracks.
  for (float sz : {1.f, -1.f})
    for (float sx : {1.f, -1.f}) {
      // The booms are part of this mesh, so they cannot be lowered. Six 0.9 m sections stack from
      // 0.85 to 6.25, set 0.45 m from the post towards the road.
      const Vector3 post(sx * 12.3f, 0, sz * (hw + 2.f));
      b.SetColor(POLE);
      b.Box(post + Vector3(0, 0.6f, 0), Vector3(0.5f, 1.2f, 0.5f));
      for (int k = 0; k < 6; ++k) {
        b.SetColor(k % 2 == 0 ? KERB_RED : KERB_WHITE);
        b.Box(post + Vector3(-sx * 0.45f, 1.3f + 0.9f * static_cast<float>(k), 0), Vector3(0.14f, 0.9f, 0.14f));
      }
    }
  return b.Build("RailwayCrossing");
}

// ---- props, built for the right-hand side facing the road (-x) ----

MeshPtr StreetLamp() {
  MeshBuilder b;
  b.SetColor(POLE);
  b.Cylinder(Vector3(0, 4.f, 0), 0.11f, 8.f, 8);
  b.Box(Vector3(-1.2f, 7.9f, 0), Vector3(2.5f, 0.14f, 0.14f));
  b.Box(Vector3(-2.4f, 7.8f, 0), Vector3(1.f, 0.22f, 0.45f));
  b.SetColor(LAMP);
  b.Box(Vector3(-2.4f, 7.66f, 0), Vector3(0.85f, 0.06f, 0.35f));
  return b.Build("StreetLamp");
}

MeshPtr Tree(bool tall) {
  MeshBuilder b;
  b.SetColor(TRUNK);
  // Trunk and crown overlap: the trunk ends at 2.2, the round crown starts at 2.0 and the tall one
  // at 2.1, whose upper part begins inside the lower at 4.6.
  b.Cylinder(Vector3(0, 1.1f, 0), 0.22f, 2.2f, 6);
  if (tall) {
    b.SetColor(VERGE_DARK);
    b.BevelBox(Vector3(0, 3.6f, 0), Vector3(3.0f, 3.0f, 3.0f), 0.8f);
    b.BevelBox(Vector3(0, 5.8f, 0), Vector3(2.0f, 2.4f, 2.0f), 0.6f);
  } else {
    b.SetColor(VERGE);
    b.BevelBox(Vector3(0, 3.4f, 0), Vector3(3.4f, 2.8f, 3.4f), 0.9f);
  }
  return b.Build(tall ? "TreeTall" : "TreeRound");
}

// A block of flats: front on x = 0 facing the road, rows of windows, a darker roof.
MeshPtr Building(int kind) {
  static constexpr float HEIGHTS[] = {12.f, 21.f, 9.f, 27.f, 15.f, 18.f};
  static constexpr float WIDTHS[] = {11.f, 9.f, 12.f, 10.f, 11.f, 9.5f};
  // kind indexes the tables unchecked and must lie in 0 to BUILDING_KINDS - 1; a new kind needs a
  // height, a width and a colour.
  const float height = HEIGHTS[kind], width = WIDTHS[kind], depth = 12.f;
  MeshBuilder b;
  b.SetColor(BUILDING_COLORS[kind]);
  b.Box(Vector3(depth / 2, height / 2, 0), Vector3(depth, height, width));
  b.SetColor(ROOF);
  b.Box(Vector3(depth / 2, height + 0.3f, 0), Vector3(depth + 0.3f, 0.6f, width + 0.3f));
  b.SetColor(GLASS);
  // Windows are added while they fit under the roof and within the width. Kind 0, 12 high and 11
  // wide, gets rows at 3.2, 6.2 and 9.2 and four columns starting at z = -4.3, so twelve windows.
  // They lie 0.03 in front of the wall, because faces in one plane would flicker.
  for (float y = 3.2f; y + 1.6f < height; y += 3.f)
    for (float z = -width / 2 + 1.2f; z + 1.3f < width / 2; z += 2.4f)
      b.Quad(Vector3(-0.03f, y, z), Vector3(-0.03f, y + 1.5f, z), Vector3(-0.03f, y + 1.5f, z + 1.3f),
             Vector3(-0.03f, y, z + 1.3f), Vector3(-1, 0, 0));
  b.SetColor(Color::Hex(0x3A3F4A));
  b.Quad(Vector3(-0.03f, 0, -1), Vector3(-0.03f, 2.3f, -1), Vector3(-0.03f, 2.3f, 1), Vector3(-0.03f, 0, 1),
         Vector3(-1, 0, 0));
  return b.Build("Building" + std::to_string(kind));
}

MeshPtr Hoarding(int kind) {
  MeshBuilder b;
  b.SetColor(STEEL_DARK);
  b.Box(Vector3(0.2f, 2.f, -2.8f), Vector3(0.25f, 4.f, 0.25f));
  b.Box(Vector3(0.2f, 2.f, 2.8f), Vector3(0.25f, 4.f, 0.25f));
  b.SetColor(Color::Hex(0xE9E6DF));
  b.Box(Vector3(0.2f, 5.6f, 0), Vector3(0.3f, 3.6f, 8.6f));
  b.SetColor(HOARDING_COLORS[kind]);
  // The board's front is at x = 0.05, this field at 0.03 and the stripe at 0.02: each layer is
  // nearer the road, so no two share a plane.
  b.Quad(Vector3(0.03f, 4.f, -4.1f), Vector3(0.03f, 7.2f, -4.1f), Vector3(0.03f, 7.2f, 4.1f), Vector3(0.03f, 4.f, 4.1f),
         Vector3(-1, 0, 0));
  b.SetColor(MARKING);
  b.Quad(Vector3(0.02f, 5.0f, -3.2f), Vector3(0.02f, 5.6f, -3.2f), Vector3(0.02f, 5.6f, 1.6f), Vector3(0.02f, 5.0f, 1.6f),
         Vector3(-1, 0, 0));
  return b.Build("Hoarding" + std::to_string(kind));
}

// A post with a head of three lamps (channels 1 to 3, top to bottom) facing both ways along the road.
MeshPtr TrafficLightMesh() {
  MeshBuilder b;
  b.SetColor(POLE);
  b.Cylinder(Vector3(0, 2.2f, 0), 0.09f, 4.4f, 8);
  b.SetColor(Color::Hex(0x23262D));
  b.Box(Vector3(0, 5.1f, 0), Vector3(0.5f, 1.5f, 0.45f));
  const Color32 channels[] = {CHANNEL1, CHANNEL2, CHANNEL3};
  for (int i = 0; i < 3; ++i) {
    b.SetColor(channels[i]);
    // Lamps sit at 5.55, 5.1 and 4.65, within the head's 4.35 to 5.85. Both faces carry the same
    // channel, so each direction sees the same signal.
    for (float s : {1.f, -1.f}) b.Box(Vector3(0, 5.55f - 0.45f * static_cast<float>(i), s * 0.24f), Vector3(0.34f, 0.34f, 0.06f));
  }
  return b.Build("TrafficLight");
}

// A crossbuck over two lamps side by side. The right post's lamps swap channels, so the two posts
// given the same channel blink in turn.
MeshPtr RailwayLightMesh(bool swapped) {
  MeshBuilder b;
  b.SetColor(POLE);
  b.Cylinder(Vector3(0, 2.2f, 0), 0.1f, 4.4f, 8);
  for (float angle : {35.f, -35.f}) {
    b.SetTransform(Vector3(0, 4.2f, 0), Math::Euler(0, 0, angle));
    b.SetColor(KERB_RED);
    b.Box(Vector3(0), Vector3(1.7f, 0.3f, 0.05f));
    // The white bar is smaller but thicker, 0.08 against 0.05, so it stands out on both faces and
    // leaves a red border.
    b.SetColor(MARKING);
    b.Box(Vector3(0), Vector3(1.5f, 0.18f, 0.08f));
  }
  b.SetTransform(Matrix4(1.f));
  b.SetColor(Color::Hex(0x23262D));
  b.Box(Vector3(0, 2.9f, 0), Vector3(1.5f, 0.22f, 0.16f));
  for (float s : {-1.f, 1.f}) {
    b.SetColor(Color::Hex(0x23262D));
    b.Box(Vector3(s * 0.55f, 2.9f, 0), Vector3(0.5f, 0.5f, 0.2f));
    // Unswapped, the lamp at negative x takes CHANNEL1 and the other CHANNEL2; swapped, the
    // reverse. The lamp is deeper than its housing, 0.3 against 0.2, so one box shows on both
    // faces.
    b.SetColor((s < 0) != swapped ? CHANNEL1 : CHANNEL2);
    b.Box(Vector3(s * 0.55f, 2.9f, 0), Vector3(0.36f, 0.36f, 0.3f));
  }
  return b.Build(swapped ? "RailwayLightRight" : "RailwayLightLeft");
}

RoadAssets Build() {
  RegisterLightShader();
  RoadAssets a;
  a.world = Material::Create("Standard", "RoadWorld");
  a.light = Material::Create("Road/ColorMaskLight", "RoadLight");
  a.cityMain = CityMain();
  a.cityStartCap = CityCap(false);
  a.cityEndCap = CityCap(true);
  a.highwayMain = HighwayMain();
  a.highwayStartCap = HighwayCap(false);
  a.highwayEndCap = HighwayCap(true);
  // The array is indexed by the lane count itself, so slots 0 to 2 are left unfilled.
  for (int n = RoadAssets::MIN_JUNCTION_LANES; n <= RoadAssets::MAX_JUNCTION_LANES; ++n)
    a.junction[static_cast<size_t>(n)] = JunctionGround(n);
  a.railway = RailwayGround();
  a.streetLamp = StreetLamp();
  a.treeRound = Tree(false);
  a.treeTall = Tree(true);
  for (int k = 0; k < RoadAssets::BUILDING_KINDS; ++k) a.buildings[static_cast<size_t>(k)] = Building(k);
  for (int k = 0; k < RoadAssets::HOARDING_KINDS; ++k) a.hoardings[static_cast<size_t>(k)] = Hoarding(k);
  a.trafficLight = TrafficLightMesh();
  a.railwayLightLeft = RailwayLightMesh(false);
  a.railwayLightRight = RailwayLightMesh(true);
  return a;
}

}  // namespace

// JunctionGround sizes its mesh by this same function, so mesh and length agree when a margin or
// lane width changes.
float RoadAssets::JunctionLength(int lanes) { return LANE_WIDTH * static_cast<float>(lanes) + 2 * JUNCTION_MARGIN; }

float RoadAssets::RailwayLength() { return LANE_WIDTH * RAILWAY_TRACKS + 2 * RAILWAY_MARGIN; }

const RoadAssets& RoadAssets::Get() {
  // Initialised once, on the first call, which bears the cost of building every mesh; threads
  // calling meanwhile wait for it.
  static const RoadAssets assets = Build();
  return assets;
}

}  // namespace Korvane

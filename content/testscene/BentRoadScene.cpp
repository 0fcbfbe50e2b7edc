/*
 * Builds an endless test road out of simple meshes and drives a camera and a car along it.
 * BuildBentRoad makes the meshes once, places them in a row of segments and attaches two
 * components: Drive moves the camera and the car and sets the bend, and Recycle on each segment
 * moves that segment ahead once the camera has passed it. The bend reaches the shader through the
 * global "_TurnAmount", and both the builder and Drive compute it with the same formula.
 */
#include "content/testscene/BentRoadScene.h"

#include <cmath>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/road/MainLanes.h"

namespace Korvane::TestScene {
namespace {

constexpr float kLaneWidth = MainLanes::SPACING;
constexpr float kSegmentLength = 12.f;
// 17 segments of 12 make a ring 204 long, which is also the distance a recycled piece jumps.
constexpr int kSegments = 17;
// Five lanes centred on x = 0 reach two and a half lane widths to either side.
constexpr float kRoadHalfWidth = 2.5f * kLaneWidth;

const Color kAsphalt = Color::Hex(0x3B4150);
const Color kMarking = Color::Hex(0xF2F2E9);
const Color kKerbRed = Color::Hex(0xE63946);
const Color kGreen1 = Color::Hex(0x5FAE5A);
const Color kGreen2 = Color::Hex(0x3E8E4F);
const Color kOrange = Color::Hex(0xFF8A1F);

// Blends towards white and keeps alpha: 0 returns the colour unchanged, 1 gives white, and a
// channel of 0.2 with amount 0.5 becomes 0.6.
Color Lighter(const Color& c, float amount) {
  return Color(c.r + (1 - c.r) * amount, c.g + (1 - c.g) * amount, c.b + (1 - c.b) * amount, c.a);
}

// Moves the camera along +z and sways the bend.
class Drive : public Component {
 public:
  BentRoadOptions options;
  SceneObject* car = nullptr;
  // Camera and car take the same step, so the 12 units between them at the start are kept. The
  // sine needs a swayPeriod other than 0; with the defaults, time 0 gives sin(2π · 4 / 16) = 1,
  // the full turn of 12.
  void OnUpdate() override {
    float dz = options.speed * Time::DeltaTime();
    Object().Translate(Vector3(0, 0, dz));
    if (car) car->Translate(Vector3(0, 0, dz));
    auto t = static_cast<float>(Time::GameTime()) + options.startTime;
    Shader::SetGlobalFloat("_TurnAmount", options.maxTurn * std::sin(2.f * Math::PI * t / options.swayPeriod));
  }
};

// Moves road pieces that fell behind the camera to the front.
class Recycle : public Component {
 public:
  SceneObject* camera = nullptr;
  // Runs in the late update so that it compares against the camera position Drive has set in this
  // frame.
  void OnLateUpdate() override {
    if (!camera) return;
    Vector3 p = Object().Position();
    // The position is the middle of a piece 12 long, so its far edge is at least 10 behind the
    // camera when it moves. The first piece, at z = -12, jumps once the camera passes z = 4 and
    // lands at 192, one length beyond the last piece at 180.
    if (p.z + kSegmentLength < camera->Position().z - 4.f)
      Object().SetPosition(p + Vector3(0, 0, kSegmentLength * static_cast<float>(kSegments)));
  }
};

struct Assets {
  MaterialPtr lit;
  MeshPtr lane[5], dash, kerb, verge, tree, building[3], block, car;
};

MeshPtr LaneMesh(int band) {
  // A shade lighter towards the middle of the road gives the bands depth.
  float lift = 0.03f * static_cast<float>(2 - std::abs(band - 2));
  return MeshBuilder()
      .SetColor(Lighter(kAsphalt, lift))
      .Box(Vector3(0), Vector3(kLaneWidth, 0.2f, kSegmentLength))
      .Build("Lane");
}

MeshPtr KerbMesh() {
  MeshBuilder b;
  // Eight pieces of 1.5 fill the segment exactly. The number must be even: a segment starts red
  // and ends white, so the stripes carry on across the joint.
  int pieces = 8;
  float len = kSegmentLength / static_cast<float>(pieces);
  for (int i = 0; i < pieces; ++i) {
    b.SetColor(i % 2 ? Color::White() : kKerbRed);
    b.Box(Vector3(0, 0, -kSegmentLength * 0.5f + len * (static_cast<float>(i) + 0.5f)), Vector3(0.6f, 0.3f, len));
  }
  return b.Build("Kerb");
}

MeshPtr TreeMesh() {
  MeshBuilder b;
  b.SetColor(Color::Hex(0x7A5A3A)).Cylinder(Vector3(0, 1.f, 0), 0.25f, 2.f, 8);
  // The lower crown spans heights 1.8 to 4.6 and the upper one 3.9 to 5.3; the overlap leaves no
  // gap between them.
  b.SetColor(kGreen2).BevelBox(Vector3(0, 3.2f, 0), Vector3(2.6f, 2.8f, 2.6f), 0.5f);
  b.SetColor(kGreen1).BevelBox(Vector3(0, 4.6f, 0), Vector3(1.6f, 1.4f, 1.6f), 0.35f);
  return b.Build("Tree");
}

MeshPtr BuildingMesh(const Color& c, float h) {
  MeshBuilder b;
  // Boxes are placed by their centre, so half the height puts the foot on the ground. The roof
  // slab starts at h and stands out 0.2 on each side.
  b.SetColor(c).Box(Vector3(0, h * 0.5f, 0), Vector3(8, h, 8));
  b.SetColor(Lighter(c, 0.35f)).Box(Vector3(0, h + 0.3f, 0), Vector3(8.4f, 0.6f, 8.4f));
  return b.Build("Building");
}

MeshPtr BlockMesh() {
  // Black and yellow stripes over an orange body: the pattern says "danger", not the colour alone.
  MeshBuilder b;
  b.SetColor(kOrange).BevelBox(Vector3(0, 0.6f, 0), Vector3(2.6f, 1.2f, 1.0f), 0.1f);
  for (int i = 0; i < 5; ++i) {
    b.SetColor(i % 2 ? Color::Hex(0x1E2230) : Color::Hex(0xFFC83D));
    // Five stripes of 0.52 cover the full width of 2.6. At z = -0.52 they stand out 0.05 from the
    // body on the side that faces the oncoming camera.
    b.Box(Vector3(-1.04f + 0.52f * static_cast<float>(i), 0.95f, -0.52f), Vector3(0.52f, 0.3f, 0.06f));
  }
  return b.Build("Block");
}

MeshPtr CarMesh() {
  MeshBuilder b;
  b.SetColor(Color::Hex(0x2962FF)).BevelBox(Vector3(0, 0.75f, 0), Vector3(1.9f, 0.7f, 4.0f), 0.2f);
  b.SetColor(Color::Hex(0x1E2230)).BevelBox(Vector3(0, 1.35f, -0.3f), Vector3(1.6f, 0.6f, 2.0f), 0.18f);
  b.SetColor(Color::Hex(0x222222));
  // Turns the cylinders so that their axis runs across the car. The turn maps (0.45, -x, z) to (x,
  // 0.45, z), which is why the wheel height is passed first; at radius 0.45 the wheels touch the
  // ground.
  b.SetTransform(Vector3(0), Math::Euler(0, 0, 90));
  for (float x : {-0.9f, 0.9f})
    for (float z : {-1.3f, 1.3f}) b.Cylinder(Vector3(0.45f, -x, z), 0.45f, 0.35f, 12);
  // Back to identity, or the lamps that follow would be turned as well.
  b.SetTransform(Matrix4(1.f));
  b.SetColor(Color::Hex(0xFFF6C0)).Box(Vector3(-0.6f, 0.8f, 2.0f), Vector3(0.4f, 0.15f, 0.05f));
  b.Box(Vector3(0.6f, 0.8f, 2.0f), Vector3(0.4f, 0.15f, 0.05f));
  b.SetColor(Color::Hex(0xFF1744)).Box(Vector3(-0.6f, 0.85f, -2.0f), Vector3(0.4f, 0.15f, 0.05f));
  b.Box(Vector3(0.6f, 0.85f, -2.0f), Vector3(0.4f, 0.15f, 0.05f));
  return b.Build("Car");
}

SceneObject* Place(World& world, SceneObject* parent, const char* name, const MeshPtr& mesh, const MaterialPtr& mat,
                   const Vector3& pos, float yaw = 0.f) {
  // The position is relative to the parent, so pieces placed under a segment travel with it when
  // it is recycled.
  SceneObject* o = world.CreateObject(name, parent);
  o->SetLocalPosition(pos);
  if (yaw != 0.f) o->SetLocalEulerAngles(Vector3(0, yaw, 0));
  o->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
  o->AddComponent<MeshRenderer>()->SetSharedMaterial(mat);
  return o;
}

}  // namespace

SceneObject* BuildBentRoad(World& world, const BentRoadOptions& options) {
  Assets a;
  a.lit = Material::Create("Standard", "Road");
  for (int i = 0; i < 5; ++i) a.lane[i] = LaneMesh(i);
  a.dash = MeshBuilder().SetColor(kMarking).Box(Vector3(0), Vector3(0.2f, 0.04f, 3.f)).Build("Dash");
  a.kerb = KerbMesh();
  a.verge = MeshBuilder().SetColor(kGreen1).Box(Vector3(0), Vector3(40.f, 0.2f, kSegmentLength)).Build("Verge");
  a.tree = TreeMesh();
  a.building[0] = BuildingMesh(Color::Hex(0xF4D6C6), 9.f);
  a.building[1] = BuildingMesh(Color::Hex(0xC9DDEB), 14.f);
  a.building[2] = BuildingMesh(Color::Hex(0xE9E1B8), 6.f);
  a.block = BlockMesh();
  a.car = CarMesh();

  // Objects are created and their components wired between Begin and End, so the camera, car and
  // options pointers and values are set before construction ends.
  world.BeginConstruction();
  SceneObject* sun = world.CreateObject("Sun");
  sun->SetEulerAngles(Vector3(50, -30, 0));
  sun->AddComponent<Light>();

  SceneObject* cam = world.CreateObject("Camera");
  cam->SetTag("MainCamera");
  cam->SetPosition(Vector3(0, 10.f, -12.f));
  cam->SetEulerAngles(Vector3(22, 0, 0));
  Camera* camera = cam->AddComponent<Camera>();
  camera->fieldOfView = 60.f;
  camera->nearClip = 0.5f;
  camera->farClip = 200.f;

  SceneObject* car = Place(world, nullptr, "Car", a.car, a.lit, Vector3(0, 0.1f, 0));

  for (int s = 0; s < kSegments; ++s) {
    SceneObject* seg = world.CreateObject("Road " + std::to_string(s));
    // Segment 0 starts one length behind the origin, so there is road beneath the camera at z =
    // -12.
    seg->SetPosition(Vector3(0, 0, kSegmentLength * (static_cast<float>(s) - 1.f)));
    for (int lane = 0; lane < 5; ++lane)
      Place(world, seg, "Lane", a.lane[lane], a.lit, Vector3(kLaneWidth * static_cast<float>(lane - 2), -0.1f, 0));
    // The borders between five lanes lie at odd halves of a lane width. Dashes 3 long at z = -3
    // and 3 leave gaps of 3, also across the joint to the next segment.
    for (float x : {-1.5f, -0.5f, 0.5f, 1.5f}) {
      Place(world, seg, "Dash", a.dash, a.lit, Vector3(x * kLaneWidth, 0.02f, -3.f));
      Place(world, seg, "Dash", a.dash, a.lit, Vector3(x * kLaneWidth, 0.02f, 3.f));
    }
    for (float side : {-1.f, 1.f}) {
      // The kerb is 0.6 wide, so 0.3 puts its inner edge on the road's edge; the verge is 40 wide
      // and its centre at 20.6 makes it begin where the kerb ends.
      Place(world, seg, "Kerb", a.kerb, a.lit, Vector3(side * (kRoadHalfWidth + 0.3f), 0.05f, 0));
      Place(world, seg, "Verge", a.verge, a.lit, Vector3(side * (kRoadHalfWidth + 20.6f), -0.15f, 0));
      // The remainders scatter the trees without random numbers, so each build looks the same: 4
      // to 8 beyond the road edge and -4 to 4 along the segment. Segment 1 gives 6 and 1.
      float tx = side * (kRoadHalfWidth + 4.f + static_cast<float>((s * 7) % 5));
      Place(world, seg, "Tree", a.tree, a.lit, Vector3(tx, 0, static_cast<float>((s * 5) % 9) - 4.f));
      // Left buildings stand where s divides by 3 and right ones where s + 1 does, so no segment
      // has both.
      if ((s + (side > 0 ? 1 : 0)) % 3 == 0)
        Place(world, seg, "Building", a.building[(s / 3) % 3], a.lit, Vector3(side * (kRoadHalfWidth + 16.f), 0, 0));
    }
    // Blocks stand on odd segments from 3 on, which leaves the first stretch free. Segments 3, 5
    // and 7 use lanes 4, 0 and 1.
    if (s >= 3 && s % 2 == 1) {
      int lane = (s * 3) % 5;
      Place(world, seg, "Block", a.block, a.lit, Vector3(kLaneWidth * static_cast<float>(lane - 2), 0, 0));
    }
    seg->AddComponent<Recycle>()->camera = cam;
  }
  Drive* drive = cam->AddComponent<Drive>();
  drive->options = options;
  drive->car = car;
  world.EndConstruction();

  // The two keywords are opposites and are switched together. Setting the turn here as well bends
  // a frame drawn before Drive has run its first update.
  Shader::EnableKeyword("WORLD_BEND_ON");
  Shader::DisableKeyword("WORLD_BEND_OFF");
  Shader::SetGlobalFloat("_TurnAmount",
                         options.maxTurn * std::sin(2.f * Math::PI * options.startTime / options.swayPeriod));
  return cam;
}

}  // namespace Korvane::TestScene

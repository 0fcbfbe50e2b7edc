/*
 * Builds the road's other vehicles out of components on a root object it is given. Register only
 * files the builder functions by name; the first builder to run calls Assets, which makes the
 * meshes, materials and damage data once for all copies. For a road vehicle the builder adds the
 * rigid body, Damage, MaterialSwap and the vehicle component, and DressVehicle then hangs body
 * areas, wheels, shadow and lamps on the root and fills the lists of those components. The parked
 * police block and the train put their parts together themselves. Components keep plain pointers
 * into the shared assets, so those must stay put for the whole run.
 */
#include "content/vehicles/TrafficCars.h"

#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "content/abilities/CargoTruck.h"
#include "content/audio/GameSounds.h"
#include "content/laneobjects/LaneObjectTemplates.h"
#include "content/records/LevelContent.h"
#include "content/vehicles/CarMeshes.h"
#include "content/vehicles/TrafficColors.h"
#include "content/vehicles/TrafficMeshes.h"
#include "content/vehicles/TrafficShaders.h"
#include "content/vehicles/VehiclePaint.h"
#include "content/vehicles/VehicleShaders.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/core/TemplateRegistry.h"
#include "game/damage/Damage.h"
#include "game/damage/DamageTrigger.h"
#include "game/fx/MaterialSwap.h"
#include "game/laneobjects/GhostColliders.h"
#include "game/laneobjects/ValuableDrop.h"
#include "game/laneobjects/VehicleBlock.h"
#include "game/skins/CustomPart.h"
#include "game/vehicles/ChaseVehicle.h"
#include "game/vehicles/GroundedFollow.h"
#include "game/vehicles/Headlights.h"
#include "game/vehicles/Siren.h"
#include "game/vehicles/TrafficVehicle.h"
#include "game/vehicles/Train.h"
#include "game/vehicles/Wheel.h"
#include "game/vehicles/WheelSpin.h"

namespace Korvane::TrafficCars {
namespace {

using TrafficMeshes::Model;

constexpr float RIM_MESH_RADIUS = CarMeshes::WHEEL_RADIUS;  // the shared rim and tyre are built this size
constexpr float SIREN_SPEED = 3.f;                          // light phase swings about two times a second
constexpr float BONE_HEIGHT = 0.45f;
constexpr int MODEL_COUNT = 5;
constexpr int CAR_MODEL_COUNT = 4;  // the models traffic draws from; the police drive the fifth

// Damage mesh copies held ready per model, so a first dent in play allocates nothing. Counted over
// bot drives of 60 to 1800 s: at most 7 cars of one model carried marks at once at the shipped traffic
// cap of 14 (the cars out, and dented ones parked until their next trip), 11 at four times the cap;
// the police (chase cars and blocks) at most 2.
int DamageCopyStock(Model model) {
  const Content::GameSceneSettings& scene = Content::GameSceneRecord();
  // Chase cars and parked blocks wear the same police model and so draw on one stock: the chase
  // cap plus one.
  if (model == Model::Police) return scene.maxActiveChase + 1;
  // The cap is shared out over the four models, rounded up, and four more are added. A cap of 14
  // gives (14 + 3) / 4 = 4 in whole numbers, plus 4 = 8, one above the 7 seen in the drives; a cap
  // of 56 gives 14 + 4 = 18.
  return (scene.maxActiveTraffic + CAR_MODEL_COUNT - 1) / CAR_MODEL_COUNT + 4;
}

// A negative index from the lookup is replaced by the default layer, so callers can pass the
// result straight to SetLayer.
int Layer(const char* name) {
  const int layer = Physics::NameToLayer(name);
  return layer >= 0 ? layer : Physics::DEFAULT_LAYER;
}

// The body bone keeps the rig convention of every vehicle: its x axis to the vehicle's left, y
// forwards and z up, so the look-ahead rays run along its up axis.
Quaternion BoneRestRotation() {
  // The three columns are the bone's x, y and z axes in the root's space. x cross y gives z here,
  // so the matrix is a true rotation; with one sign flipped it would be a mirror, which quat_cast
  // cannot turn into a quaternion.
  glm::mat3 m(Vector3(-1, 0, 0), Vector3(0, 0, 1), Vector3(0, 1, 0));
  return glm::quat_cast(m);
}

// Everything one model's copies share: body, damage data, skin parts and materials.
struct ModelAssets {
  TrafficMeshes::Body body;
  DamageInfo damage;
  CustomPaintJob paintJob;
  CustomWheel wheel;
  MaterialPtr paint, burnt;
};

// Vehicles keep the addresses of the paint job, wheel, damage data and physics materials in here,
// not copies, so a change to one of them reaches every car that uses it.
struct Shared {
  ModelAssets models[MODEL_COUNT];
  MeshPtr tyre, shadow, glow, pool, lightBar, locomotive, wagons[3];
  MaterialPtr rim, tyreMaterial, shadowMaterial, glowMaterial, poolMaterial, siren, train;
  PhysicsMaterial metal{0.25f, 0.f}, rubber{0.9f, 0.f};
};

Shared& Assets() {
  // Built on the first call and kept until the program ends. The lambda takes no address of its
  // local, so returning it by value is fine; pointers are handed out only from the finished
  // static.
  static Shared s = [] {
    // The shaders go in before the materials below ask for them by name.
    VehicleShaders::Register();
    TrafficShaders::Register();
    Shared a;
    const MeshPtr rim = CarMeshes::BuildTrafficRim();
    for (int m = 0; m < MODEL_COUNT; ++m) {
      const auto model = static_cast<Model>(m);
      ModelAssets& ma = a.models[m];
      ma.body = TrafficMeshes::BuildBody(model);
      // Damage data points at the same mesh and groups that BuildBody made together: the groups
      // hold vertex and blend shape indexes of exactly this mesh, so the two must be replaced as a
      // pair.
      ma.damage.generatedMesh = ma.body.mesh;
      ma.damage.damageGroups = ma.body.groups;
      ma.damage.copyStock = DamageCopyStock(model);
      ma.paintJob.displayName = "Traffic";
      ma.paintJob.usesChannel1 = ma.paintJob.usesChannel2 = ma.paintJob.usesChannel3 = true;
      ma.paintJob.mask = TrafficMeshes::PaintMask(model);
      ma.wheel.displayName = "Traffic";
      ma.wheel.usesChannel1 = ma.wheel.usesChannel2 = ma.wheel.usesChannel3 = true;
      // All models share one rim mesh; DressVehicle scales each wheel object to its model's
      // radius.
      ma.wheel.mesh = rim;
      ma.paint = Material::Create(VehiclePaint::PAINT_SHADER, "TrafficPaint" + std::to_string(m));
      ma.paint->SetTexture("_PaintJobMask", ma.paintJob.mask);
      ma.burnt = Material::Create(TrafficShaders::BURNT, "TrafficBurnt" + std::to_string(m));
    }
    a.tyre = CarMeshes::BuildTrafficTyre();
    a.shadow = CarMeshes::BuildShadow();
    a.glow = TrafficMeshes::BuildGlow();
    a.pool = TrafficMeshes::BuildLightPool();
    a.lightBar = TrafficMeshes::BuildLightBar();
    a.locomotive = TrafficMeshes::BuildLocomotive();
    // The index is the kind of wagon: 0 is the box car, 1 the tank car, 2 the container flat.
    // BuildTrain picks by these numbers.
    for (int k = 0; k < 3; ++k) a.wagons[k] = TrafficMeshes::BuildWagon(k);
    a.rim = Material::Create(VehiclePaint::WHEEL_SHADER, "TrafficRim");
    a.tyreMaterial = Material::Create(VehiclePaint::WHEEL_SHADER, "TrafficTyre");
    a.tyreMaterial->SetColor("_Color1", Color::Hex(0x24262B));
    a.tyreMaterial->SetFloat("_Reflection1", 0.08f);
    a.shadowMaterial = Material::Create("Unlit/Transparent", "TrafficShadow");
    a.glowMaterial = Material::Create(TrafficShaders::GLOW, "HeadlightGlow");
    a.poolMaterial = Material::Create(TrafficShaders::GLOW, "HeadlightPool");
    a.poolMaterial->SetColor("_Color", Color(1.f, 0.94f, 0.78f, 0.35f));
    a.siren = Material::Create(TrafficShaders::SIREN, "PoliceSiren");
    a.train = Material::Create(TrafficShaders::TRAIN, "Train");
    return a;
  }();
  return s;
}

SceneObject* Child(SceneObject& parent, const std::string& name, const Vector3& localPosition) {
  SceneObject* o = parent.GetWorld().CreateObject(name, &parent);
  o->SetLocalPosition(localPosition);
  return o;
}

// The size is set but not the centre, so callers place the object at the middle of the box they
// want, as the damage areas do, or set the centre afterwards, as the train does.
BoxCollider* AddBox(SceneObject& o, const Vector3& size, int layer) {
  o.SetLayer(layer);
  auto* box = o.AddComponent<BoxCollider>();
  box->SetSize(size);
  return box;
}

// Mesh and material are handed over as shared ones: changing a colour on the tyre material, say,
// would change the tyres of all vehicles.
void AddMesh(SceneObject& o, const MeshPtr& mesh, const MaterialPtr& material) {
  o.AddComponent<MeshFilter>()->SetSharedMesh(mesh);
  o.AddComponent<MeshRenderer>()->SetSharedMaterial(material);
}

// The parts every road vehicle of the traffic has, around the given vehicle component: body and its
// areas, wheels, ground shadow, lamps' glow, the burnt look and the sounds. Returns the body renderer.
struct Dressed {
  SkinnedMeshRenderer* body = nullptr;
  SceneObject* bone = nullptr;
};

// The root must already carry a MaterialSwap, which is fetched and used here without a check. The
// damage and vehicle references must belong to the same root, since their lists are filled with
// its children.
Dressed DressVehicle(SceneObject& root, RoadVehicle& vehicle, Model model, Damage& damage, bool glows) {
  Shared& a = Assets();
  ModelAssets& ma = a.models[static_cast<int>(model)];
  const TrafficMeshes::Shape& shape = TrafficMeshes::ShapeOf(model);
  const int layer = Layer("Vehicle");
  Dressed d;

  d.bone = Child(root, "Body", Vector3(0, BONE_HEIGHT, 0));
  d.bone->SetLocalRotation(BoneRestRotation());

  SceneObject* meshObj = Child(root, "BodyMesh", Vector3(0));
  meshObj->SetLayer(layer);
  d.body = meshObj->AddComponent<SkinnedMeshRenderer>();
  d.body->SetSharedMaterial(ma.paint);
  d.body->SetSharedMesh(ma.body.mesh);
  // The renderer is listed with its normal and its burnt material, so the swap has both looks at
  // hand.
  root.GetComponent<MaterialSwap>()->burnableRenderers.emplace_back(d.body, ma.paint, ma.burnt);

  for (size_t i = 0; i < shape.areas.size(); ++i) {
    const TrafficMeshes::Area& area = shape.areas[i];
    SceneObject* o = Child(root, std::string("DamageArea") + area.name, area.box.center);
    AddBox(*o, area.box.Size(), layer);
    auto* trigger = o->AddComponent<DamageTrigger>();
    // The index is the area's place in the shape's list. Dents builds its groups in the same
    // order, so the box with index 4 and the dent with index 4 both mean the roof.
    trigger->areaIndex = static_cast<int>(i);
    damage.bodytriggers.push_back(trigger);
  }

  // Wheels: the first axle's pair are the front wheels; the last axle's the back ones.
  auto* spin = root.AddComponent<WheelSpin>();
  spin->radius = shape.wheelRadius;
  // Brings the shared rim and tyre to this model's radius: mesh radius times scale is the wheel
  // radius. The tyre is a child of the rim object and inherits the scale.
  const float scale = shape.wheelRadius / RIM_MESH_RADIUS;
  for (size_t axle = 0; axle < shape.axles.size(); ++axle)
    for (int side = 0; side < 2; ++side) {
      const float x = side == 0 ? -shape.wheelX : shape.wheelX;
      // The centre sits one radius above the root's origin, so the wheel just touches the ground
      // at height 0.
      const Vector3 centre(x, shape.wheelRadius, shape.axles[axle]);
      // Middle axles keep None. The lorry has three axles, so axle 0 gets the front indexes, axle
      // 1 none and axle 2 the back ones.
      WheelIndex index = WheelIndex::None;
      if (axle == 0)
        index = side == 0 ? WheelIndex::FrontLeft : WheelIndex::FrontRight;
      else if (axle + 1 == shape.axles.size())
        index = side == 0 ? WheelIndex::BackLeft : WheelIndex::BackRight;
      SceneObject* w = Child(root, "Wheel" + std::to_string(axle) + (side == 0 ? "L" : "R"), centre);
      w->SetLocalScale(Vector3(scale));
      AddMesh(*w, ma.wheel.mesh, a.rim);
      auto* wheel = w->AddComponent<Wheel>();
      wheel->wheelIndex = index;
      SceneObject* tyre = Child(*w, "Tyre", Vector3(0));
      AddMesh(*tyre, a.tyre, a.tyreMaterial);
      wheel->tyreRenderer = tyre->GetComponent<MeshRenderer>();
      // The collider hangs on the root, not on the wheel, so it neither inherits the wheel's scale
      // nor turns with it. That is why its width is multiplied by the scale here, while the radius
      // is already the final one.
      SceneObject* c = Child(root, w->Name() + "Collider", centre);
      c->SetTag("WheelCollider");
      wheel->wheelCollider =
          AddBox(*c, Vector3(CarMeshes::WHEEL_WIDTH * scale, 2 * shape.wheelRadius, 2 * shape.wheelRadius), layer);
      wheel->wheelCollider->SetMaterial(&a.rubber);
      // Damage and WheelSpin each get their own list, one of Wheel components and one of objects,
      // both in axle order with left before right.
      damage.wheels.push_back(wheel);
      spin->wheels.push_back(w);
    }
  damage.info = &ma.damage;
  damage.metalMaterial = &a.metal;
  damage.rubberMaterial = &a.rubber;

  // Look-ahead rays: across the front, just beyond the bumper, in the bone's space.
  if (auto* traffic = dynamic_cast<TrafficVehicle*>(&vehicle)) {
    traffic->bodyBone = d.bone;
    // Three rays start at 70 percent of the half width to either side and in the middle. They are
    // worked out in root space and then turned into bone space, so the bone's position and
    // rotation must be set by now. On the hatchback the point (0.63, 0.62, 2.26) becomes (-0.63,
    // 2.26, 0.17) in the bone: x flipped, forwards on y, height less 0.45 on z.
    const float hw = shape.halfWidth * 0.7f;
    for (float x : {-hw, 0.f, hw})
      traffic->frontRayOrigins.push_back(
          d.bone->InverseTransformPoint(root.TransformPoint(Vector3(x, shape.rayHeight, shape.frontZ + 0.2f))));
  }

  // Lifted a little so that it does not flicker against the road surface.
  SceneObject* shadow = Child(root, "Shadow", Vector3(0.f, 0.015f, 0.f));
  // Reaches 0.3 beyond each side and 0.4 beyond each end: 2.4 by 4.75 for the hatchback.
  shadow->SetLocalScale(Vector3(2.f * shape.halfWidth + 0.6f, 1.f, shape.length + 0.8f));
  AddMesh(*shadow, a.shadow, a.shadowMaterial);
  auto* grounded = shadow->AddComponent<GroundedFollow>();
  grounded->applyScale = true;
  grounded->followRenderer = d.body;
  vehicle.groundedFollow = grounded;

  if (glows) {
    auto* lamps = root.AddComponent<Headlights>();
    for (const Vector3& h : shape.headlights) {
      // Moved forward from the lamp, so the flat glow stands clear of the bumper and is not hidden
      // by it.
      SceneObject* g = Child(root, "Glow", h + Vector3(0, 0, 0.12f));
      g->SetLocalScale(Vector3(1.1f, 0.8f, 1.f));
      AddMesh(*g, a.glow, a.glowMaterial);
      lamps->glows.push_back(g->GetComponent<MeshRenderer>());
    }
    // The pool is 6 long with its centre 3.2 ahead of the front, so it runs from 0.2 to 6.2 in
    // front of the car. At 0.03 it lies above the shadow's 0.015, which keeps the two apart.
    SceneObject* pool = Child(root, "LightPool", Vector3(0, 0.03f, shape.frontZ + 3.2f));
    pool->SetLocalScale(Vector3(2.f * shape.halfWidth + 0.8f, 1.f, 6.f));
    AddMesh(*pool, a.pool, a.poolMaterial);
    // Listed with the lamp glows, so Headlights deals with the pool and the glows as one set.
    lamps->glows.push_back(pool->GetComponent<MeshRenderer>());
  }

  vehicle.crashSounds = GameSounds::Find(GameSounds::CRASH);
  return d;
}

// A kinematic body without gravity is moved by its script and not by forces. Mass and angular drag
// take effect only once something turns kinematic off.
void AddBody(SceneObject& root, float mass) {
  auto* body = root.AddComponent<RigidBody>();
  body->SetMass(mass);
  body->SetKinematic(true);
  body->SetUseGravity(false);
  body->SetAngularDrag(0.3f);
}

AudioSource* AddSource(SceneObject& o, float minDistance, float maxDistance) {
  auto* source = o.AddComponent<AudioSource>();
  source->SetSpatial(true);
  source->SetDistances(minDistance, maxDistance);
  return source;
}

// Returns the vehicle so that the cargo truck can put its load on it. Damage and MaterialSwap must
// be added before DressVehicle runs, because it fills them in.
TrafficVehicle* BuildTraffic(SceneObject& root, Model model, float mass, bool dropsValuables) {
  root.SetLayer(Layer("Vehicle"));
  AddBody(root, mass);
  AudioSource* audio = AddSource(root, 6.f, 90.f);
  auto* damage = root.AddComponent<Damage>();
  root.AddComponent<GhostColliders>();
  root.AddComponent<MaterialSwap>();
  auto* vehicle = root.AddComponent<TrafficVehicle>();
  vehicle->canNudge = true;
  const ModelAssets& ma = Assets().models[static_cast<int>(model)];
  vehicle->paintJobSkin = &ma.paintJob;
  vehicle->wheelSkin = &ma.wheel;
  DressVehicle(root, *vehicle, model, *damage, true);
  if (dropsValuables) {
    // Vans and lorries carry goods: destroyed, they scatter cash, now and then gold.
    auto* drop = root.AddComponent<ValuableDrop>();
    // The drops are looked up when a vehicle is built and not in Register, so the lane object
    // templates need to be registered only before the first van or lorry is built.
    drop->cashTemplate = TemplateRegistry::Find(LaneObjectTemplates::CASH_NOTE);
    drop->goldTemplate = TemplateRegistry::Find(LaneObjectTemplates::GOLD_COIN);
    drop->cashDropCount = 4;
    drop->goldDropCount = 2;
  }
  auto* horn = root.AddComponent<VehicleHorn>();
  // The horn plays through the source on the root, which has a shorter reach than the siren's own.
  horn->source = audio;
  horn->hornSounds = GameSounds::Find(GameSounds::HORN);
  return vehicle;
}

// The light bar on the roof, with the siren's sound beside it.
Siren* AddSiren(SceneObject& root, const TrafficMeshes::Shape& shape) {
  // The position comes from the shape, and of the shapes only the police one sets a light bar
  // position.
  SceneObject* bar = Child(root, "LightBar", shape.lightBar);
  bar->SetLayer(Layer("Vehicle"));
  AddMesh(*bar, Assets().lightBar, Assets().siren);
  AudioSource* source = AddSource(*bar, 8.f, 140.f);
  // One sound is drawn per built car and kept as its clip. Without a siren group the source stays
  // without a clip, and the lights work as before.
  if (const SoundGroup* sound = GameSounds::Find(GameSounds::SIREN)) source->SetClip(sound->GetRandomSound());
  source->SetLoop(true);
  source->SetVolume(0.55f);
  auto* siren = bar->AddComponent<Siren>();
  siren->speed = SIREN_SPEED;
  return siren;
}

void BuildPolice(SceneObject& root) {
  root.SetLayer(Layer("Vehicle"));
  AddBody(root, 1500.f);
  AddSource(root, 6.f, 90.f);
  auto* damage = root.AddComponent<Damage>();
  root.AddComponent<GhostColliders>();
  root.AddComponent<MaterialSwap>();
  auto* police = root.AddComponent<PoliceVehicle>();
  const ModelAssets& ma = Assets().models[static_cast<int>(Model::Police)];
  // The preset name is the constant the palette itself uses, so this lookup finds it.
  police->colorPreset = TrafficColors::Find(TrafficColors::POLICE);
  police->paintJob = &ma.paintJob;
  police->wheelPart = &ma.wheel;
  // Passing false leaves out the Headlights component, the lamp glows and the light pool.
  DressVehicle(root, *police, Model::Police, *damage, false);
  police->siren = AddSiren(root, TrafficMeshes::ShapeOf(Model::Police));
}

// A police car parked across a lane: a lane block that dents and flies but never drives.
void BuildPoliceBlock(SceneObject& root) {
  // Repeats the body, area and wheel steps of DressVehicle, which wants a RoadVehicle and would
  // add wheel spin, wheel colliders and a ground shadow that a parked block does without. A change
  // to how areas or wheels are set up there is likely needed here too.
  Shared& a = Assets();
  ModelAssets& ma = a.models[static_cast<int>(Model::Police)];
  const TrafficMeshes::Shape& shape = TrafficMeshes::ShapeOf(Model::Police);
  const int layer = Layer("Obstacle");
  root.SetLayer(layer);
  // AddBody is not used, since its kinematic setting would keep a hit from pushing the car away.
  auto* body = root.AddComponent<RigidBody>();
  body->SetMass(1500.f);
  body->SetAngularDrag(0.3f);
  AddSource(root, 6.f, 90.f);
  auto* damage = root.AddComponent<Damage>();
  root.AddComponent<GhostColliders>();
  auto* swap = root.AddComponent<MaterialSwap>();
  auto* block = root.AddComponent<VehicleBlock>();
  block->causeVehicleCrash = true;
  block->onHitSoundGroup = GameSounds::Find(GameSounds::CRASH);
  block->colorPreset = TrafficColors::Find(TrafficColors::POLICE);
  block->paintJob = &ma.paintJob;
  block->wheelPart = &ma.wheel;

  SceneObject* meshObj = Child(root, "BodyMesh", Vector3(0));
  meshObj->SetLayer(layer);
  auto* skinned = meshObj->AddComponent<SkinnedMeshRenderer>();
  skinned->SetSharedMaterial(ma.paint);
  skinned->SetSharedMesh(ma.body.mesh);
  swap->burnableRenderers.emplace_back(skinned, ma.paint, ma.burnt);
  for (size_t i = 0; i < shape.areas.size(); ++i) {
    const TrafficMeshes::Area& area = shape.areas[i];
    SceneObject* o = Child(root, std::string("DamageArea") + area.name, area.box.center);
    AddBox(*o, area.box.Size(), layer);
    o->AddComponent<DamageTrigger>()->areaIndex = static_cast<int>(i);
    damage->bodytriggers.push_back(o->GetComponent<DamageTrigger>());
  }
  const float scale = shape.wheelRadius / RIM_MESH_RADIUS;
  for (size_t axle = 0; axle < shape.axles.size(); ++axle)
    for (int side = 0; side < 2; ++side) {
      SceneObject* w = Child(root, "Wheel" + std::to_string(axle) + (side == 0 ? "L" : "R"),
                             Vector3(side == 0 ? -shape.wheelX : shape.wheelX, shape.wheelRadius, shape.axles[axle]));
      w->SetLocalScale(Vector3(scale));
      AddMesh(*w, ma.wheel.mesh, a.rim);
      auto* wheel = w->AddComponent<Wheel>();
      // The cast relies on the order of the enum: the front axle gives 0 on the left and 1 on the
      // right, the other axle 3 on the left and 2 on the right. Reordering WheelIndex would mix up
      // these wheels, while DressVehicle goes by name.
      wheel->wheelIndex = static_cast<WheelIndex>(axle == 0 ? side : 3 - side);
      SceneObject* tyre = Child(*w, "Tyre", Vector3(0));
      AddMesh(*tyre, a.tyre, a.tyreMaterial);
      wheel->tyreRenderer = tyre->GetComponent<MeshRenderer>();
      damage->wheels.push_back(wheel);
    }
  damage->info = &ma.damage;
  block->siren = AddSiren(root, shape);
}

void BuildTrain(SceneObject& root) {
  Shared& a = Assets();
  const int layer = Layer("Vehicle");
  root.SetLayer(layer);
  AddBody(root, 60000.f);
  root.AddComponent<Train>();
  using namespace TrafficMeshes;
  // The locomotive plus two wagons, each with the gap before it. Starting at half of this puts the
  // middle of the train on the root.
  const float length = LOCOMOTIVE_LENGTH + 2 * (WAGON_LENGTH + COUPLING_GAP);
  float front = length / 2;
  // Places a car with its front end at the running mark, then moves the mark back by the car's
  // length and a gap. The order of the calls is therefore the order of the train, and the last
  // wagon ends at minus half the length.
  auto car = [&](const char* name, const MeshPtr& mesh, float carLength, float height) {
    SceneObject* o = Child(root, name, Vector3(0, 0, front - carLength / 2));
    AddMesh(*o, mesh, a.train);
    auto* box = AddBox(*o, Vector3(TRAIN_WIDTH, height - RAIL_TOP, carLength), layer);
    // The object stands at height 0, so the box is raised to cover just the part from the top of
    // the rails to the roof.
    box->SetCenter(Vector3(0, RAIL_TOP + (height - RAIL_TOP) / 2, 0));
    front -= carLength + COUPLING_GAP;
    return o;
  };
  SceneObject* loco = car("Locomotive", a.locomotive, LOCOMOTIVE_LENGTH, LOCOMOTIVE_HEIGHT);
  car("Wagon1", a.wagons[0], WAGON_LENGTH, WAGON_HEIGHT);
  // Number 2 is the container flat.
  car("Wagon2", a.wagons[2], WAGON_LENGTH, WAGON_HEIGHT);
  for (float x : {-0.9f, 0.9f}) {
    // Height and sideways place match the head lamps in BuildLocomotive, a little ahead of their
    // faces. If the lamps there move, these must follow.
    SceneObject* g = Child(*loco, "Glow", Vector3(x, 2.05f, LOCOMOTIVE_LENGTH / 2 + 0.15f));
    g->SetLocalScale(Vector3(1.3f));
    AddMesh(*g, a.glow, a.glowMaterial);
  }
  auto* sound = root.AddComponent<TrainSound>();
  // Rumble and horn have a source each, so the horn can sound over the looping rumble, and it
  // carries further: 250 against 160.
  sound->rumble = AddSource(*loco, 10.f, 160.f);
  if (const SoundGroup* rumble = GameSounds::Find(GameSounds::TRAIN_RUMBLE))
    sound->rumble->SetClip(rumble->GetRandomSound());
  sound->rumble->SetLoop(true);
  sound->horn = AddSource(*loco, 15.f, 250.f);
  sound->hornSounds = GameSounds::Find(GameSounds::TRAIN_HORN);
}

}  // namespace

void Register() {
  static bool registered = false;
  // A second registration of the same names is kept out by this flag.
  if (registered) return;
  registered = true;
  TemplateRegistry::Register(HATCHBACK, [](SceneObject& root) { BuildTraffic(root, Model::Hatchback, 1000.f, false); });
  TemplateRegistry::Register(SALOON, [](SceneObject& root) { BuildTraffic(root, Model::Saloon, 1300.f, false); });
  TemplateRegistry::Register(VAN, [](SceneObject& root) { BuildTraffic(root, Model::Van, 2200.f, true); });
  TemplateRegistry::Register(LORRY, [](SceneObject& root) { BuildTraffic(root, Model::Lorry, 9000.f, true); });
  // The same lorry as above, with the load added once it is fully dressed.
  TemplateRegistry::Register(CARGO_TRUCK, [](SceneObject& root) {
    CargoTruck::AddLoad(root, *BuildTraffic(root, Model::Lorry, 9000.f, true));
  });
  TemplateRegistry::Register(POLICE, BuildPolice);
  TemplateRegistry::Register(POLICE_BLOCK, BuildPoliceBlock);
  TemplateRegistry::Register(TRAIN, BuildTrain);
}

}  // namespace Korvane::TrafficCars

// The damage model of a vehicle: hits on the body's areas dent the mesh (one blend shape per area)
// and mark it (the area's vertex colours turn white); under the player's car a ray per wheel finds
// tyre-bursting objects, and a tyreless wheel grinds and asks for sparks. The amounts live in the
// damage record passed to each operation, so the player's damage is saved with the game.
#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Event.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"
#include "game/core/WheelIndex.h"
#include "game/damage/DamageInfo.h"

namespace Korvane {

class Animator;
class DamageTrigger;
class RoadVehicle;
class SkinnedMeshRenderer;
class Wheel;
struct Contact;
struct PhysicsMaterial;
namespace Data {
class VisualDamage;
}

class Damage : public Component {
 public:
  static constexpr float HIT_DAMAGE = 25.f;
  static constexpr float DEFAULT_WHEEL_RAY_LENGTH = 0.4f;
  static constexpr float GRIND_MIN_SQR_SPEED = 5.f;  // a tyreless wheel grinds above this
  static constexpr int VERTEX_COLOR_CAPACITY = 5000;
  inline static const char* TYRE_EFFECTOR_TAG = "TyreEffector";

  // Class-wide.
  static Event<Vector3>& OnTyreBustEvent();         // the wheel's world position
  static Event<Wheel*>& RequestWheelSparksEvent();  // a grinding wheel without sparks

  // Authored.
  DamageInfo* info = nullptr;
  Animator* vehicleAnimator = nullptr;  // holds the four wheel layers
  std::vector<DamageTrigger*> bodytriggers;
  float wheelRayLength = DEFAULT_WHEEL_RAY_LENGTH;
  const PhysicsMaterial* metalMaterial = nullptr;   // wheel collider surface without its tyre
  const PhysicsMaterial* rubberMaterial = nullptr;  // and with it
  std::vector<Wheel*> wheels;

  DamageInfo* Info() const { return info; }
  const std::vector<Wheel*>& Wheels() const { return wheels; }
  // The mesh the body draws: the model's generated mesh until the first damage mark, then a copy of
  // the vehicle's own until the marks are cleared (or the vehicle goes).
  const MeshPtr& DamageMesh() const { return damageMesh; }
  bool HasOwnMesh() const { return ownCopy; }
  SkinnedMeshRenderer* BodyRenderer() const { return renderer; }

  // Redraw every area / every wheel from the record.
  void UpdateBodyDamage(const Data::VisualDamage* status);
  void UpdateWheelDamage(const Data::VisualDamage* status);
  bool TryClearBodyDamage(Data::VisualDamage* status);
  bool TryClearWheelDamage(Data::VisualDamage* status);
  void ApplyBodyDamageAllNoVertexColor(Data::VisualDamage* status, float amount);
  // Damages the area whose collider the contact touched, unless it was hit already this frame.
  // True when such an area was found, whether or not it could take more damage.
  bool ApplyBodyDamageFromContactPoint(Data::VisualDamage* status, const Contact& contact);
  bool TryApplyBodyDamage(Data::VisualDamage* status, int groupIndex, float amount);
  // Paints the area's vertices in the scratch list grey level rgbColor; false when they have it.
  bool TryWriteVertexColors(const DamageGroup& group, uint8_t rgbColor);
  void ClearTriggers();
  // Once per frame of the player's car: tyre bursts, grinding and sparks.
  void UpdateWheelRaycast(Data::VisualDamage* status);

  static std::string_view GetNameFromWheelIndex(WheelIndex wheel);

  void OnCreate() override;
  void OnDestroy() override;

 private:
  const DamageGroup* Group(int index) const;
  void ShowWheel(Wheel& wheel, bool damaged);
  bool ReadColors();
  void WriteColors();
  // Gives the renderer another mesh, keeping its blend shape weights (the dents).
  void DrawMesh(const MeshPtr& mesh);
  void GiveBackOwnMesh();

  static std::vector<Color32>& VertexColors();

  MeshPtr damageMesh;
  DamageInfo* user = nullptr;  // the model this vehicle was created with: its mesh, its stock of copies
  bool ownCopy = false;        // damageMesh is the vehicle's own copy, taken from the user's stock
  bool colorsChanged = false;  // the scratch list differs from damageMesh since it was read
  SkinnedMeshRenderer* renderer = nullptr;
  RoadVehicle* vehicle = nullptr;
};

}  // namespace Korvane

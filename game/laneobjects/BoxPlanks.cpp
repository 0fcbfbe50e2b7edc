#include "game/laneobjects/BoxPlanks.h"

#include "engine/core/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"

namespace Korvane {

void BoxPlanks::OnCreate() {
  pieces.resize(planks.size());
  for (size_t i = 0; i < planks.size(); ++i) pieces[i].scale = planks[i]->LocalScale();
}

bool BoxPlanks::Showing() const { return Object().ActiveSelf(); }

void BoxPlanks::Burst(const Vector3& position, const Vector3& velocity) {
  Object().SetPositionAndRotation(position, Quaternion(1, 0, 0, 0));
  Object().SetActive(true);
  age = 0;
  for (size_t i = 0; i < planks.size(); ++i) {
    SceneObject* plank = planks[i];
    // One draw per statement, last component first: the order of a call's arguments differs between
    // compilers, and this is the order the desktop build has always drawn them in.
    const float outZ = Random::Range(-1.f, 1.f);
    const float outY = Random::Range(0.6f, 1.4f);
    const float outX = Random::Range(-1.f, 1.f);
    const float burstSpeed = Random::Range(5.f, 9.f);
    pieces[i].velocity = velocity * 0.5f + Math::Normalized(Vector3(outX, outY, outZ)) * burstSpeed;
    const float spinZ = Random::Range(-540.f, 540.f);
    const float spinY = Random::Range(-360.f, 360.f);
    const float spinX = Random::Range(-540.f, 540.f);
    pieces[i].spin = Vector3(spinX, spinY, spinZ);
    plank->SetLocalScale(pieces[i].scale);
  }
}

void BoxPlanks::OnUpdate() {
  const float dt = Time::DeltaTime();
  age += dt;
  if (age >= LIFE) {
    Object().SetActive(false);
    return;
  }
  const float shrink = age > LIFE - SHRINK_TIME ? (LIFE - age) / SHRINK_TIME : 1.f;
  for (size_t i = 0; i < planks.size(); ++i) {
    SceneObject* plank = planks[i];
    Piece& p = pieces[i];
    p.velocity.y -= GRAVITY * dt;
    Vector3 at = plank->Position() + p.velocity * dt;
    if (at.y < FLOOR_Y) {
      // A dull bounce that soon settles, sliding to a stop.
      at.y = FLOOR_Y;
      p.velocity = Vector3(p.velocity.x * 0.5f, -p.velocity.y * 0.3f, p.velocity.z * 0.5f);
      p.spin *= 0.5f;
    }
    plank->SetPosition(at);
    plank->RotateLocal(p.spin * dt);
    plank->SetLocalScale(p.scale * shrink);
  }
}

}  // namespace Korvane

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
    const Vector3 out =
        Math::Normalized(Vector3(Random::Range(-1.f, 1.f), Random::Range(0.6f, 1.4f), Random::Range(-1.f, 1.f)));
    pieces[i].velocity = velocity * 0.5f + out * Random::Range(5.f, 9.f);
    pieces[i].spin = Vector3(Random::Range(-540.f, 540.f), Random::Range(-360.f, 360.f), Random::Range(-540.f, 540.f));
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

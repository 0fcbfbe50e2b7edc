// Module-internal: the rigid-body library's headers and conversions to the engine's math types.
// Only .cpp files of engine/physics include this.
#pragma once
#include <btBulletDynamicsCommon.h>

#include "engine/core/Math.h"

namespace Korvane::glue {

inline btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Vector3 FromBt(const btVector3& v) {
  return Vector3(static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z()));
}
inline Quaternion FromBt(const btQuaternion& q) {
  return Quaternion(static_cast<float>(q.w()), static_cast<float>(q.x()), static_cast<float>(q.y()),
                    static_cast<float>(q.z()));
}
inline btTransform MakeTransform(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }

// The simulation frame of a body sits at its centre of mass; the object's origin is offset from it.
inline btTransform BodyFrame(const Vector3& objectPosition, const Quaternion& objectRotation, const Vector3& com) {
  return MakeTransform(objectPosition + objectRotation * com, objectRotation);
}
inline void ObjectPose(const btTransform& frame, const Vector3& com, Vector3& position, Quaternion& rotation) {
  rotation = glm::normalize(FromBt(frame.getRotation()));
  position = FromBt(frame.getOrigin()) - rotation * com;
}

}  // namespace Korvane::glue

/*
 * Turns a camera's pose and lens settings into matrices, and converts points between world,
 * viewport and pixels. Matrices are rebuilt on each call from the object's current position and
 * rotation and the screen size, so a change shows at the next call. Pixel conversions go through
 * the viewport ones. Creation enters the camera in the render registry and its world's visibility
 * pass; Forget withdraws it from both.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/RenderRegistry.h"
#include "engine/render/Screen.h"
#include "engine/render/Visibility.h"

namespace Korvane {

Camera::~Camera() { Forget(); }
void Camera::OnCreate() {
  RenderRegistry::Add(this);
  pass_ = &VisibilityPass::For(Object().GetWorld());
  pass_->CameraAdded();
}
void Camera::OnDestroy() { Forget(); }
// Runs from both OnDestroy and the destructor; clearing pass_ keeps the second run from reporting
// the removal again.
void Camera::Forget() {
  RenderRegistry::Remove(this);
  if (pass_) pass_->CameraRemoved();
  pass_ = nullptr;
}

int Camera::PixelWidth() const { return Screen::Width(); }
int Camera::PixelHeight() const { return Screen::Height(); }
float Camera::Aspect() const {
  return static_cast<float>(PixelWidth()) / static_cast<float>(std::max(1, PixelHeight()));
}

Matrix4 Camera::ProjectionMatrix() const {
  if (customProjection_) return projection_;
  // Keeps the depth range from collapsing: near 0 and far 0 become 0.0001 and 0.0011.
  float n = std::max(1e-4f, nearClip);
  float f = std::max(n + 1e-3f, farClip);
  if (orthographic) {
    float h = orthographicSize, w = h * Aspect();
    return Math::Ortho(-w, w, -h, h, n, f);
  }
  return glm::perspectiveLH_NO(fieldOfView * Math::DEG2RAD, Aspect(), n, f);
}

void Camera::SetProjectionMatrix(const Matrix4& m) {
  projection_ = m;
  customProjection_ = true;
}

Matrix4 Camera::CameraToWorldMatrix() const {
  // Position and rotation only: the view never carries scale.
  return glm::translate(Matrix4(1.f), Object().Position()) * glm::mat4_cast(Object().Rotation());
}

Matrix4 Camera::WorldToCameraMatrix() const { return glm::inverse(CameraToWorldMatrix()); }

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  Vector4 view = WorldToCameraMatrix() * Vector4(world, 1.f);
  Vector4 clip = ProjectionMatrix() * view;
  float w = clip.w != 0.f ? clip.w : 1e-6f;
  // z is the view depth, not the clip depth, because ViewportToWorldPoint takes it back in that
  // form; it is negative behind the camera.
  return Vector3((clip.x / w + 1.f) * 0.5f, (clip.y / w + 1.f) * 0.5f, view.z);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  Vector3 v = WorldToViewportPoint(world);
  return Vector3(v.x * static_cast<float>(PixelWidth()), v.y * static_cast<float>(PixelHeight()), v.z);
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& vp) const {
  // Unproject the view ray through the point at the near and far planes, then pick the point at depth z.
  Matrix4 invProj = glm::inverse(ProjectionMatrix());
  float nx = vp.x * 2.f - 1.f, ny = vp.y * 2.f - 1.f;
  Vector4 a = invProj * Vector4(nx, ny, -1.f, 1.f);
  Vector4 b = invProj * Vector4(nx, ny, 1.f, 1.f);
  Vector3 pa = Vector3(a) / a.w, pb = Vector3(b) / b.w;
  float dz = pb.z - pa.z;
  // Not clamped, so depths outside the clip range extrapolate along the ray. With planes at 0.3
  // and 1000, depth 10 gives t = 9.7 / 999.7, about 0.0097.
  float t = dz != 0.f ? (vp.z - pa.z) / dz : 0.f;
  Vector3 view = pa + (pb - pa) * t;
  return Vector3(CameraToWorldMatrix() * Vector4(view, 1.f));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  return ViewportToWorldPoint(Vector3(screen.x / static_cast<float>(std::max(1, PixelWidth())),
                                      screen.y / static_cast<float>(std::max(1, PixelHeight())), screen.z));
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const {
  Vector3 a = ScreenToWorldPoint(Vector3(screen, nearClip));
  Vector3 b = ScreenToWorldPoint(Vector3(screen, nearClip + 1.f));
  return Ray{a, Math::Normalized(b - a)};
}

Camera* Camera::Main() {
  Camera* first = nullptr;
  // Registry order settles ties; the result is null when no camera is enabled.
  for (Camera* c : RenderRegistry::Cameras()) {
    if (!c->IsActiveAndEnabled()) continue;
    if (c->Object().CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

}  // namespace Korvane

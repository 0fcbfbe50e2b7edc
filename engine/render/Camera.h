// Cameras. The world is left-handed (y up, looking along +z puts +x on the right), and so are the
// view and projection here: no mirroring anywhere. Screen points are pixels with the origin at the
// bottom-left and y up; their z is the distance from the camera along its view direction.
#pragma once
#include <array>

#include "engine/core/Event.h"
#include "engine/render/Material.h"
#include "engine/scene/SceneObject.h"

namespace Korvane {

class VisibilityPass;

enum class ClearMode : uint8_t { Sky, SolidColor, DepthOnly, Nothing };

struct Ray {
  Vector3 origin{0};
  Vector3 direction{0, 0, 1};
  Vector3 GetPoint(float d) const { return origin + direction * d; }
};

class Camera : public Component {
 public:
  ~Camera() override;
  void OnCreate() override;
  void OnDestroy() override;

  float fieldOfView = 60.f;  // vertical, degrees
  bool orthographic = false;
  float orthographicSize = 5.f;  // half the view height
  float nearClip = 0.3f;
  float farClip = 1000.f;
  float depth = 0.f;  // cameras draw in ascending depth
  ClearMode clearMode = ClearMode::Sky;
  Color backgroundColor{0.2f, 0.2f, 0.25f, 1};
  uint32_t cullingMask = 0xFFFFFFFFu;
  // Per layer, the farthest view depth drawn; 0 means the far clip.
  std::array<float, 32> layerCullDistances{};

  // Raised on this camera before it culls and after (before it would draw) in every frame's visibility
  // pass, drawn or not.
  Event<Camera&> onPreCull;
  Event<Camera&> onPreRender;

  // A material drawn over the whole frame after this camera has drawn (a fade: "_Color", "_Amount").
  void SetImagePass(MaterialPtr material) { imagePass_ = std::move(material); }
  const MaterialPtr& ImagePass() const { return imagePass_; }

  Matrix4 ProjectionMatrix() const;
  void SetProjectionMatrix(const Matrix4& m);
  void ResetProjectionMatrix() { customProjection_ = false; }
  bool HasCustomProjection() const { return customProjection_; }
  Matrix4 WorldToCameraMatrix() const;  // the view matrix
  Matrix4 CameraToWorldMatrix() const;

  int PixelWidth() const;
  int PixelHeight() const;
  float Aspect() const;

  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 WorldToViewportPoint(const Vector3& world) const;  // 0..1 across the view
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  Ray ScreenPointToRay(const Vector2& screen) const;

  // The first enabled camera tagged "MainCamera", else the first enabled camera.
  static Camera* Main();

 private:
  void Forget();
  MaterialPtr imagePass_;
  VisibilityPass* pass_ = nullptr;
  Matrix4 projection_{1.f};
  bool customProjection_ = false;
};

}  // namespace Korvane

// Culls with a wide box straight ahead instead of the camera's tilted perspective view: before the
// camera culls, its local rotation is set to none and its projection to an orthographic box 200 m wide
// and 110 m high (10 below, 100 above); before it draws, both go back. A camera set higher than 10 m
// gets a box that reaches below the ground (y 0), or the road and the cars on it would be culled. Far
// layers are cut at their own distances. The render system shifts bent geometry sideways the way the bend shader does before it
// tests it against the box, so a far object the bend brings into view is kept.
#pragma once
#include <array>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Korvane {

class Camera;

class CameraCullOffset : public Component {
 public:
  static constexpr float BOX_LEFT = -100.f, BOX_RIGHT = 100.f, BOX_BOTTOM = -10.f, BOX_TOP = 100.f;
  static constexpr float BELOW_GROUND = 3.f;  // how far under y 0 a high camera's box still reaches

  // The per-layer distances set at creation (0: the camera's far clip), by layer name.
  struct LayerDistance {
    const char* layer;
    float distance;
  };
  static const std::array<LayerDistance, 9>& LayerDistances();

  void OnCreate() override;
  void OnDestroy() override;

  Korvane::Camera* Camera() const { return camera_; }
  const Matrix4& OrthoCullMatrix() const { return orthoCullMatrix_; }

 private:
  void BeforeCull();
  void BeforeRender();

  Korvane::Camera* camera_ = nullptr;
  Quaternion rotation_{1, 0, 0, 0};
  Matrix4 orthoCullMatrix_{1.f};
  float boxBottom_ = BOX_BOTTOM;
  int cullToken_ = 0;
  int renderToken_ = 0;
  bool hadCustomProjection_ = false;
  Matrix4 customProjection_{1.f};
};

}  // namespace Korvane

/*
 * Swaps a camera's rotation and projection for a box view before culling and puts them back before
 * drawing. OnCreate sets the layer distances and hooks both steps to the camera's events.
 * BeforeCull saves what BeforeRender restores, so the two work as a pair, cull first.
 */
#include "game/fx/CameraCullOffset.h"

#include <algorithm>

#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"

namespace Korvane {

const std::array<CameraCullOffset::LayerDistance, 9>& CameraCullOffset::LayerDistances() {
  static const std::array<LayerDistance, 9> table{{{"BlobShadows", 50.f},
                                                   {"Floor", 75.f},
                                                   {"Particles", 85.f},
                                                   {"Vehicle", 110.f},
                                                   {"Obstacle", 100.f},
                                                   {"ObstacleGhost", 100.f},
                                                   {"Pickup", 115.f},
                                                   {"BackgroundLow", 110.f},
                                                   {"BackgroundHigh", 185.f}}};
  return table;
}

void CameraCullOffset::OnCreate() {
  camera_ = Object().GetComponent<Korvane::Camera>();
  if (!camera_) return;
  rotation_ = Object().LocalRotation();
  orthoCullMatrix_ = Math::Ortho(BOX_LEFT, BOX_RIGHT, BOX_BOTTOM, BOX_TOP, camera_->nearClip, camera_->farClip);
  camera_->layerCullDistances.fill(0.f);
  for (const LayerDistance& entry : LayerDistances()) {
    const int layer = Physics::NameToLayer(entry.layer);
    // A name that gives no layer from 0 to 31 is skipped, as the number indexes the distance
    // array.
    if (layer >= 0 && layer < 32) camera_->layerCullDistances[static_cast<size_t>(layer)] = entry.distance;
  }
  cullToken_ = camera_->onPreCull.Add([this](Korvane::Camera&) { BeforeCull(); });
  renderToken_ = camera_->onPreRender.Add([this](Korvane::Camera&) { BeforeRender(); });
}

void CameraCullOffset::OnDestroy() {
  if (!camera_) return;
  camera_->onPreCull.Remove(cullToken_);
  camera_->onPreRender.Remove(renderToken_);
  camera_ = nullptr;
}

void CameraCullOffset::BeforeCull() {
  if (!IsActiveAndEnabled()) return;
  // The rig may turn the camera every frame: the drawing rotation is the one it has now.
  rotation_ = Object().LocalRotation();
  // The box is measured from the camera, so its bottom drops as the camera rises: at y 5, min(-10,
  // -8) keeps -10; at y 20, min(-10, -23) gives -23, which is 3 below the ground.
  const float bottom = std::min(BOX_BOTTOM, -(Object().Position().y + BELOW_GROUND));
  if (bottom != boxBottom_) {
    boxBottom_ = bottom;
    orthoCullMatrix_ = Math::Ortho(BOX_LEFT, BOX_RIGHT, boxBottom_, BOX_TOP, camera_->nearClip, camera_->farClip);
  }
  // Read before the box projection is set below, or the box would be saved as the camera's own.
  hadCustomProjection_ = camera_->HasCustomProjection();
  if (hadCustomProjection_) customProjection_ = camera_->ProjectionMatrix();
  Object().SetLocalRotation(Math::Identity());
  camera_->SetProjectionMatrix(orthoCullMatrix_);
}

void CameraCullOffset::BeforeRender() {
  if (!IsActiveAndEnabled()) return;
  Object().SetLocalRotation(rotation_);
  // With no custom projection saved this frame, customProjection_ holds an old or identity matrix
  // and must not be used.
  if (hadCustomProjection_)
    camera_->SetProjectionMatrix(customProjection_);
  else
    camera_->ResetProjectionMatrix();
}

}  // namespace Korvane

#include "game/laneobjects/Billboard.h"

#include "engine/render/Camera.h"
#include "engine/render/PropertyBlock.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"

namespace Korvane {
namespace {
// One scratch block for every billboard: fetched and refilled by each use, so nothing leaks across.
PropertyBlock& SharedBlock() {
  static PropertyBlock block;
  return block;
}
}  // namespace

void Billboard::OnCreate() {
  renderer = Object().GetComponent<Korvane::Renderer>();
  if (!renderer) return;
  static const int tint = Shader::PropertyToID("_Tint");
  PropertyBlock& block = SharedBlock();
  renderer->GetPropertyBlock(block);
  block.SetColor(tint, color);
  renderer->SetPropertyBlock(block);
}

// After the camera rig has followed the car, so the sprite faces the view it is drawn in. The main
// camera is looked up every frame (a short list): scene changes may replace it.
void Billboard::OnLateUpdate() {
  Camera* main = Camera::Main();
  if (!main) return;
  const Vector3 forward = Object().Position() - main->Object().Position();
  if (Math::SqrMagnitude(forward) < 1e-8f) return;
  Object().SetRotation(Math::LookRotation(forward, Vector3(0, 1, 0)));
}

}  // namespace Korvane

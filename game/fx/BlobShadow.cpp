/*
 * Tells the shadow shader which outline to draw by passing one float through a parameter block
 * shared by all instances, and switches the quad's renderer on and off.
 */
#include "game/fx/BlobShadow.h"

#include <memory>

#include "engine/render/PropertyBlock.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/SceneObject.h"

namespace Korvane {

PropertyBlock*& BlobShadow::SharedBlock() {
  static PropertyBlock* block = nullptr;
  return block;
}

void BlobShadow::OnCreate() {
  if (!SharedBlock()) {
    static PropertyBlock storage;  // lives as long as the process, as the shader table does
    SharedBlock() = &storage;
  }
  renderer_ = Object().GetComponent<Korvane::Renderer>();
}

void BlobShadow::OnStart() {
  // A renderer found here means OnCreate has run, so the shared block exists.
  if (!renderer_) return;
  static const int shapeId = Shader::PropertyToID(SHAPE_PROPERTY);
  PropertyBlock& block = *SharedBlock();
  block.Clear();
  // Square gives 1; any other value gives 0, the circle.
  block.SetFloat(shapeId, shadowShape == BlobShadowShape::Square ? 1.f : 0.f);
  renderer_->SetPropertyBlock(block);
}

void BlobShadow::EnableRenderer() {
  if (renderer_) renderer_->SetEnabled(true);
}

void BlobShadow::DisableRenderer() {
  if (renderer_) renderer_->SetEnabled(false);
}

}  // namespace Korvane

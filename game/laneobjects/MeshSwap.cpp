/*
 * Points the object's mesh filter at one of two authored meshes or at none; without a filter each
 * call does nothing.
 */
#include "game/laneobjects/MeshSwap.h"

#include "engine/render/Renderer.h"

namespace Korvane {

void MeshSwap::OnCreate() { meshFilter = Object().GetComponent<MeshFilter>(); }

void MeshSwap::SetToBaseMesh() {
  if (meshFilter) meshFilter->SetSharedMesh(baseMesh);
}

void MeshSwap::SetToOtherMesh() {
  if (meshFilter) meshFilter->SetSharedMesh(otherMesh);
}

void MeshSwap::SetToNoMesh() {
  if (meshFilter) meshFilter->SetSharedMesh(nullptr);
}

}  // namespace Korvane

#include "engine/render/Visibility.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"

namespace Korvane {
namespace {

std::vector<VisibilityPass*>& Passes() {
  static std::vector<VisibilityPass*> passes;
  return passes;
}
uint64_t lastPassId = 0;
VisibilityPass* latest = nullptr;

int TurnAmountId() {
  static const int id = Shader::PropertyToID("_TurnAmount");
  return id;
}
int BendOnKeyword() {
  static const int id = Shader::KeywordToID("WORLD_BEND_ON");
  return id;
}

}  // namespace

VisibilityPass::VisibilityPass(World& world) : world_(world) {
  order_.reserve(16);
  views_.reserve(16);
  seen_.reserve(4096);
  world_.AddSystem(this);
  Passes().push_back(this);
}

VisibilityPass::~VisibilityPass() {
  world_.RemoveSystem(this);
  std::erase(Passes(), this);
  if (latest == this) latest = nullptr;
}

VisibilityPass* VisibilityPass::Find(const World& world) {
  for (VisibilityPass* p : Passes())
    if (&p->world_ == &world) return p;
  return nullptr;
}

VisibilityPass& VisibilityPass::For(World& world) {
  if (VisibilityPass* p = Find(world)) return *p;
  return *new VisibilityPass(world);
}

VisibilityPass* VisibilityPass::Latest() { return latest; }
uint64_t VisibilityPass::LastPassId() { return lastPassId; }

void VisibilityPass::CameraRemoved() {
  if (--cameras_ > 0) return;
  delete this;
}

void VisibilityPass::Visibility() { Run(); }

void VisibilityPass::Run() {
  const uint64_t id = ++lastPassId;
  latest = this;
  counts_ = Counts{};
  views_.clear();
  seen_.clear();
  order_.clear();
  for (Camera* c : RenderRegistry::Cameras())
    if (&c->Object().GetWorld() == &world_ && c->IsActiveAndEnabled()) order_.push_back(c);
  // Insertion sort: stable like the order cameras were made in, and it needs no buffer.
  for (size_t i = 1; i < order_.size(); ++i)
    for (size_t j = i; j > 0 && order_[j]->depth < order_[j - 1]->depth; --j) std::swap(order_[j], order_[j - 1]);
  for (Camera* camera : order_) {
    camera->onPreCull.Raise(*camera);
    const auto begin = static_cast<uint32_t>(seen_.size());
    Cull(*camera);
    for (size_t i = begin; i < seen_.size(); ++i) seen_[i].renderer->MarkVisible(id);
    views_.push_back(View{camera, begin, static_cast<uint32_t>(seen_.size())});
    camera->onPreRender.Raise(*camera);
  }
}

void VisibilityPass::Cull(Camera& camera) {
  const Matrix4 view = camera.WorldToCameraMatrix();
  const Frustum frustum(camera.ProjectionMatrix() * view);
  const float farClip = camera.farClip;
  const float turn = Shader::GetGlobalFloat(TurnAmountId());
  const bool bend = turn != 0.f && BendOnKeyword() >= 0 && Shader::GlobalKeywords().test(BendOnKeyword());
  const float bendDistance = RenderSettings::Get().bendDistance;
  const Vector3 right = Vector3(glm::inverse(view)[0]);
  const Vector3 absRight = glm::abs(right);

  const std::vector<Renderer*>& live = RenderRegistry::LiveRenderers();
  for (size_t i = 0; i < live.size(); ++i) {
    Renderer* r = live[i];
    if (&r->Object().GetWorld() != &world_ || !r->IsActiveAndEnabled()) continue;
    ++counts_.walked;
    int layer = r->Object().Layer() & 31;
    if (!((camera.cullingMask >> layer) & 1u)) continue;
    const Material* material = r->SharedMaterial().get();
    if (!material || !material->GetShader()) continue;
    Bounds b = r->GetBounds();
    Vector3 vc = Vector3(view * Vector4(b.center, 1.f));
    float limit = camera.layerCullDistances[layer] > 0.f ? camera.layerCullDistances[layer] : farClip;
    if (vc.z > limit) {
      ++counts_.culled;
      continue;
    }
    Vector3 center = b.center, extents = b.extents;
    if (bend) {
      // Test where the bent geometry ends up: shift by the bend across the box's depth range.
      float radius = glm::length(extents);
      float s0 = BendViewPoint(Vector3(0, 0, vc.z - radius), turn, bendDistance).x;
      float s1 = BendViewPoint(Vector3(0, 0, vc.z + radius), turn, bendDistance).x;
      center += right * ((s0 + s1) * 0.5f);
      extents += absRight * (std::fabs(s1 - s0) * 0.5f);
    }
    if (!frustum.Intersects(center, extents)) {
      ++counts_.culled;
      continue;
    }
    const Mesh* mesh = r->MeshForBounds();
    if (!mesh || mesh->Indices().empty()) continue;
    seen_.push_back(Seen{r, vc.z});
    ++counts_.seen;
  }
}

}  // namespace Korvane

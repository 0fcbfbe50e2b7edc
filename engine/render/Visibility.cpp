/*
 * Works out which renderers each active camera of one World sees, and keeps the answer for drawing
 * and for later visibility queries. Run sorts the cameras and for each one takes a snapshot with
 * TakeView, tests the renderers through Sees, marks the hits with the run's id and records their
 * range in one shared list. Passes live in a registry: For makes one on demand, and CameraRemoved
 * deletes it when its camera count reaches zero. SeenByLastRun repeats the same test against the
 * stored snapshots.
 */
#include "engine/render/Visibility.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"

namespace Korvane {
namespace {

std::vector<VisibilityPass*>& Passes() {
  static std::vector<VisibilityPass*> passes;
  return passes;
}
// Counted across the passes of all Worlds, so two runs never share an id; the first run gets 1.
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
  cullViews_.reserve(16);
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
  // Ownership rests with the camera count: the pass starts at 0 cameras and frees itself in
  // CameraRemoved, so callers must not delete it or keep the reference past that.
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
  cullViews_.clear();
  const RenderSystem* drawing = RenderSystem::Current();
  cullAll_ = drawing && drawing->DrawingEnabled();
  const std::vector<Renderer*>& renderers =
      cullAll_ ? RenderRegistry::LiveRenderers() : RenderRegistry::WatchedRenderers();
  for (Camera* c : RenderRegistry::Cameras())
    if (&c->Object().GetWorld() == &world_ && c->IsActiveAndEnabled()) order_.push_back(c);
  // Insertion sort: stable like the order cameras were made in, and it needs no buffer.
  for (size_t i = 1; i < order_.size(); ++i)
    for (size_t j = i; j > 0 && order_[j]->depth < order_[j - 1]->depth; --j) std::swap(order_[j], order_[j - 1]);
  for (Camera* camera : order_) {
    // Raised before TakeView, so what a handler changes on the camera still counts in this cull.
    camera->onPreCull.Raise(*camera);
    const auto begin = static_cast<uint32_t>(seen_.size());
    cullViews_.push_back(TakeView(*camera));
    Cull(cullViews_.back(), renderers);
    for (size_t i = begin; i < seen_.size(); ++i) seen_[i].renderer->MarkVisible(id);
    // Half-open: if the first camera sees 3 renderers and the second 2, the ranges are [0, 3) and
    // [3, 5).
    views_.push_back(View{camera, begin, static_cast<uint32_t>(seen_.size())});
    camera->onPreRender.Raise(*camera);
  }
}

VisibilityPass::CullView VisibilityPass::TakeView(const Camera& camera) {
  CullView v;
  v.view = camera.WorldToCameraMatrix();
  v.frustum = Frustum(camera.ProjectionMatrix() * v.view);
  v.farClip = camera.farClip;
  v.distances = camera.layerCullDistances;
  v.mask = camera.cullingMask;
  v.turn = Shader::GetGlobalFloat(TurnAmountId());
  v.bend = v.turn != 0.f && BendOnKeyword() >= 0 && Shader::GlobalKeywords().test(BendOnKeyword());
  v.bendDistance = RenderSettings::Get().bendDistance;
  // The first column of the inverse view is the camera's x axis in world space, the direction in
  // which Sees shifts bent bounds.
  v.right = Vector3(glm::inverse(v.view)[0]);
  v.absRight = glm::abs(v.right);
  return v;
}

void VisibilityPass::Cull(const CullView& view, const std::vector<Renderer*>& renderers) {
  for (size_t i = 0; i < renderers.size(); ++i) {
    Renderer* r = renderers[i];
    float depth = 0;
    if (!Sees(view, *r, depth, &counts_)) continue;
    seen_.push_back(Seen{r, depth});
    ++counts_.seen;
  }
}

bool VisibilityPass::Sees(const CullView& v, const Renderer& r, float& depth, Counts* counts) const {
  if (&r.Object().GetWorld() != &world_ || !r.IsActiveAndEnabled()) return false;
  if (counts) ++counts->walked;
  int layer = r.Object().Layer() & 31;
  if (!((v.mask >> layer) & 1u)) return false;
  const Material* material = r.SharedMaterial().get();
  if (!material || !material->GetShader()) return false;
  Bounds b = r.GetBounds();
  Vector3 vc = Vector3(v.view * Vector4(b.center, 1.f));
  // A layer distance of 0 or less means no limit of its own, so the far clip applies.
  float limit = v.distances[layer] > 0.f ? v.distances[layer] : v.farClip;
  if (vc.z > limit) {
    if (counts) ++counts->culled;
    return false;
  }
  Vector3 center = b.center, extents = b.extents;
  if (v.bend) {
    // Test where the bent geometry ends up: shift by the bend across the box's depth range.
    float radius = glm::length(extents);
    float s0 = BendViewPoint(Vector3(0, 0, vc.z - radius), v.turn, v.bendDistance).x;
    float s1 = BendViewPoint(Vector3(0, 0, vc.z + radius), v.turn, v.bendDistance).x;
    // With s0 = 1 and s1 = 3 the centre moves 2 along the camera's right and the extents grow by 1
    // times absRight, so the box covers both ends.
    center += v.right * ((s0 + s1) * 0.5f);
    extents += v.absRight * (std::fabs(s1 - s0) * 0.5f);
  }
  if (!v.frustum.Intersects(center, extents)) {
    if (counts) ++counts->culled;
    return false;
  }
  // Checked last and not counted as culled, so seen plus culled can be less than walked.
  const Mesh* mesh = r.MeshForBounds();
  if (!mesh || mesh->Indices().empty()) return false;
  depth = vc.z;
  return true;
}

// Passing no counts keeps LastCounts as the run left it. Before the first run cullAll_ is true, so
// the answer is false.
bool VisibilityPass::SeenByLastRun(const Renderer& r) const {
  if (cullAll_) return false;
  float depth = 0;
  for (const CullView& v : cullViews_)
    if (Sees(v, r, depth, nullptr)) return true;
  return false;
}

}  // namespace Korvane

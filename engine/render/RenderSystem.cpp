/*
 * Draws a frame from the views that the latest visibility pass decided, then runs the overlay
 * callbacks on top. Render picks the real or the null device, fills the uniforms all cameras
 * share, and calls RenderCamera for each view; that gathers the view's renderers into items_,
 * sorts them, and draws opaque items, sky, transparent items, particles and image pass in that
 * order. The item, instance and particle vectors are members used as scratch space, refilled per
 * camera or per batch so that their storage is reused. Particle systems do not come from the pass:
 * they are culled in DrawParticles.
 */
#include "engine/render/RenderSystem.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Visibility.h"
#include "engine/time/Time.h"

namespace Korvane {
namespace {
RenderSystem*& CurrentSystem() {
  static RenderSystem* s = nullptr;
  return s;
}

int TurnAmountId() {
  // Looked up once, on the first call, so the particle loop does not repeat the search by name.
  static const int id = Shader::PropertyToID("_TurnAmount");
  return id;
}
}  // namespace

// ---- overlay canvas ----

void OverlayCanvas::Draw(const OverlayVertex* vertices, int vertexCount, const uint16_t* indices, int indexCount,
                         const Texture* texture) {
  // A canvas without a device, or an empty batch, draws nothing.
  if (device_ && vertexCount > 0 && indexCount > 0)
    device_->DrawOverlay(vertices, vertexCount, indices, indexCount, texture);
}

void OverlayCanvas::DrawRect(float x, float y, float w, float h, const Color& color, const Texture* texture,
                             const Vector4& uv) {
  Color32 c = color.ToColor32();
  OverlayVertex v[4] = {{Vector2(x, y), Vector2(uv.x, uv.y), c},
                        {Vector2(x + w, y), Vector2(uv.z, uv.y), c},
                        {Vector2(x + w, y + h), Vector2(uv.z, uv.w), c},
                        {Vector2(x, y + h), Vector2(uv.x, uv.w), c}};
  // Corners run bottom-left, bottom-right, top-right, top-left; the two triangles share the
  // diagonal from corner 0 to corner 2.
  static const uint16_t idx[6] = {0, 1, 2, 0, 2, 3};
  Draw(v, 4, idx, 6, texture);
}

// ---- render system ----

RenderSystem::RenderSystem(std::unique_ptr<GpuDevice> device) : device_(std::move(device)) {
  // A null device is replaced, so the rest of the class can use device_ without a check.
  if (!device_) device_ = std::make_unique<NullDevice>();
  GpuDevice::SetCurrent(device_.get());
  // Remembers the system this one replaces, so that the destructor can make it current again.
  previous_ = CurrentSystem();
  CurrentSystem() = this;
  items_.reserve(4096);
  instances_.reserve(4096);
  particles_.reserve(4096);
  particleOrder_.reserve(256);
  skyMaterial_ = Material::Create("Hidden/Sky");
}

RenderSystem::~RenderSystem() {
  // Released while the device is still current; left to member destruction, it would go after the
  // current device had been set to null.
  skyMaterial_.reset();
  if (CurrentSystem() == this) CurrentSystem() = previous_;
  if (GpuDevice::Current() == device_.get()) GpuDevice::SetCurrent(nullptr);
}

RenderSystem* RenderSystem::Current() { return CurrentSystem(); }

int RenderSystem::AddOverlay(OverlayCallback callback, int order) {
  int token = ++nextOverlay_;
  overlays_.push_back(Overlay{token, order, std::move(callback)});
  // A stable sort keeps overlays of equal order in the order they were added. Tokens start at 1,
  // and an unknown one makes RemoveOverlay do nothing.
  std::stable_sort(overlays_.begin(), overlays_.end(),
                   [](const Overlay& a, const Overlay& b) { return a.order < b.order; });
  return token;
}

void RenderSystem::RemoveOverlay(int token) {
  std::erase_if(overlays_, [token](const Overlay& o) { return o.token == token; });
}

void RenderSystem::ObjectDestroyed(SceneObject& obj) {
  // Each registered skinned renderer hears of each destroyed object; none is filtered out here.
  for (SkinnedMeshRenderer* s : RenderRegistry::SkinnedRenderers()) s->ObjectGone(&obj);
}

void RenderSystem::FillEnvironment(FrameUniforms& u) const {
  const RenderSettingsData& rs = RenderSettings::Get();
  // Negated, so the uniform points towards the light: the default sun shines along (-0.35, -0.8,
  // 0.5), which becomes about (0.35, 0.80, -0.50).
  u.lightDirection = -Math::Normalized(rs.sunDirection);
  u.lightColor = rs.sunColor;
  // The first enabled light is the sun (or a showroom's key light); a second one fills.
  u.fillColor = Color(0, 0, 0, 1);
  int lit = 0;
  // Disabled lights are passed over without being counted, so the second light in the list can be
  // the main one. With no enabled light the sun from the settings stays, and with just one the
  // fill colour stays black.
  for (Light* l : RenderRegistry::Lights()) {
    if (!l->IsActiveAndEnabled()) continue;
    if (lit == 0) {
      u.lightDirection = -l->Object().Forward();
      u.lightColor = l->color * l->intensity;
    } else {
      u.fillDirection = -l->Object().Forward();
      u.fillColor = l->color * l->intensity;
      break;
    }
    ++lit;
  }
  u.ambient = rs.ambient;
  u.fogColor = rs.fogColor;
  // Keeps the end of the fog beyond its start: with both at 60, the end goes out as 60.001. The
  // third component switches fog on or off.
  u.fogParams = Vector3(rs.fogStart, std::max(rs.fogStart + 1e-3f, rs.fogEnd), rs.fog ? 1.f : 0.f);
  u.bendDistance = rs.bendDistance;
  u.time = static_cast<float>(Time::GameTime());
}

void RenderSystem::SetRenderScale(float scale) {
  // NaN and infinities give 1, since clamping would let a NaN through; 0.1 becomes 0.25 and 2
  // becomes 1.
  renderScale_ = std::isfinite(scale) ? std::clamp(scale, 0.25f, 1.f) : 1.f;
}

float RenderSystem::RenderScaleFor(const std::string& renderer) {
  std::string r = renderer;
  // The names below are in lower case, so the input must be too. Taking unsigned char matters:
  // std::tolower is undefined for negative values other than EOF.
  std::transform(r.begin(), r.end(), r.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  for (const char* software : {"llvmpipe", "softpipe", "swiftshader", "software", "basic render driver"})
    if (r.find(software) != std::string::npos) return SOFTWARE_RENDER_SCALE;
  return 1.f;
}

void RenderSystem::Render() {
  stats_ = RenderStats{};
  // With drawing off the same sequence of calls runs against nullDevice_, so the code below needs
  // few special cases.
  GpuDevice& device = drawingEnabled_ ? *device_ : static_cast<GpuDevice&>(nullDevice_);
  device.Stats().Reset();
  device.BeginFrame(Screen::Width(), Screen::Height());
  // At scale 0.6 a 540 x 960 screen gives a 324 x 576 scene. The lower bound of 1 keeps a screen
  // of zero size from asking for an empty target.
  sceneWidth_ = std::max(1, static_cast<int>(std::lround(static_cast<float>(Screen::Width()) * renderScale_)));
  sceneHeight_ = std::max(1, static_cast<int>(std::lround(static_cast<float>(Screen::Height()) * renderScale_)));
  device.BeginScene(sceneWidth_, sceneHeight_);

  FrameUniforms env;
  FillEnvironment(env);
  const RenderSettingsData& rs = RenderSettings::Get();
  skyMaterial_->SetColor(Shader::PropertyToID("_SkyTop"), rs.skyTop);
  skyMaterial_->SetColor(Shader::PropertyToID("_SkyHorizon"), rs.skyHorizon);

  // What the cameras see was decided by this frame's visibility pass; drawing adds nothing to it.
  const VisibilityPass* pass = VisibilityPass::Latest();
  const bool anyView = pass && !pass->Views().empty();
  // No camera will clear the scene in this case, so it is cleared to black here.
  if (!anyView) device.Clear(true, Color::Black(), true);
  if (anyView && drawingEnabled_) {
    // The request is used up only when cameras are really drawn; a loading frame or one with
    // drawing off leaves it waiting for a later frame.
    const bool count = countFragments_;
    countFragments_ = false;
    if (count) device.BeginFragmentCount();
    for (const VisibilityPass::View& v : pass->Views()) RenderCamera(*v.camera, *pass, v, device, env);
    // Begin and end enclose the whole camera loop, so the figure is the sum over all views,
    // without the overlays.
    if (count) stats_.fragments = device.EndFragmentCount();
  }
  device.EndScene();

  // Overlays draw in pixels: give them this frame's screen size even when no camera drew (a loading frame).
  FrameUniforms overlayUniforms = env;
  overlayUniforms.width = Screen::Width();
  overlayUniforms.height = Screen::Height();
  overlayUniforms.stamp = ++stamp_;
  device.SetFrameUniforms(overlayUniforms);

  OverlayCanvas canvas;
  canvas.device_ = &device;
  canvas.width_ = Screen::Width();
  canvas.height_ = Screen::Height();
  for (size_t i = 0; i < overlays_.size(); ++i) overlays_[i].callback(canvas);

  device.EndFrame();
  // Copied after the overlays have drawn and the frame has ended.
  stats_.draw = device.Stats();
}

void RenderSystem::Gather(const VisibilityPass& pass, const VisibilityPass::View& view) {
  items_.clear();
  const std::vector<VisibilityPass::Seen>& seen = pass.SeenList();
  // The pass keeps what all views see in one list; begin and end mark this view's slice, end
  // excluded.
  for (uint32_t i = view.begin; i < view.end; ++i) {
    Renderer* r = seen[i].renderer;
    const Material* material = r->SharedMaterial().get();
    const Mesh* mesh = r->MeshForDraw();
    // A renderer with nothing to draw never becomes an item, so it is missing from
    // visibleRenderers as well.
    if (!mesh || mesh->Indices().empty()) continue;
    const float depth = seen[i].depth;
    // A depth of 29.9 falls in band 0, 30 in band 1, 80 in band 2, and 200 or more in band 3.
    const int band = depth < 30.f ? 0 : depth < 80.f ? 1 : depth < 200.f ? 2 : 3;
    items_.push_back(Item{r, mesh, material, material->Variant(), material->RenderQueueValue(),
                          material->GetShader()->Index(), r->BlockHash(), depth, band});
  }
  // Assigned rather than added: the count belongs to the whole pass, so a second camera must not
  // double it.
  stats_.culledRenderers = pass.LastCounts().culled;
}

void RenderSystem::RenderCamera(Camera& camera, const VisibilityPass& pass, const VisibilityPass::View& view,
                                GpuDevice& device, const FrameUniforms& env) {
  Gather(pass, view);
  ++stats_.camerasDrawn;

  FrameUniforms u = env;
  u.view = camera.WorldToCameraMatrix();
  u.proj = camera.ProjectionMatrix();
  u.viewProj = u.proj * u.view;
  u.invViewProj = glm::inverse(u.viewProj);
  u.cameraPosition = camera.Object().Position();
  u.cameraRight = camera.Object().Right();
  u.cameraUp = camera.Object().Up();
  u.nearClip = camera.nearClip;
  u.farClip = camera.farClip;
  // The scaled scene size, not the screen's; the overlays get the screen size later in Render.
  u.width = sceneWidth_;
  u.height = sceneHeight_;
  u.stamp = ++stamp_;
  device.SetFrameUniforms(u);

  switch (camera.clearMode) {
    case ClearMode::Sky:  // the sky fills what the opaque geometry leaves, below
      // Clears depth but not colour, just as DepthOnly does; the two modes differ in the sky draw
      // further down.
      device.Clear(false, Color::Black(), true);
      break;
    case ClearMode::SolidColor:
      device.Clear(true, camera.backgroundColor, true);
      break;
    case ClearMode::DepthOnly:
      device.Clear(false, Color::Black(), true);
      break;
    case ClearMode::Nothing:
      break;
  }

  // Opaque first, grouped so equal neighbours batch; transparent far to near.
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    bool at = a.queue >= RenderQueue::Transparent, bt = b.queue >= RenderQueue::Transparent;
    // Queue outranks distance: a transparent item in a lower queue is drawn first even when it is
    // nearer.
    if (a.queue != b.queue) return a.queue < b.queue;
    if (at && bt) return a.depth > b.depth;
    if (a.shader != b.shader) return a.shader < b.shader;
    // Roughly front to back within a shader, so early depth rejection spares the software rasteriser
    // most hidden fragments; bands wide enough that instanced batches mostly stay whole.
    if (a.band != b.band) return a.band < b.band;
    if (a.variant != b.variant) return a.variant < b.variant;
    // By serial number, not address: faces lying in one plane must not change winner with the heap.
    if (a.material != b.material) return a.material->Id() < b.material->Id();
    if (a.mesh != b.mesh) return a.mesh->Id() < b.mesh->Id();
    // Brings renderers with equal blocks side by side, since DrawItems merges only neighbours.
    return a.blockHash < b.blockHash;
  });
  // Sorting by queue has put the transparent items at the end, so one index splits the list. With
  // none of them it stays at the size, and the second DrawItems call gets an empty range.
  size_t firstTransparent = items_.size();
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].queue >= RenderQueue::Transparent) {
      firstTransparent = i;
      break;
    }
  DrawItems(device, 0, firstTransparent);
  // Drawn before the transparent items, which need the sky already behind them to blend with.
  if (camera.clearMode == ClearMode::Sky) device.DrawFullscreen(*skyMaterial_, nullptr, skyMaterial_->Variant());
  DrawItems(device, firstTransparent, items_.size());
  DrawParticles(camera, device);

  // Here `pass` is the camera's image material and hides the visibility pass parameter of the same
  // name.
  if (const MaterialPtr& pass = camera.ImagePass()) device.DrawFullscreen(*pass, nullptr, pass->Variant());
}

void RenderSystem::DrawItems(GpuDevice& device, size_t begin, size_t end) {
  // A longer run is split: 2500 equal items go out as draws of 1024, 1024 and 452 instances.
  constexpr size_t kMaxBatch = 1024;
  size_t i = begin;
  while (i < end) {
    const Item& first = items_[i];
    instances_.clear();
    size_t j = i;
    while (j < end && instances_.size() < kMaxBatch) {
      const Item& it = items_[j];
      // Each item is compared with the first of the batch, which is itself exempt, so a batch has
      // at least one instance and the outer loop advances. SameContent runs only when the hashes
      // agree, and keeps blocks apart that merely collide.
      if (j != i && (it.mesh != first.mesh || it.material != first.material || it.variant != first.variant ||
                     it.blockHash != first.blockHash || !it.renderer->Block().SameContent(first.renderer->Block())))
        break;
      instances_.push_back(it.renderer->WorldMatrix());
      ++j;
    }
    // Summed over cameras, so a renderer seen by two of them counts twice.
    stats_.visibleRenderers += static_cast<int>(j - i);
    MeshDraw draw;
    draw.mesh = first.mesh;
    draw.material = first.material;
    // The first renderer's block can stand for the whole batch because the contents were found
    // equal.
    draw.block = first.renderer->HasPropertyBlock() ? &first.renderer->Block() : nullptr;
    draw.variant = first.variant;
    // Points into a vector that the next batch overwrites, so the device must be done with it when
    // DrawMeshes returns.
    draw.instances = instances_.data();
    draw.instanceCount = static_cast<int>(instances_.size());
    device.DrawMeshes(draw);
    i = j;
  }
}

void RenderSystem::DrawParticles(Camera& camera, GpuDevice& device) {
  particleOrder_.clear();
  const Matrix4 view = camera.WorldToCameraMatrix();
  const Frustum frustum(camera.ProjectionMatrix() * view);
  for (ParticleSystem* p : RenderRegistry::ParticleSystems()) {
    if (!p->IsActiveAndEnabled() || p->ParticleCount() == 0 || !p->material) continue;
    // Masking keeps the layer within 0 to 31, the valid range for the shift below: layer 33 is
    // treated as 1.
    int layer = p->Object().Layer() & 31;
    if (!((camera.cullingMask >> layer) & 1u)) continue;
    const Bounds& b = p->WorldBounds();
    float z = (view * Vector4(b.center, 1.f)).z;
    // A layer distance of 0 or less means no limit of its own, and the far clip applies. With a
    // distance of 50, a system whose centre lies at depth 60 is skipped, however far its bounds
    // reach towards the camera.
    float limit = camera.layerCullDistances[layer] > 0.f ? camera.layerCullDistances[layer] : camera.farClip;
    if (z > limit) continue;
    // Bent particles may sit outside the straight frustum: only cull by it when there is no bend.
    if (Shader::GetGlobalFloat(TurnAmountId()) == 0.f && !frustum.Intersects(b.center, b.extents)) continue;
    particleOrder_.emplace_back(z, p);
  }
  // Far to near, additive systems after the blended ones: adding light does not depend on order, so
  // neighbours that share a material go out as one draw.
  auto additive = [](const ParticleSystem* p) {
    const Shader* shader = p->material->GetShader();
    return shader && shader->Desc().blend == BlendMode::Additive;
  };
  std::sort(particleOrder_.begin(), particleOrder_.end(), [&](const auto& a, const auto& b) {
    const bool aa = additive(a.second), ba = additive(b.second);
    // When just one is additive, the other goes first: the result is true exactly when b is the
    // additive one.
    if (aa != ba) return ba;
    return a.first > b.first;
  });
  for (size_t i = 0; i < particleOrder_.size();) {
    const Material& material = *particleOrder_[i].second->material;
    particles_.clear();
    size_t j = i;
    // Only neighbours are merged, which keeps the sorted order: materials M, M, N, M make three
    // draws.
    for (; j < particleOrder_.size() && particleOrder_[j].second->material.get() == &material; ++j) {
      // The vector is cleared once per run of equal materials, so FillInstances has to append to
      // it.
      particleOrder_[j].second->FillInstances(particles_);
      ++stats_.particleSystemsDrawn;
    }
    device.DrawParticles(material, nullptr, material.Variant(), particles_.data(), static_cast<int>(particles_.size()));
    i = j;
  }
}

bool RenderSystem::ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) {
  // Asks the real device even while drawing is off, when frames go to nullDevice_ instead.
  return device_->ReadPixels(width, height, rgba);
}

bool RenderSystem::SavePng(const std::string& path) {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  if (!ReadPixels(w, h, rgba)) {
    Log::Error("Screenshot: no pixels to read (headless renderer?)");
    return false;
  }
  // The last argument is the row stride in bytes: four per pixel with no padding. stb returns 0 on
  // failure.
  if (stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4) == 0) {
    Log::Error("Screenshot: could not write " + path);
    return false;
  }
  return true;
}

}  // namespace Korvane

// The live renderers, cameras, lights and particle systems, for the render system to walk.
// Components add themselves at creation and leave at destruction; removal is O(1).
#pragma once
#include <cstdint>
#include <vector>

namespace Korvane {

class Renderer;
class Camera;
class Light;
class ParticleSystem;
class SkinnedMeshRenderer;

namespace RenderRegistry {
void Add(Renderer* r);
void Remove(Renderer* r);
const std::vector<Renderer*>& Renderers();
// The enabled renderers on active objects (in no particular order): what culling walks.
void SetLive(Renderer* r, bool live);
const std::vector<Renderer*>& LiveRenderers();
// Renderers whose visibility game code reads: the visibility pass decides these even on frames that
// nothing draws (see Renderer::WatchVisibility).
void Watch(Renderer* r);
void Unwatch(Renderer* r);
const std::vector<Renderer*>& WatchedRenderers();
void Add(Camera* c);
void Remove(Camera* c);
const std::vector<Camera*>& Cameras();
uint64_t CameraListVersion();
void Add(Light* l);
void Remove(Light* l);
const std::vector<Light*>& Lights();
void Add(ParticleSystem* p);
void Remove(ParticleSystem* p);
const std::vector<ParticleSystem*>& ParticleSystems();
void Add(SkinnedMeshRenderer* s);
void Remove(SkinnedMeshRenderer* s);
const std::vector<SkinnedMeshRenderer*>& SkinnedRenderers();
}  // namespace RenderRegistry

}  // namespace Korvane

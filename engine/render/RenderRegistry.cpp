/*
 * Holds process-wide lists of raw pointers, none of them owned, each built on first use inside its
 * accessor function. Renderers can sit in three lists at once (registered, watched, live), each
 * with its own index field in the renderer, and enter and leave through Join and Leave. Cameras,
 * lights, particle systems and skinned renderers use plain lists searched from the front, which
 * keep the order of registration. The accessors return the lists themselves, so adding or removing
 * during a walk changes what is being walked.
 */
#include "engine/render/RenderRegistry.h"

#include <algorithm>

#include "engine/render/Renderer.h"

namespace Korvane::RenderRegistry {
namespace {
std::vector<Renderer*>& RendererList() {
  static std::vector<Renderer*> v;
  return v;
}
// Lists that change as renderers come and go in play start with room, so the frame never grows them.
std::vector<Renderer*> WithRoom(size_t count) {
  std::vector<Renderer*> list;
  list.reserve(count);
  return list;
}
std::vector<Renderer*>& LiveList() {
  static std::vector<Renderer*> v = WithRoom(4096);
  return v;
}
std::vector<Renderer*>& WatchList() {
  static std::vector<Renderer*> v = WithRoom(1024);
  return v;
}
std::vector<Camera*>& CameraList() {
  static std::vector<Camera*> v;
  return v;
}
std::vector<Light*>& LightList() {
  static std::vector<Light*> v;
  return v;
}
std::vector<ParticleSystem*>& ParticleList() {
  static std::vector<ParticleSystem*> v;
  return v;
}
std::vector<SkinnedMeshRenderer*>& SkinnedList() {
  static std::vector<SkinnedMeshRenderer*> v;
  return v;
}
uint64_t cameraVersion = 0;

template <class T>
void AddUnique(std::vector<T*>& list, T* item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

// The renderer lists keep each member's place in the renderer itself (`slot`), so joining and leaving
// cost the same however long the list is; leaving moves the last member into the gap.
void Join(std::vector<Renderer*>& list, Renderer* r, int Renderer::*slot) {
  // An index of 0 or more means the renderer is already in this list, so joining twice leaves one
  // entry.
  if (r->*slot >= 0) return;
  r->*slot = static_cast<int>(list.size());
  list.push_back(r);
}
void Leave(std::vector<Renderer*>& list, Renderer* r, int Renderer::*slot) {
  const int i = r->*slot;
  // Leaving a list the renderer is not in does nothing; the last test also catches an index that
  // points at another renderer.
  if (i < 0 || i >= static_cast<int>(list.size()) || list[static_cast<size_t>(i)] != r) return;
  list[static_cast<size_t>(i)] = list.back();
  list[static_cast<size_t>(i)]->*slot = i;
  list.pop_back();
  // Must come last: when r is itself the last member, the line that updates the moved member
  // writes i back into r. Otherwise, taking B out of A, B, C, D puts D at index 1 and leaves A, D,
  // C.
  r->*slot = -1;
}
}  // namespace

void Add(Renderer* r) { Join(RendererList(), r, &Renderer::registryIndex); }
void Remove(Renderer* r) { Leave(RendererList(), r, &Renderer::registryIndex); }
const std::vector<Renderer*>& Renderers() { return RendererList(); }

void Watch(Renderer* r) { Join(WatchList(), r, &Renderer::watchIndex); }
void Unwatch(Renderer* r) { Leave(WatchList(), r, &Renderer::watchIndex); }
const std::vector<Renderer*>& WatchedRenderers() { return WatchList(); }

void SetLive(Renderer* r, bool live) {
  if (live)
    Join(LiveList(), r, &Renderer::liveIndex);
  else
    Leave(LiveList(), r, &Renderer::liveIndex);
}
const std::vector<Renderer*>& LiveRenderers() { return LiveList(); }

void Add(Camera* c) {
  AddUnique(CameraList(), c);
  // Counts calls, not changes: adding a camera twice raises the version twice though the list
  // stays the same.
  ++cameraVersion;
}
void Remove(Camera* c) {
  std::erase(CameraList(), c);
  ++cameraVersion;
}
const std::vector<Camera*>& Cameras() { return CameraList(); }
uint64_t CameraListVersion() { return cameraVersion; }

void Add(Light* l) { AddUnique(LightList(), l); }
// Erasing keeps the others in order, which matters here: RenderSystem::FillEnvironment takes the
// first enabled light as the main one.
void Remove(Light* l) { std::erase(LightList(), l); }
const std::vector<Light*>& Lights() { return LightList(); }

void Add(ParticleSystem* p) { AddUnique(ParticleList(), p); }
void Remove(ParticleSystem* p) { std::erase(ParticleList(), p); }
const std::vector<ParticleSystem*>& ParticleSystems() { return ParticleList(); }

void Add(SkinnedMeshRenderer* s) { AddUnique(SkinnedList(), s); }
void Remove(SkinnedMeshRenderer* s) { std::erase(SkinnedList(), s); }
const std::vector<SkinnedMeshRenderer*>& SkinnedRenderers() { return SkinnedList(); }

}  // namespace Korvane::RenderRegistry

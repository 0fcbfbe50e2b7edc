#include "engine/render/RenderRegistry.h"

#include <algorithm>

#include "engine/render/Renderer.h"

namespace Korvane::RenderRegistry {
namespace {
std::vector<Renderer*>& RendererList() {
  static std::vector<Renderer*> v;
  return v;
}
std::vector<Renderer*>& LiveList() {
  static std::vector<Renderer*> v = [] {
    std::vector<Renderer*> list;
    list.reserve(4096);
    return list;
  }();
  return v;
}
std::vector<Renderer*>& WatchList() {
  static std::vector<Renderer*> v = [] {
    std::vector<Renderer*> list;
    list.reserve(1024);
    return list;
  }();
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
}  // namespace

void Add(Renderer* r) {
  if (r->registryIndex >= 0) return;
  auto& list = RendererList();
  r->registryIndex = static_cast<int>(list.size());
  list.push_back(r);
}

void Watch(Renderer* r) {
  if (r->watchIndex >= 0) return;
  auto& list = WatchList();
  r->watchIndex = static_cast<int>(list.size());
  list.push_back(r);
}

void Unwatch(Renderer* r) {
  auto& list = WatchList();
  int i = r->watchIndex;
  if (i < 0 || i >= static_cast<int>(list.size()) || list[i] != r) return;
  list[i] = list.back();
  list[i]->watchIndex = i;
  list.pop_back();
  r->watchIndex = -1;
}

const std::vector<Renderer*>& WatchedRenderers() { return WatchList(); }

void Remove(Renderer* r) {
  auto& list = RendererList();
  int i = r->registryIndex;
  if (i < 0 || i >= static_cast<int>(list.size()) || list[i] != r) return;
  list[i] = list.back();
  list[i]->registryIndex = i;
  list.pop_back();
  r->registryIndex = -1;
}

const std::vector<Renderer*>& Renderers() { return RendererList(); }

void SetLive(Renderer* r, bool live) {
  auto& list = LiveList();
  const int i = r->liveIndex;
  if (live) {
    if (i >= 0) return;
    r->liveIndex = static_cast<int>(list.size());
    list.push_back(r);
    return;
  }
  if (i < 0 || i >= static_cast<int>(list.size()) || list[static_cast<size_t>(i)] != r) return;
  list[static_cast<size_t>(i)] = list.back();
  list[static_cast<size_t>(i)]->liveIndex = i;
  list.pop_back();
  r->liveIndex = -1;
}

const std::vector<Renderer*>& LiveRenderers() { return LiveList(); }

void Add(Camera* c) {
  AddUnique(CameraList(), c);
  ++cameraVersion;
}
void Remove(Camera* c) {
  std::erase(CameraList(), c);
  ++cameraVersion;
}
const std::vector<Camera*>& Cameras() { return CameraList(); }
uint64_t CameraListVersion() { return cameraVersion; }

void Add(Light* l) { AddUnique(LightList(), l); }
void Remove(Light* l) { std::erase(LightList(), l); }
const std::vector<Light*>& Lights() { return LightList(); }

void Add(ParticleSystem* p) { AddUnique(ParticleList(), p); }
void Remove(ParticleSystem* p) { std::erase(ParticleList(), p); }
const std::vector<ParticleSystem*>& ParticleSystems() { return ParticleList(); }

void Add(SkinnedMeshRenderer* s) { AddUnique(SkinnedList(), s); }
void Remove(SkinnedMeshRenderer* s) { std::erase(SkinnedList(), s); }
const std::vector<SkinnedMeshRenderer*>& SkinnedRenderers() { return SkinnedList(); }

}  // namespace Korvane::RenderRegistry

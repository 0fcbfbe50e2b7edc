/*
 * Maps property and keyword names to process-wide ids, stores the global shader values, and keeps
 * the registered shaders with their variant numbering. BuildGroups turns a shader's keyword names
 * into ids, which variant selection then tests in bitsets. A variant number has one digit per
 * keyword group, the first group lowest: SelectVariant and VariantOf compose it, and
 * VariantKeywords takes it apart. The tables are function-local statics, so they exist on first
 * use whatever the initialisation order. WarmUp asks the current device to prepare a collected set
 * of variants.
 */
#include "engine/render/Shader.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/GpuDevice.h"

namespace Korvane {
namespace {

// The is_transparent tag, together with std::equal_to<>, lets find take a string_view without
// building a std::string.
struct StringHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using NameTable = std::unordered_map<std::string, int, StringHash, std::equal_to<>>;

struct Ids {
  NameTable propertyIds;
  std::vector<std::string> propertyNames;
  NameTable keywordIds;
  std::vector<std::string> keywordNames;
};

Ids& TheIds() {
  static Ids ids;
  return ids;
}

struct GlobalState {
  PropertyBlock values;
  KeywordSet keywords;
};

GlobalState& GlobalStore() {
  static GlobalState g;
  return g;
}

std::vector<std::unique_ptr<Shader>>& Registry() {
  static std::vector<std::unique_ptr<Shader>> shaders;
  return shaders;
}

bool& BuiltinsRegistered() {
  static bool done = false;
  return done;
}

void EnsureBuiltins() {
  if (BuiltinsRegistered()) return;
  // Set before registering, because Shader::Register calls EnsureBuiltins again and would
  // otherwise recurse without end.
  BuiltinsRegistered() = true;
  RegisterBuiltinShaders();
}

// The name lookups return references, so the answer for an unknown id needs an object that
// outlives the call.
const std::string kEmpty;

}  // namespace

// ---- ids ----

int Shader::PropertyToID(std::string_view name) {
  Ids& ids = TheIds();
  if (auto it = ids.propertyIds.find(name); it != ids.propertyIds.end()) return it->second;
  // The id is the name's index in propertyNames, so the list and the map must grow together: the
  // first name gets 0, the next 1.
  int id = static_cast<int>(ids.propertyNames.size());
  ids.propertyNames.emplace_back(name);
  ids.propertyIds.emplace(std::string(name), id);
  return id;
}

const std::string& Shader::PropertyName(int id) {
  const Ids& ids = TheIds();
  return id >= 0 && id < static_cast<int>(ids.propertyNames.size()) ? ids.propertyNames[id] : kEmpty;
}

int Shader::KeywordToID(std::string_view name) {
  if (name.empty() || name == "_") return -1;
  Ids& ids = TheIds();
  if (auto it = ids.keywordIds.find(name); it != ids.keywordIds.end()) return it->second;
  // Ids are bit positions in KeywordSet, so they must stay within 0..127. Names already known were
  // found above and still resolve when the table is full.
  if (ids.keywordNames.size() >= MAX_KEYWORDS) {
    Log::Error("Too many shader keywords; ignoring " + std::string(name));
    return -1;
  }
  int id = static_cast<int>(ids.keywordNames.size());
  ids.keywordNames.emplace_back(name);
  ids.keywordIds.emplace(std::string(name), id);
  return id;
}

const std::string& Shader::KeywordName(int id) {
  const Ids& ids = TheIds();
  return id >= 0 && id < static_cast<int>(ids.keywordNames.size()) ? ids.keywordNames[id] : kEmpty;
}

// ---- globals ----

void Shader::SetGlobalFloat(int id, float v) { GlobalStore().values.SetFloat(id, v); }
float Shader::GetGlobalFloat(int id) { return GlobalStore().values.GetFloat(id, 0.f); }
void Shader::SetGlobalVector(int id, const Vector4& v) { GlobalStore().values.SetVector(id, v); }
void Shader::SetGlobalTexture(int id, TexturePtr t) { GlobalStore().values.SetTexture(id, std::move(t)); }
const PropertyBlock& Shader::Globals() { return GlobalStore().values; }

void Shader::EnableKeyword(std::string_view keyword) {
  int id = KeywordToID(keyword);
  if (id >= 0) GlobalStore().keywords.set(id);
}

void Shader::DisableKeyword(std::string_view keyword) {
  int id = KeywordToID(keyword);
  if (id >= 0) GlobalStore().keywords.reset(id);
}

bool Shader::IsKeywordEnabled(std::string_view keyword) {
  int id = KeywordToID(keyword);
  return id >= 0 && GlobalStore().keywords.test(id);
}

const KeywordSet& Shader::GlobalKeywords() { return GlobalStore().keywords; }

// Ids are kept, so those that callers have stored remain valid.
void Shader::ResetGlobals() {
  GlobalStore().values.Clear();
  GlobalStore().keywords.reset();
}

// ---- registry ----

Shader::Shader(ShaderDesc desc, int index) : desc_(std::move(desc)), index_(index) { BuildGroups(); }

void Shader::BuildGroups() {
  if (desc_.kind == ShaderKind::World || desc_.kind == ShaderKind::Particle) {
    bool hasBend = false;
    for (auto& g : desc_.keywords)
      if (std::find(g.begin(), g.end(), "WORLD_BEND_ON") != g.end()) hasBend = true;
    // Added last, so the shader's own groups keep the lower digits of the variant number. A shader
    // that already lists the keyword does not get it twice.
    if (!hasBend) desc_.keywords.push_back({"WORLD_BEND_OFF", "WORLD_BEND_ON"});
  }
  groups_.clear();
  variantCount_ = 1;
  for (auto& g : desc_.keywords) {
    // An empty group would make the variant count 0 and the later modulo by group size invalid.
    if (g.empty()) continue;
    std::vector<int> ids;
    for (auto& k : g) ids.push_back(KeywordToID(k));
    // Groups of 2 and 3 alternatives give 6 variants, numbered 0 to 5.
    variantCount_ *= static_cast<uint32_t>(ids.size());
    groups_.push_back(std::move(ids));
  }
}

Shader* Shader::Register(ShaderDesc desc) {
  EnsureBuiltins();
  auto& reg = Registry();
  for (auto& s : reg) {
    if (s->desc_.name == desc.name) {
      // Replaced in place, so Shader pointers and the index stay valid; the raised generation
      // tells holders that the content is new.
      s->desc_ = std::move(desc);
      s->BuildGroups();
      ++s->generation_;
      return s.get();
    }
  }
  // The index equals the shader's position in the registry.
  reg.push_back(std::make_unique<Shader>(std::move(desc), static_cast<int>(reg.size())));
  return reg.back().get();
}

Shader* Shader::Find(std::string_view name) {
  EnsureBuiltins();
  for (auto& s : Registry())
    if (s->desc_.name == name) return s.get();
  return nullptr;
}

const std::vector<std::unique_ptr<Shader>>& Shader::All() {
  EnsureBuiltins();
  return Registry();
}

// ---- variants ----

uint32_t Shader::SelectVariant(const KeywordSet& materialKeywords) const {
  const KeywordSet& global = GlobalStore().keywords;
  uint32_t variant = 0, stride = 1;
  for (const auto& g : groups_) {
    // A choice equal to the group size means nothing is picked yet; both loops stop on that test,
    // so a material keyword beats a global one.
    size_t choice = g.size();
    for (size_t i = 0; i < g.size() && choice == g.size(); ++i)
      if (g[i] >= 0 && materialKeywords.test(g[i])) choice = i;
    for (size_t i = 0; i < g.size() && choice == g.size(); ++i)
      if (g[i] >= 0 && global.test(g[i])) choice = i;
    // An id of -1 never matches above, so a leading "_" is reached through this default.
    if (choice == g.size()) choice = 0;
    // With group sizes 2 and 3 and choices 1 and 2, the strides are 1 and 2, and the variant is
    // 1*1 + 2*2 = 5.
    variant += static_cast<uint32_t>(choice) * stride;
    stride *= static_cast<uint32_t>(g.size());
  }
  return variant;
}

// Uses the same numbering as SelectVariant but leaves out the global keywords, so the result
// depends on the given list alone.
uint32_t Shader::VariantOf(const std::vector<std::string>& keywords) const {
  KeywordSet set;
  for (auto& k : keywords) {
    int id = KeywordToID(k);
    if (id >= 0) set.set(id);
  }
  uint32_t variant = 0, stride = 1;
  for (const auto& g : groups_) {
    size_t choice = 0;
    for (size_t i = 0; i < g.size(); ++i)
      if (g[i] >= 0 && set.test(g[i])) {
        choice = i;
        break;
      }
    variant += static_cast<uint32_t>(choice) * stride;
    stride *= static_cast<uint32_t>(g.size());
  }
  return variant;
}

void Shader::VariantKeywords(uint32_t variant, std::vector<std::string_view>& out) const {
  out.clear();
  for (const auto& g : groups_) {
    auto n = static_cast<uint32_t>(g.size());
    // Undoes the numbering: 5 with sizes 2 and 3 gives 5 % 2 = 1, then 5 / 2 = 2 and 2 % 3 = 2.
    // Groups must be visited in the order used to compose it.
    int id = g[variant % n];
    variant /= n;
    if (id >= 0) out.push_back(KeywordName(id));
  }
}

bool Shader::DeclaresKeyword(int keywordId) const {
  for (const auto& g : groups_)
    if (std::find(g.begin(), g.end(), keywordId) != g.end()) return true;
  return false;
}

// ---- warm-up ----

void ShaderVariantCollection::Add(std::string_view shader, std::vector<std::string> keywords) {
  // Stores the name rather than a Shader pointer; it is looked up in WarmUp, so the shader can be
  // registered after this call.
  entries_.push_back(Entry{std::string(shader), std::move(keywords), false});
  warmedUp_ = false;
}

void ShaderVariantCollection::AddAllVariants(std::string_view shader) {
  entries_.push_back(Entry{std::string(shader), {}, true});
  warmedUp_ = false;
}

int ShaderVariantCollection::WarmUp() {
  GpuDevice* device = GpuDevice::Current();
  int ready = 0;
  for (auto& e : entries_) {
    Shader* s = Shader::Find(e.shader);
    if (!s) {
      Log::Warning("Shader variant warm-up: no shader named " + e.shader);
      continue;
    }
    if (e.all) {
      // The conditional covers the whole && expression, so without a device each variant counts 0.
      for (uint32_t v = 0; v < s->VariantCount(); ++v) ready += device && device->PrepareVariant(*s, v) ? 1 : 0;
    } else {
      ready += device && device->PrepareVariant(*s, s->VariantOf(e.keywords)) ? 1 : 0;
    }
  }
  warmedUp_ = true;
  return ready;
}

}  // namespace Korvane

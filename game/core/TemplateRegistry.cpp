/*
 * Keeps templates in one process-wide map that owns them and hands out raw pointers. No entry is
 * removed or replaced, so a pointer stays valid while the map lives.
 */
#include "game/core/TemplateRegistry.h"

#include <map>
#include <memory>

#include "engine/core/Log.h"

namespace Korvane {
namespace {
// Built on first call, so registration from another file's static initialiser finds it ready.
std::map<std::string, std::unique_ptr<Template>, std::less<>>& Table() {
  static std::map<std::string, std::unique_ptr<Template>, std::less<>> table;
  return table;
}
}  // namespace

const Template* TemplateRegistry::Register(std::string name, Template::Builder builder) {
  auto& table = Table();
  if (name.empty() || table.count(name) > 0) {
    Log::Error("Template name \"" + name + "\" is empty or already registered.");
    return nullptr;
  }
  auto tpl = std::make_unique<Template>(name, std::move(builder));
  // Taken before ownership moves into the map, which leaves tpl null.
  const Template* raw = tpl.get();
  table.emplace(std::move(name), std::move(tpl));
  return raw;
}

const Template* TemplateRegistry::Find(std::string_view name) {
  auto& table = Table();
  auto it = table.find(name);
  return it == table.end() ? nullptr : it->second.get();
}

void TemplateRegistry::Names(std::vector<std::string>& out) {
  for (auto& [name, tpl] : Table()) out.push_back(name);
}

}  // namespace Korvane

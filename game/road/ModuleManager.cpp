#include "game/road/ModuleManager.h"

namespace Korvane {

void ModuleManager::Initialize(Level* /*level*/) {}

void ModuleManager::BeginModuleGeneration(const Vector3& relative, Phase* /*phase*/) { roadStart_ = relative; }

}  // namespace Korvane

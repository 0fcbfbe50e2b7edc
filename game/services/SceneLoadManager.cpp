#include "game/services/SceneLoadManager.h"

#include "engine/scene/SceneObject.h"
#include "game/fx/ScreenFade.h"

namespace Korvane::Management {

void SceneLoadManager::OnCreate() { screenFade_ = Object().GetComponent<Korvane::ScreenFade>(); }

}  // namespace Korvane::Management

#include "game/fx/Rotator.h"

#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"

namespace Korvane {

// On the right of the rotation, so the turn is about the object's own axes.
void Rotator::OnUpdate() { Object().RotateLocal(axis * (speed * Time::DeltaTime())); }

}  // namespace Korvane

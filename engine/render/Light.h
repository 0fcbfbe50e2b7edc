// A directional light, shining along its object's forward axis. The first enabled one is the sun (with
// none, RenderSettings' default sun shines); a second enabled one adds a fill light.
#pragma once
#include "engine/core/Color.h"
#include "engine/scene/SceneObject.h"

namespace Korvane {

class Light : public Component {
 public:
  ~Light() override;
  void OnCreate() override;
  void OnDestroy() override;
  Color color{1, 0.95f, 0.85f, 1};
  float intensity = 1.f;
};

}  // namespace Korvane

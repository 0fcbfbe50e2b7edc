// What is left of a broken box for a moment: its planks fly apart, tumble, bounce once or twice on
// the road and shrink away. Moved by its own simple ballistic step (no physics bodies), on an
// object of its own that outlives the box's deactivation; inactive while there is nothing to show.
#pragma once
#include <vector>

#include "engine/scene/Component.h"

namespace Korvane {

class BoxPlanks : public Component {
 public:
  static constexpr float LIFE = 1.4f;         // seconds from the break to the last plank gone
  static constexpr float SHRINK_TIME = 0.4f;  // the last part of it
  static constexpr float GRAVITY = 22.f;      // a little heavy, so the burst reads quickly
  static constexpr float FLOOR_Y = 0.06f;

  // Authored: the plank pieces, children of this object.
  std::vector<SceneObject*> planks;

  bool Showing() const;
  // Bursts at the position, carried along by the box's velocity.
  void Burst(const Vector3& position, const Vector3& velocity);

  void OnCreate() override;
  void OnUpdate() override;

 private:
  struct Piece {
    Vector3 velocity{0};
    Vector3 spin{0};  // degrees per second
    Vector3 scale{1};
  };
  std::vector<Piece> pieces;
  float age = 0;
};

}  // namespace Korvane

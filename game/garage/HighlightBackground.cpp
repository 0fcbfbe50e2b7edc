/*
 * Places the frame at its target's screen position when the target is set, then keeps its scale
 * equal to the target's on later frames.
 */
#include "game/garage/HighlightBackground.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Korvane {

void HighlightBackground::OnCreate() {
  image = Object().GetComponent<Image>();
  rectTransform = Object().GetComponent<RectTransform>();
}

void HighlightBackground::OnEnable() {
  if (image) image->SetEnabled(true);
}

void HighlightBackground::OnDisable() {
  if (image) image->SetEnabled(false);
}

void HighlightBackground::SetTarget(RectTransform* target) {
  follow = target;
  if (follow && rectTransform) rectTransform->SetScreenPosition(follow->ScreenPosition());
}

// Runs in late update, and writes the scale only when it differs from the frame's own.
void HighlightBackground::OnLateUpdate() {
  if (!follow || !rectTransform) return;
  const Vector2 scale = follow->LocalScale2();
  if (scale != rectTransform->LocalScale2()) rectTransform->SetLocalScale2(scale);
}

}  // namespace Korvane

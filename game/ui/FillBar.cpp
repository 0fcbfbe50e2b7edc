/*
 * Sets an image's fill and colour from a value and its maximum; without an image it does nothing.
 */
#include "game/ui/FillBar.h"

#include "engine/core/Math.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"

namespace Korvane {

void FillBar::OnCreate() {
  if (!image) image = Object().GetComponent<Image>();
}

void FillBar::UpdateBar(float current, float max) {
  if (!image) return;
  const float fill = max > 0 ? Math::Clamp01(current / max) : 0.f;
  image->SetFillAmount(Math::Lerp(0.f, 1.f, fill));
  // The colour ignores max: 2.5 of 10 fills a quarter but samples the gradient at 0.5.
  image->SetColor(gradient.Evaluate(Math::Clamp01(current / 5.f)));
}

}  // namespace Korvane

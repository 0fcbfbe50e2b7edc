// Lets animation clips drive interface properties: a float curve on "color.a", "fillAmount",
// "anchoredPosition.x" and the other names of UiProperty.h binds to the first component of the target
// object that has the property. Scale and rotation of an element are its object's transform, which clips
// drive through their transform channels directly.
#pragma once

namespace Korvane::UiAnimation {

// Adds the interface's property binder to the animation system once per process; canvases, graphics and
// rectangles call it when created, so any animated interface has it.
void EnsureBinder();

}  // namespace Korvane::UiAnimation

/*
 * Exposes a graphic's four colour channels as animatable properties; a false result tells a
 * derived class or caller that the property is not one of them.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/UiAnimation.h"

namespace Korvane {

void Graphic::OnCreate() { UiAnimation::EnsureBinder(); }

bool Graphic::SetUiProperty(UiProperty p, float v) {
  switch (p) {
    case UiProperty::ColorR: color_.r = v; return true;
    case UiProperty::ColorG: color_.g = v; return true;
    case UiProperty::ColorB: color_.b = v; return true;
    case UiProperty::ColorA: color_.a = v; return true;
    default: return false;
  }
}

// On a false result v is left unwritten, so check before using it.
bool Graphic::GetUiProperty(UiProperty p, float& v) const {
  switch (p) {
    case UiProperty::ColorR: v = color_.r; return true;
    case UiProperty::ColorG: v = color_.g; return true;
    case UiProperty::ColorB: v = color_.b; return true;
    case UiProperty::ColorA: v = color_.a; return true;
    default: return false;
  }
}

}  // namespace Korvane

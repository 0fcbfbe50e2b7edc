/*
 * Lets float curves reach interface components by property name.
 */
#include "engine/ui/UiAnimation.h"

#include "engine/anim/AnimationBinding.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiProperty.h"

namespace Korvane::UiAnimation {

void EnsureBinder() {
  static bool added = false;
  if (added) return;
  added = true;
  AnimationBindings::AddBinder([](SceneObject& target, std::string_view name, PropertySink& sink) {
    UiProperty id = UiPropertyFromName(name);
    if (id == UiProperty::None) return false;
    for (auto& c : target.Components()) {
      auto* a = dynamic_cast<UiAnimatable*>(c.get());
      float probe;
      // The probe asks whether this component has the property; the first that answers wins. Both
      // closures below keep its raw pointer, so the component must outlive the binding.
      if (!a || !a->GetUiProperty(id, probe)) continue;
      sink.set = [a, id](float v) { a->SetUiProperty(id, v); };
      sink.get = [a, id] {
        float v = 0;
        a->GetUiProperty(id, v);
        return v;
      };
      return true;
    }
    return false;
  });
}

}  // namespace Korvane::UiAnimation

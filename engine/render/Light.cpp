/*
 * Registers a light with RenderRegistry in OnCreate and removes it in both OnDestroy and the
 * destructor, which covers a light destroyed without OnDestroy.
 */
#include "engine/render/Light.h"

#include "engine/render/RenderRegistry.h"

namespace Korvane {

Light::~Light() { RenderRegistry::Remove(this); }
void Light::OnCreate() { RenderRegistry::Add(this); }
void Light::OnDestroy() { RenderRegistry::Remove(this); }

}  // namespace Korvane

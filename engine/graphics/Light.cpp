// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/graphics/Light.hpp"

#include "engine/core/Reflect.hpp"
#include "engine/graphics/EnabledList.hpp"

namespace velora {

// Keeps enabled lights in the shared EnabledList through the enable and disable callbacks, and
// lists the fields that Reflector gets to see.
const std::vector<Light*>& Light::enabledLights() {
    return EnabledList<Light>::All();
}
void Light::OnEnable() {
    EnabledList<Light>::Add(this);
}
void Light::OnDisable() {
    EnabledList<Light>::Remove(this);
}

void Light::Describe(Reflector& r) {
    VELORA_FIELDS(r, type, color, intensity, range, spotAngle, renderMode, cullingMask, drawHalo);
}

}  // namespace velora

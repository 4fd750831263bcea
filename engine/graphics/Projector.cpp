// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/graphics/Projector.hpp"

#include "engine/core/Reflect.hpp"
#include "engine/graphics/EnabledList.hpp"

namespace velora {

// Keeps the list of enabled projectors current: OnEnable adds this one and OnDisable removes it.
// Callers get a reference to the list, so toggling projectors while looping over it is unsafe.
const std::vector<Projector*>& Projector::enabledProjectors() {
    return EnabledList<Projector>::All();
}
void Projector::OnEnable() {
    EnabledList<Projector>::Add(this);
}
void Projector::OnDisable() {
    EnabledList<Projector>::Remove(this);
}

void Projector::Describe(Reflector& r) {
    VELORA_FIELDS(r, material, nearClipPlane, farClipPlane, orthographicSize, aspectRatio,
                  ignoreLayers);
}

}  // namespace velora

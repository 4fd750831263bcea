// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/graphics/Renderer.hpp"

#include "engine/graphics/EnabledList.hpp"

namespace velora {

// Keeps one list shared by renderers of every kind; a subclass overriding OnEnable or OnDisable
// must call these to stay listed.
const std::vector<Renderer*>& Renderer::enabledRenderers() {
    return EnabledList<Renderer>::All();
}
void Renderer::OnEnable() {
    EnabledList<Renderer>::Add(this);
}
void Renderer::OnDisable() {
    EnabledList<Renderer>::Remove(this);
}

}  // namespace velora

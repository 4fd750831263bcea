// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ui/Graphic.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/Canvas.hpp"

namespace velora {

float Graphic::EffectiveAlpha() const {
    float a = color.a;
    for (const Transform* t = transform(); t; t = t->parent())
        if (const auto* g = t->gameObject()->GetComponent<CanvasGroup>()) a *= g->alpha;
    return a;
}

}  // namespace velora

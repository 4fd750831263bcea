// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ui/Canvas.hpp"

#include <cmath>

#include "engine/core/Reflect.hpp"

namespace velora {

float Canvas::ScaleFactor(float screenWidth, float screenHeight) const {
    const float lw = std::log2(screenWidth / referenceResolution.x);
    const float lh = std::log2(screenHeight / referenceResolution.y);
    return std::pow(2.0f, (lw + lh) / 2);
}

void Canvas::Describe(Reflector& r) {
    r.Field("referenceResolution", referenceResolution);
    r.Field("sortingOrder", sortingOrder);
}

void CanvasGroup::Describe(Reflector& r) {
    r.Field("alpha", alpha);
    r.Field("interactable", interactable);
    r.Field("blocksRaycasts", blocksRaycasts);
}

}  // namespace velora

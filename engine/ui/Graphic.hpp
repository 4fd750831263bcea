// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace velora {

// Something drawn on a canvas: a colour and whether it catches the pointer.
class Graphic : public Component {
  public:
    Color color = Color::White();
    bool raycastTarget = true;
    // Alpha after every CanvasGroup above it.
    float EffectiveAlpha() const;
};

}  // namespace velora

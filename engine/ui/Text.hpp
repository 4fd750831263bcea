// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "engine/ui/Graphic.hpp"

namespace velora {

// A graphic that carries a string with its size, weight and alignment. The alignment is one of
// three rows by three columns and starts centred both ways.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text final : public Graphic {
    VELORA_COMPONENT(Text)
  public:
    std::string text;
    int fontSize = 40;
    bool bold = false;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    void Describe(Reflector& r) override;
};

}  // namespace velora

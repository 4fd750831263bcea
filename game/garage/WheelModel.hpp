// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The look of one wheel model of the wheel tab: a tyre around a rim with spokes.
#include <string>

#include "engine/core/Math.hpp"

namespace velora {

struct WheelModel {
    std::string name;  // the option's label
    float radius = 0.3f;
    float width = 0.13f;
    int spokes = 5;
    Color tyreColor{0.05f, 0.05f, 0.06f, 1};
    Color rimColor{0.78f, 0.8f, 0.84f, 1};
};

}  // namespace velora

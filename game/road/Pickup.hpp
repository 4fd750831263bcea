// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Look and reach of a road pickup. The model stands `height` above the road and spins about
// the vertical axis; the trigger box, centred on the model, is what the bike has to touch.
#include "engine/core/Math.hpp"

namespace velora {

struct Pickup {
    Vector3 size{};     // model box
    Vector3 trigger{};  // trigger box
    float height = 0;
    Color color;
    float spin = 0;  // degrees per second of game time
};

}  // namespace velora

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "engine/core/Math.hpp"

namespace velora {

class GameObject;
class Reflector;

// One paint swatch or light colour option. An option with isColorLocked false is free for
// every bike, whatever the profile holds.
struct ColorData {
    Color color = Color::White();
    GameObject* lockImage = nullptr;
    int price = 0;
    bool isColorLocked = true;

    void Describe(Reflector& r);
};

}  // namespace velora

// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/garage/ColorData.hpp"

#include "engine/core/Reflect.hpp"

namespace velora {

// Names the four fields of a colour option for the reflector.
void ColorData::Describe(Reflector& r) {
    VELORA_FIELDS(r, color, lockImage, price, isColorLocked);
}

}  // namespace velora

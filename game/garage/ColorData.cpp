// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/garage/ColorData.hpp"

#include "engine/core/Reflect.hpp"

namespace velora {

void ColorData::Describe(Reflector& r) {
    r.Field("color", color);
    r.Field("lockImage", lockImage);
    r.Field("price", price);
    r.Field("isColorLocked", isColorLocked);
}

}  // namespace velora

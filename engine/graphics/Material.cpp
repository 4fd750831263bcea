// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/graphics/Material.hpp"

#include "engine/core/Reflect.hpp"

namespace velora {

// Hands the material's name and two colours to Reflector through VELORA_FIELDS.
void Material::Describe(Reflector& r) {
    VELORA_FIELDS(r, name, color, emissionColor);
}

}  // namespace velora

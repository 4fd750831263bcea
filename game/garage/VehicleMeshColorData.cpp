// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/garage/VehicleMeshColorData.hpp"

#include "engine/core/Reflect.hpp"
#include "engine/graphics/MeshRenderer.hpp"

namespace velora {

// Registers the renderer and its painted slots with the reflector under their field names.
void VehicleMeshColorData::Describe(Reflector& r) {
    VELORA_FIELDS(r, meshRender, materialIndexes);
}

}  // namespace velora

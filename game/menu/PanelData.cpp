// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/menu/PanelData.hpp"

#include "engine/core/Reflect.hpp"

namespace velora {

// Both fields are reflected; panelObject stays null until something assigns it.
void PanelData::Describe(Reflector& r) {
    VELORA_FIELDS(r, panelName, panelObject);
}

}  // namespace velora

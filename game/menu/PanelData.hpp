// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "game/menu/PanelInfo.hpp"

namespace velora {

class GameObject;
class Reflector;

// One row of the main menu's panel table; row v holds panel v, `panelName` only names it.
struct PanelData {
    PanelInfo panelName = PanelInfo::menuPanel;
    GameObject* panelObject = nullptr;
    void Describe(Reflector& r);
};

}  // namespace velora

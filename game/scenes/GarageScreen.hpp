// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The garage panel of the menu scene: browsing and buying bikes, the five customisation
// tabs, the stats bars and the showroom of the shown bike.
namespace velora {

class GameObject;

// Builds the garage panel (hidden) on the menu canvas and returns it; the main menu shows
// and hides it.
GameObject* BuildGarageScreen(GameObject* canvas);

}  // namespace velora

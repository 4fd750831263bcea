// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The end-of-ride screen of a ride: the results panel with its video offer, bonus
// confirmation, money lines and the four ways on, and the scene's loading screen on top.
namespace velora {

class Zun_GameOverPanel;

// The "ResultsCanvas"; the panel waits on it, subscribed, until the ride ends.
Zun_GameOverPanel* BuildResultsScreen();

}  // namespace velora

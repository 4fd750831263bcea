// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The commands that read and set the player's stored profile: prefs and prefs_set.
namespace velora {

class AutomationServer;

void RegisterProfileCommands(AutomationServer& server);

}  // namespace velora

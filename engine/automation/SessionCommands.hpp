// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The commands that run the session: advance, screenshot, quit and help.
namespace velora {

class AutomationServer;

void RegisterSessionCommands(AutomationServer& server);

}  // namespace velora

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The commands that read and work the controls a person sees: get, click, hold, set and key.
namespace velora {

class AutomationServer;

void RegisterWidgetCommands(AutomationServer& server);

}  // namespace velora

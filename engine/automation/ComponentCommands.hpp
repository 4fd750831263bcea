// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The commands that reach a component's registered fields and operations: call and inspect.
namespace velora {

class AutomationServer;

void RegisterComponentCommands(AutomationServer& server);

}  // namespace velora

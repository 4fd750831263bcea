// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The commands for what the device and the outside world show: device and events.
namespace velora {

class AutomationServer;

void RegisterDeviceCommands(AutomationServer& server);

}  // namespace velora

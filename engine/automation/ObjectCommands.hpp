// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The commands that look at the scenes and their objects: scene, find and objects.
namespace velora {

class AutomationServer;

void RegisterObjectCommands(AutomationServer& server);

}  // namespace velora

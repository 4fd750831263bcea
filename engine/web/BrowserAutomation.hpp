// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The automation protocol for the page: `Module.velora(line)` hands one JSON line to the
// server and returns its reply line. No animation frame runs the game meanwhile, so it
// advances only as the commands say (`advance` runs its frames before it replies).
#include <functional>

namespace velora {

class AutomationServer;

class BrowserAutomation {
  public:
    // Offers `server` to the page from now on. Once a `quit` has been answered, `quit` runs
    // (outside the page's call) and Module.velora is gone.
    static void Serve(AutomationServer& server, std::function<void()> quit);
};

}  // namespace velora

// What Module.velora calls: the reply to one line, valid until the next call.
extern "C" const char* velora_automation(const char* line);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What Device asks of the machine it runs on. The desktop (DevicePlatform.cpp) reads
// /proc/meminfo, probes reachability with a TCP connection on a thread and opens addresses
// with xdg-open; a browser (DevicePlatformWeb.cpp) asks the page, with no thread at all.
#include <string>
#include <vector>

namespace velora {

class DevicePlatform {
  public:
    static int MemoryMB();  // 0 when the desktop cannot tell
    // Starts finding out whether any of these "host:port" entries answers.
    static void StartProbe(std::vector<std::string> hostPorts);
    // Whether the last probe, or the browser, found a connection.
    static bool Online();
    // Opens a checked http(s) address in the player's browser; false if that cannot be done.
    static bool Launch(const std::string& url);
};

}  // namespace velora

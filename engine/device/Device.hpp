// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The device as the game sees it: memory, reachability, API level, local clock, quality
// level, frame rate, screen sleep, opening addresses and quitting. Every value can be
// overridden from the command line and the automation protocol.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DateTime.hpp"

namespace velora {

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};

class Device {
  public:
    static int systemMemorySize();  // MB
    static void OverrideMemoryMB(std::optional<int> mb);

    static NetworkReachability internetReachability();
    static void OverrideOnline(std::optional<bool> online);
    // Without an override, reachability is a real TCP check of these "host:port" entries,
    // made once the player has allowed the network (in a browser, navigator.onLine).
    static void SetReachabilityHosts(std::vector<std::string> hostPorts);
    // Nothing uses the network before the player agrees to it: until then the reachability
    // check does not run (no connection is reported) and the services hold their requests.
    static void AllowNetwork();
    static bool networkAllowed();
    // False while the connection is unknown: no override, and the check not yet allowed.
    static bool reachabilityKnown();

    static int apiLevel();
    static void SetApiLevel(int level);

    // Local wall-clock time; an override keeps running with real time from where it was set.
    static DateTime Now();
    static void OverrideNow(std::optional<DateTime> now);

    static int GetQualityLevel();
    static void SetQualityLevel(int level);
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static constexpr int kNeverSleep = -1;
    static int sleepTimeout();
    static void SetSleepTimeout(int value);

    // Opens http and https addresses only, with xdg-open and no shell (in a browser, in a new
    // tab); headless runs only record them (kind "urls").
    static bool OpenURL(std::string_view url);
    static void SetLaunchUrls(bool launch);

    static void Quit();
    static bool quitRequested();

    static void Reset();  // back to the real device (tests)
};

}  // namespace velora

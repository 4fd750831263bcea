// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game in a browser page: the same launch with the page's conventions. Options come from
// the page's address as the command line's (the page turns "?autoplay&seed=7" into
// "--autoplay --seed 7"); the profile lives in /data (IndexedDB, mounted before main) and the
// shipped data in /assets (the preloaded data package). Frames come from the browser's
// animation frames; with --automation, from the page's Module.velora(line) calls only.
#include "apps/velora/Launcher.hpp"

namespace velora {

class BrowserLaunch {
  public:
    static constexpr const char* kDataDir = "/data";
    static constexpr const char* kAssetsDir = "/assets";

    // Starts the game and hands it to the browser; returns 0 for main to return with the
    // runtime alive, or stops with the exit code (see Stop) when it cannot start.
    static int Start(LaunchOptions options);
    // Ends the program with `code`: the page learns it through Module.onExit (after the
    // printed reason), which a return from main does not reach while the runtime stays alive.
    static int Stop(int code);
};

}  // namespace velora

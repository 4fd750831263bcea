// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace velora {

struct LaunchOptions {
    bool headless = false;
    bool automation = false;
    bool autoplay = false;
    std::string mode = "career";  // of the autoplay ride: "endless", "two-way" or "career"
    std::optional<int> level;     // career challenge number, 1-based
    bool unlockLevel = false;     // test aid: open the --level challenge on this profile
    bool json = false;            // the autoplay result as JSON
    std::string dataDir;
    std::string assetsDir;
    std::optional<std::uint64_t> seed;
    std::optional<double> seconds;
    std::optional<int> memoryMB;
    bool offline = false;
    bool online = false;
    std::optional<int> apiLevel;
    bool mute = false;
    std::string window;
    bool fullscreen = false;
    bool devSceneHandler = false;
    std::string remoteConfigUrl;
    bool verbose = false;
    std::optional<int> environment;  // 1..4
    bool night = false;
    std::string testGamepad;  // FIFO of the virtual gamepad's input lines
};

// Starts the game; returns the process exit code (1 data folder, 2 broken content or a locked
// --level challenge, 64 usage).
int Launch(const LaunchOptions& options);

}  // namespace velora

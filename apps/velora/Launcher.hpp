// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <memory>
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
    std::string testGamepad;   // FIFO of the virtual gamepad's input lines
    bool fixedFrames = false;  // the window's frames advance 1/60 s each (HostOptions)
};

class AutomationServer;

// One run of the game. Start loads the content, opens the data folder, the profile and the
// window and loads the first scene; then Run plays it to its end where the program owns the
// loop, or a browser calls Frame once per animation frame (or the protocol's server per
// command) and then Finish.
class Launcher {
  public:
    explicit Launcher(LaunchOptions options);
    ~Launcher();
    Launcher(const Launcher&) = delete;
    Launcher& operator=(const Launcher&) = delete;

    // 0 once the game is ready to run; else the exit code, its reason printed (1 data folder,
    // 2 broken content or a locked --level challenge, 64 usage).
    int Start();
    // Frames until the end (or the protocol until quit or end of input), then Finish.
    int Run();
    // One frame of a run without the protocol; false, once the run is over, instead of one.
    bool Frame();
    // The protocol's server of an --automation run; null otherwise.
    AutomationServer* automation();
    // Reports the run (the ride's result or the frames run), saves the profile and closes the
    // game; returns `code`.
    int Finish(int code);

  private:
    bool Over() const;

    struct State;
    LaunchOptions o_;
    std::unique_ptr<State> s_;
};

// Starts the game and runs it to its end; returns the process exit code (see Launcher::Start).
int Launch(const LaunchOptions& options);

}  // namespace velora

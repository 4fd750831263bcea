// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The real windowed game played as a person plays it: keys, mouse and a gamepad go in as real
// input events (X events through XTest, the virtual gamepad's FIFO), and the automation protocol
// is used only to look: run frames, read state, take screenshots. Every step's screenshot is
// kept under the build tree.
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/acceptance/VeloraProcess.hpp"
#include "tests/acceptance/XInputDriver.hpp"

namespace velora::acceptance {

class WindowPlayer {
  public:
    struct Options {
        std::filesystem::path dataDir, assets, scratch, artifacts;
        bool gamepad = false;  // attach the test gamepad
    };
    explicit WindowPlayer(const Options& options);
    ~WindowPlayer();

    // Looking, through the protocol's read-only commands.
    void Run(double seconds);  // lets the game run its frames
    bool Active(const std::string& path);
    nlohmann::json Get(const std::string& path);
    nlohmann::json Inspect(const std::string& path, const std::string& component);
    nlohmann::json Prefs();
    int Scene();
    std::string PathOf(const std::string& name);  // the active object named so, or ""
    // Runs frames until `ready` holds or `limitSeconds` of the game's real time pass; false
    // (and a screenshot named after `what`) when it never held.
    bool WaitFor(const std::string& what, const std::function<bool()>& ready,
                 double limitSeconds = 30);
    bool WaitForActive(const std::string& path, double limitSeconds = 30);
    // The next step's screenshot, numbered in order.
    void Shot(const std::string& name);
    // The centre of an on-screen widget, in window pixels.
    struct Point {
        int x, y;
    };
    Point Centre(const std::string& path);

    // Real input, each followed by frames so the game sees it as a person's.
    void Tap(const std::string& key);  // X key name: "Return", "Up", "space"
    void Key(const std::string& key, bool down);
    void Click(const std::string& path);
    void Pointer(const std::string& path, bool down);  // press or release on a widget
    void Release();                                    // lets go of the mouse button
    void Pad(const std::string& line);                 // "button a down", "axis lefty -20000"
    void PadTap(const std::string& button);            // down and up

    // The focused control's path, or "" when nothing has the focus.
    std::string Focused();
    // Moves the keyboard or pad focus to the control at `path` the way a person would: a step
    // at a time in the direction of the target. `step(direction)` gives one step ("Up",
    // "Down", "Left", "Right"); false when the focus never gets there.
    bool FocusOn(const std::string& path, const std::function<void(const char*)>& step);

    // Asks the window to close, as a window manager's close button does; the exit code.
    int CloseWindow();
    int QuitWithAltF4();
    VeloraProcess& game() { return *game_; }

  private:
    nlohmann::json Ok(const nlohmann::json& request);
    // Runs frames until `ready` holds (true) or `limitSeconds` of game real time pass.
    bool RunUntil(const std::function<bool()>& ready, double limitSeconds);
    int WaitForExit();

    Options options_;
    std::filesystem::path fifo_;
    std::unique_ptr<VeloraProcess> game_;
    std::unique_ptr<XInputDriver> x_;
    int padFd_ = -1;
    int shots_ = 0;
};

}  // namespace velora::acceptance

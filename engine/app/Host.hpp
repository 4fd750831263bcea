// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where frames come from: the headless host advances exactly 1/60 s of real time per frame;
// the windowed host (engine/render) uses the wall clock, a window and real input.
#include <cstdint>
#include <string>
#include <vector>

namespace velora {

struct HostOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    int targetFrameRate = 60;
    std::string title = "Velora";
    // The window's icon: iconSize x iconSize RGBA pixels, rows from the top; empty for none.
    int iconSize = 0;
    std::vector<std::uint8_t> iconPixels;
    std::string testGamepad;  // a FIFO feeding a virtual gamepad (tests only); empty: none
    // Every frame advances exactly 1/60 s, as headless ones do, however long it took.
    bool fixedFrames = false;
};

class Host {
  public:
    virtual ~Host() = default;
    // Feeds this frame's input (keys, pointer, window events) into the engine.
    // Returns false when the user asked to close the window.
    virtual bool PumpEvents() = 0;
    // Real seconds that passed since the previous frame.
    virtual double FrameDelta() = 0;
    // Shows the frame that was just rendered; waits for vsync / the frame cap.
    virtual void Present() {}
    virtual bool windowed() const { return false; }
    // Writes the current frame as a PNG; false with a reason when this host cannot.
    virtual bool Screenshot(const std::string& file, std::string* error) {
        (void)file;
        if (error) *error = "screenshot needs the windowed host";
        return false;
    }
};

class HeadlessHost final : public Host {
  public:
    static constexpr double kFrame = 1.0 / 60.0;
    bool PumpEvents() override { return true; }
    double FrameDelta() override { return kFrame; }
};

}  // namespace velora

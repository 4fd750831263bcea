// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Real input for a game window on an X display (Xvfb in CI), through the XTest extension: key
// presses, pointer moves and clicks arrive at the game exactly as a person's would. The window
// is found by the process that owns it.
#include <sys/types.h>

#include <chrono>
#include <string>

struct _XDisplay;

namespace velora::acceptance {

class XInputDriver {
  public:
    // Opens $DISPLAY; throws when there is none or it lacks XTest.
    XInputDriver();
    ~XInputDriver();
    XInputDriver(const XInputDriver&) = delete;
    XInputDriver& operator=(const XInputDriver&) = delete;

    // Waits for a shown window of process `pid` and gives it the keyboard; false after `limit`.
    bool AttachTo(pid_t pid, std::chrono::seconds limit);

    // A key by its X key name ("Return", "space", "Up", "Escape", "Alt_L", "F4").
    void Key(const std::string& name, bool down);
    // Window pixels from the top left of the attached window.
    void MoveTo(int x, int y);
    void Button(bool down);  // the left button
    // Asks the window to close, as a window manager's close button does.
    void Close();

    int width() const { return width_; }
    int height() const { return height_; }

  private:
    unsigned KeyCode(const std::string& name) const;
    void Sync();

    _XDisplay* display_ = nullptr;
    unsigned long window_ = 0;
    int originX_ = 0, originY_ = 0, width_ = 0, height_ = 0;
};

}  // namespace velora::acceptance

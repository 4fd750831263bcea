// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A gamepad for tests: SDL's virtual joystick with the standard controller layout, so SDL's
// game-controller mapping applies and the game gets genuine controller events through its
// normal path. A test drives it with text lines written to a FIFO, one change a line:
//   button a down         (SDL's button names: a b x y back guide start leftstick rightstick
//   button dpup up         leftshoulder rightshoulder dpup dpdown dpleft dpright)
//   axis lefty -20000     (leftx lefty rightx righty: -32768..32767; lefttrigger righttrigger:
//                          0 released .. 32767 full, as the game reads them)
#include <memory>
#include <string>
#include <string_view>

struct _SDL_Joystick;

namespace velora {

class VirtualGamepad {
  public:
    // Attaches the pad and opens `fifo` for reading; nullptr with a reason when either fails.
    static std::unique_ptr<VirtualGamepad> Attach(const std::string& fifo, std::string* error);
    ~VirtualGamepad();
    VirtualGamepad(const VirtualGamepad&) = delete;
    VirtualGamepad& operator=(const VirtualGamepad&) = delete;

    // Applies every whole line that arrived; SDL turns the changes into events at its next
    // update (the host's event pump).
    void Poll();
    // One line as above; false (and a log line) when it is not understood.
    bool Apply(std::string_view line);

  private:
    VirtualGamepad(int deviceIndex, _SDL_Joystick* joystick, int fd);

    int deviceIndex_;
    _SDL_Joystick* joystick_;
    int fd_;
    std::string pending_;
};

}  // namespace velora

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The frame loop shared by both hosts.
#include <functional>

#include "engine/app/Host.hpp"

namespace velora {

class Application {
  public:
    explicit Application(Host& host) : host_(&host) {}
    Host& host() { return *host_; }

    // One frame: host input, the engine frame, present. False once the host asked to close
    // or the game called Quit.
    bool Step();
    // One frame of Run: false, running none, once `stop` answers true; else Step's answer. A
    // browser calls it once per animation frame, as it owns the loop.
    bool Tick(const std::function<bool()>& stop);
    // Runs frames until `stop` answers true, the window closes or the game quits.
    void Run(const std::function<bool()>& stop);
    long frames() const { return frames_; }

  private:
    Host* host_;
    long frames_ = 0;
};

}  // namespace velora

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The frame loop in a browser: the page's animation frames (requestAnimationFrame) each run
// one frame. Nothing here waits or sleeps: the browser shows a frame and hands over input
// only between calls.
#include <functional>

namespace velora {

class BrowserLoop {
  public:
    // From the next animation frame on, calls `frame` once per frame until it answers false,
    // then `done` once. Returns at once: the browser owns the loop, and main may return with
    // the runtime kept alive.
    static void Start(std::function<bool()> frame, std::function<void()> done);
};

}  // namespace velora

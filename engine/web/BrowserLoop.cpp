// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/web/BrowserLoop.hpp"

#include <emscripten/emscripten.h>

#include <utility>

namespace velora {

namespace {
struct Loop {
    std::function<bool()> frame;
    std::function<void()> done;
};

// The browser calls back with no context of ours but this; it outlives main.
Loop& TheLoop() {
    static Loop loop;
    return loop;
}

void AnimationFrame() {
    Loop& loop = TheLoop();
    if (loop.frame()) return;
    emscripten_cancel_main_loop();
    const std::function<void()> done = std::move(loop.done);
    loop = {};
    done();
}
}  // namespace

void BrowserLoop::Start(std::function<bool()> frame, std::function<void()> done) {
    TheLoop() = {std::move(frame), std::move(done)};
    // 0 frames per second: the browser's own rate; false: return instead of unwinding main.
    emscripten_set_main_loop(AnimationFrame, 0, false);
}

}  // namespace velora

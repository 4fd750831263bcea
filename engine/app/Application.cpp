// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/app/Application.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/device/Device.hpp"

namespace velora {

// Drives the frames: a close request returns before the frame is run or counted, while a quit made
// during a frame takes effect after it is presented.
bool Application::Step() {
    if (!host_->PumpEvents()) return false;
    Runtime::Frame(host_->FrameDelta());
    host_->Present();
    ++frames_;
    return !Device::quitRequested();
}

bool Application::Tick(const std::function<bool()>& stop) {
    return !stop() && Step();
}

void Application::Run(const std::function<bool()>& stop) {
    while (Tick(stop)) {
    }
}

}  // namespace velora

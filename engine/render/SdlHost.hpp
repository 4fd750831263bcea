// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The windowed host: one SDL2 window with an OpenGL 3.3 core context (1280x720 unless told
// otherwise, resizable, F11 for full screen). It feeds keyboard, mouse, fingers and gamepad into
// Input and the UI (the mouse and each finger are pointers of their own), keeps Screen current
// (size, focus), draws every frame through the FrameRenderer during the engine's render step, and
// paces frames by vsync and the target frame rate.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/app/Host.hpp"
#include "engine/core/Runtime.hpp"

namespace velora {

class FrameRenderer;

class SdlHost final : public Host, private System {
  public:
    // Opens the window; nullptr with a reason when there is no display or no OpenGL 3.3.
    static std::unique_ptr<SdlHost> Open(const HostOptions& options, std::string* error);
    // "1600x900" into the options' width and height; false when it is not WxH with both >= 1.
    static bool ParseWindowSize(std::string_view text, HostOptions& options);
    ~SdlHost() override;

    bool PumpEvents() override;
    double FrameDelta() override;
    void Present() override;
    bool windowed() const override { return true; }
    bool Screenshot(const std::string& file, std::string* error) override;

    void SetFullscreen(bool fullscreen);
    // Told when the player resizes the window or switches full screen: the size the window
    // has when not full screen, and whether it is full screen now.
    void OnWindowChanged(std::function<void(int width, int height, bool fullscreen)> listener);
    FrameRenderer& renderer();

  private:
    explicit SdlHost(const HostOptions& options);
    void Render() override;

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace velora

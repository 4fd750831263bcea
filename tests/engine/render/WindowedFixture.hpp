// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opens one real window for the windowed tests (under Xvfb in CI); each test builds its scene
// in an empty world and draws it with engine frames. Without a display the tests are skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/device/Device.hpp"
#include "engine/graphics/Camera.hpp"
#include "engine/graphics/Screen.hpp"
#include "engine/render/FrameRenderer.hpp"
#include "engine/render/SdlHost.hpp"
#include "engine/ui/EventSystem.hpp"

namespace velora::test {

struct Rgb {
    int r, g, b;
    int brightness() const { return r + g + b; }
    bool Mostly(char channel) const {
        const int c = channel == 'r' ? r : channel == 'g' ? g : b;
        const int o1 = channel == 'r' ? g : r, o2 = channel == 'b' ? g : b;
        return c > 90 && c > o1 * 1.6 && c > o2 * 1.6;
    }
};

class WindowedFixture : public ::testing::Test {
  protected:
    static constexpr int kWidth = 640, kHeight = 360;

    static bool HasDisplay() {
        const char* display = std::getenv("DISPLAY");
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        return (display && *display) || (driver && std::string(driver) == "offscreen");
    }
    // One window for the whole run, never closed: closing it unloads the GL driver, whose
    // caches the leak checker could then no longer tell from ours.
    static void SetUpTestSuite() {
        if (host_ || !HasDisplay()) return;
        HostOptions o;
        o.width = kWidth;
        o.height = kHeight;
        o.targetFrameRate = 0;  // draw as fast as asked; the tests drive the frames
        o.title = "Velora render test";
        host_ = SdlHost::Open(o, &error_).release();
    }

    void SetUp() override {
        if (!host_) {
            if (!HasDisplay()) GTEST_SKIP() << "no display (DISPLAY is not set)";
            FAIL() << "the window did not open: " << error_;
        }
        Runtime::Reset();
        Input::Reset();
        EventSystem::Reset();
        Device::SetQualityLevel(2);
    }
    void TearDown() override {
        Runtime::Reset();
        Input::Reset();
        EventSystem::Reset();
        Device::Reset();
    }

    static Camera* MainCamera(Vector3 position, Vector3 euler = {}) {
        GameObject* o = GameObject::Create("Main Camera");
        o->tag = "MainCamera";
        o->transform()->localPosition = position;
        o->transform()->SetLocalEulerAngles(euler);
        return o->AddComponent<Camera>();
    }
    // Draws one engine frame and keeps its pixels.
    void Draw() {
        Runtime::Frame(1.0 / 60);
        pixels_ = host_->renderer().ReadPixels(width_, height_);
    }
    Rgb Pixel(int x, int y) const {
        const std::size_t i = static_cast<std::size_t>((y * width_ + x) * 4);
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
    }
    // The pixel where a world point lands, as the camera projects it.
    Rgb PixelAt(const Camera& cam, Vector3 world) const {
        const Vector3 v = cam.WorldToViewportPoint(world);
        return Pixel(static_cast<int>(v.x * static_cast<float>(width_)),
                     static_cast<int>((1 - v.y) * static_cast<float>(height_)));
    }
    // The pixel at a point of the 1920x1080 canvas (its edges included).
    Rgb PixelAtCanvas(Vector2 p) const {
        const float s = static_cast<float>(width_) / 1920.0f;
        const int x = std::clamp(static_cast<int>(p.x * s), 0, width_ - 1);
        const int y =
            std::clamp(static_cast<int>(static_cast<float>(height_) - p.y * s), 0, height_ - 1);
        return Pixel(x, y);
    }

    static inline SdlHost* host_ = nullptr;
    static inline std::string error_;
    std::vector<unsigned char> pixels_;
    int width_ = 0, height_ = 0;
};

}  // namespace velora::test

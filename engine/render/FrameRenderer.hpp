// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Draws a whole frame into an off-screen picture: first the cameras that feed render targets
// (the mirror), then the screen cameras in order of depth, then the UI. The picture stays
// until the next frame, so a screenshot taken between frames shows exactly what was shown.
// Needs a current OpenGL 3.3 core context.
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderQuality.hpp"
#include "engine/render/RenderStats.hpp"

namespace velora {

class ParticleSimulation;
class ParticleSystem;
class RenderTarget;
class SceneRenderer;
class TextureCache;
class UiRenderer;

class FrameRenderer {
  public:
    static std::unique_ptr<FrameRenderer> Create(std::string* error);
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    // One frame at the current quality level; particles advance by this frame's game time.
    void DrawFrame(int width, int height);
    // Copies the frame to the window's own framebuffer.
    void Present(int windowWidth, int windowHeight);
    bool hasFrame() const { return frames_ > 0; }
    // The last frame as RGBA rows from the top.
    std::vector<unsigned char> ReadPixels(int& width, int& height) const;
    // Writes the last frame as a PNG; false with a reason when there is none or the file fails.
    bool Screenshot(const std::string& file, std::string* error) const;
    const RenderStats& stats() const { return stats_; }

    // Where the world goes in a frame of `width` x `height`: the 16:9 of the UI canvas, as
    // large as fits and centred, with black bars on the other sides.
    struct Letterbox {
        int x, y, width, height;
    };
    static Letterbox Fit(int width, int height);

  private:
    static constexpr float kCanvasWidth = 1920, kCanvasHeight = 1080;
    FrameRenderer();
    void StepParticles(const RenderQuality& quality);

    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<UiRenderer> ui_;
    std::unique_ptr<RenderTarget> frame_;
    std::map<int, std::unique_ptr<RenderTarget>> targets_;
    std::unordered_map<const ParticleSystem*, ParticleSimulation> particles_;
    RenderStats stats_;
    long frames_ = 0;
};

}  // namespace velora

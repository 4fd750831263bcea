// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Draws a whole frame into the window: first the cameras that feed render targets (the mirror,
// at the quality's rate), then the screen cameras in order of depth, then the UI. A picture of
// the frame (screenshot, pixels) draws the scene as it stands again, off screen, so one taken
// between frames shows what was shown. Needs a current OpenGL 3.3 core context.
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderQuality.hpp"
#include "engine/render/RenderStats.hpp"

namespace velora {

class Camera;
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

    // One frame at the current quality level into the window's framebuffer; particles advance
    // by this frame's game time.
    void DrawFrame(int width, int height);
    bool hasFrame() const { return frames_ > 0; }
    // The last frame as RGBA rows from the top (empty when none or the driver refuses).
    std::vector<unsigned char> ReadPixels(int& width, int& height);
    // Writes the last frame as a PNG; false with a reason when there is none or the file fails.
    bool Screenshot(const std::string& file, std::string* error);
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
    static std::vector<const Camera*> SortedCameras();
    void StepParticles(const RenderQuality& quality);
    void DrawTargets(const std::vector<const Camera*>& cameras, const RenderQuality& quality);
    // Some of the mesh programs a ride may need, built and compiled by the driver after the
    // frame is drawn, a few milliseconds a frame, so none is compiled in the middle of a ride.
    void WarmPrograms(const RenderQuality& quality);
    // The screen cameras and the UI into the bound framebuffer of the frame's size.
    void DrawPicture(const std::vector<const Camera*>& cameras, const RenderQuality& quality);

    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<UiRenderer> ui_;
    std::unique_ptr<RenderTarget> frame_;  // where pictures of the frame are drawn again
    std::map<int, std::unique_ptr<RenderTarget>> targets_;
    std::unordered_map<const ParticleSystem*, ParticleSimulation> particles_;
    RenderStats stats_;
    long frames_ = 0;
    int width_ = 0, height_ = 0;  // of the last frame
};

}  // namespace velora

// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/FrameRenderer.hpp"

#include <stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/device/Device.hpp"
#include "engine/graphics/Camera.hpp"
#include "engine/graphics/ParticleSystem.hpp"
#include "engine/render/Gl.hpp"
#include "engine/render/ParticleSimulation.hpp"
#include "engine/render/RenderTarget.hpp"
#include "engine/render/SceneRenderer.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/render/UiRenderer.hpp"

namespace velora {

FrameRenderer::Letterbox FrameRenderer::Fit(int width, int height) {
    const float scale = std::min(static_cast<float>(width) / kCanvasWidth,
                                 static_cast<float>(height) / kCanvasHeight);
    const int w = std::max(1, static_cast<int>(std::lround(kCanvasWidth * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(kCanvasHeight * scale)));
    return {(width - w) / 2, (height - h) / 2, w, h};
}

FrameRenderer::FrameRenderer() = default;

FrameRenderer::~FrameRenderer() {
    // GL objects go before the context does; the host destroys the renderer first.
    ui_.reset();
    scene_.reset();
    targets_.clear();
    frame_.reset();
    textures_.reset();
}

std::unique_ptr<FrameRenderer> FrameRenderer::Create(std::string* error) {
#ifndef __EMSCRIPTEN__  // a browser's context is WebGL 2 or none at all
    if (epoxy_gl_version() < 33) {
        if (error)
            *error = "OpenGL 3.3 is needed; the context offers " +
                     std::to_string(epoxy_gl_version() / 10) + "." +
                     std::to_string(epoxy_gl_version() % 10);
        return nullptr;
    }
#endif
    std::unique_ptr<FrameRenderer> r(new FrameRenderer());
    r->textures_ = std::make_unique<TextureCache>();
    r->scene_ = std::make_unique<SceneRenderer>(*r->textures_);
    r->ui_ = std::make_unique<UiRenderer>(*r->textures_);
    r->frame_ = std::make_unique<RenderTarget>();
    if (!r->scene_->Init(error) || !r->ui_->Init(error)) return nullptr;
    return r;
}

void FrameRenderer::StepParticles(const RenderQuality& quality) {
    const auto& systems = ParticleSystem::enabledSystems();
    std::erase_if(particles_, [&](const auto& entry) {
        return std::find(systems.begin(), systems.end(), entry.first) == systems.end();
    });
    for (const ParticleSystem* s : systems)
        particles_[s].Step(*s, s->transform()->localToWorldMatrix(), Time::deltaTime,
                           quality.particleRate);
}

std::vector<const Camera*> FrameRenderer::SortedCameras() {
    std::vector<const Camera*> cameras(Camera::allCameras().begin(), Camera::allCameras().end());
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cameras;
}

void FrameRenderer::DrawTargets(const std::vector<const Camera*>& cameras,
                                const RenderQuality& quality) {
    if (!quality.renderTargets) {
        targets_.clear();
        return;
    }
    for (const Camera* c : cameras) {
        if (c->targetTexture == 0) continue;
        auto& target = targets_[c->targetTexture];
        const bool fresh = !target;
        if (fresh) target = std::make_unique<RenderTarget>();
        const int w = std::clamp(static_cast<int>(c->targetTextureSize.x), 1, 4096);
        const int h = std::clamp(static_cast<int>(c->targetTextureSize.y), 1, 4096);
        const bool resized = target->width() != w || target->height() != h;
        if (!fresh && !resized && frames_ % quality.targetInterval != 0) continue;
        if (!target->Ensure(w, h)) continue;
        target->Bind();
        scene_->Draw(*c, static_cast<float>(w) / static_cast<float>(h), quality, particles_,
                     frames_, stats_);
    }
}

void FrameRenderer::DrawFrame(int width, int height) {
    const RenderQuality quality = RenderQuality::ForLevel(Device::GetQualityLevel());
    stats_ = {};
    ++frames_;
    const int built = scene_->programsBuilt();
    StepParticles(quality);
    const std::vector<const Camera*> cameras = SortedCameras();
    DrawTargets(cameras, quality);
    // Straight into the window: an off-screen frame would cost the software renderer another
    // full-screen pass to copy it there. Pictures of the frame draw it again (ReadPixels).
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    DrawPicture(cameras, quality);
    if (frames_ % 120 == 0) scene_->meshes().Prune(frames_);
    WarmPrograms(quality);
    stats_.programsBuilt = scene_->programsBuilt() - built;
}

void FrameRenderer::WarmPrograms(const RenderQuality& quality) {
    if (frames_ < 2) return;  // the first frame shows as soon as it can
    const auto start = std::chrono::steady_clock::now();
    const auto budget = std::chrono::milliseconds(4);
    while (scene_->WarmProgram(quality, frames_) &&
           std::chrono::steady_clock::now() - start < budget) {
    }
}

void FrameRenderer::DrawPicture(const std::vector<const Camera*>& cameras,
                                const RenderQuality& quality) {
    glViewport(0, 0, width_, height_);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The world is letterboxed exactly as the UI canvas is, so the HUD sits on the picture it
    // belongs to and a full-screen dim covers all of it.
    const Letterbox box = Fit(width_, height_);
    glViewport(box.x, box.y, box.width, box.height);
    glScissor(box.x, box.y, box.width, box.height);
    glEnable(GL_SCISSOR_TEST);
    const float aspect = static_cast<float>(box.width) / static_cast<float>(box.height);
    for (const Camera* c : cameras)
        if (c->targetTexture == 0) scene_->Draw(*c, aspect, quality, particles_, frames_, stats_);
    glDisable(GL_SCISSOR_TEST);
    ui_->Draw(width_, height_, targets_, stats_);
}

std::vector<unsigned char> FrameRenderer::ReadPixels(int& width, int& height) {
    width = hasFrame() ? width_ : 0;
    height = hasFrame() ? height_ : 0;
    std::vector<unsigned char> rows(static_cast<std::size_t>(width * height * 4));
    if (rows.empty() || !frame_->Ensure(width, height)) return {};
    // The same frame again, off screen: the world has not moved since it was shown, and the
    // mirror and the particles keep the pictures and places they had.
    const RenderStats shown = stats_;
    frame_->Bind();
    DrawPicture(SortedCameras(), RenderQuality::ForLevel(Device::GetQualityLevel()));
    stats_ = shown;
    // Some drivers (Mesa off screen) hand back a half-drawn frame unless the work is done first.
    glFinish();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_->framebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The window shows the picture opaque, whatever alpha see-through surfaces left behind.
    for (std::size_t i = 3; i < rows.size(); i += 4) rows[i] = 255;
    // OpenGL reads bottom row first; pictures are stored top row first.
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(rows.begin() + static_cast<long>(y * stride),
                         rows.begin() + static_cast<long>((y + 1) * stride),
                         rows.begin() + static_cast<long>((height - 1 - y) * stride));
    return rows;
}

bool FrameRenderer::Screenshot(const std::string& file, std::string* error) {
    if (!hasFrame()) {
        if (error) *error = "no frame has been drawn yet";
        return false;
    }
    int w = 0, h = 0;
    const auto pixels = ReadPixels(w, h);
    if (pixels.empty() || !stbi_write_png(file.c_str(), w, h, 4, pixels.data(), w * 4)) {
        if (error) *error = "cannot write " + file;
        return false;
    }
    return true;
}

}  // namespace velora

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An off-screen picture with a depth buffer: the frame itself, or a mirror camera's view.

namespace velora {

class RenderTarget {
  public:
    RenderTarget() = default;
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;
    ~RenderTarget();

    // (Re)allocates when the size changed; false when the driver refuses the buffers.
    bool Ensure(int width, int height);
    void Bind() const;  // as the draw target, with a matching viewport
    unsigned texture() const { return texture_; }
    unsigned framebuffer() const { return fbo_; }
    int width() const { return width_; }
    int height() const { return height_; }

  private:
    void Release();
    unsigned fbo_ = 0, texture_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace velora

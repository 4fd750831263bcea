// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The glyphs of one font at one pixel size, packed in rows into a single coverage bitmap that
// the renderer uploads as a texture whenever it has grown.
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/render/Font.hpp"

namespace velora {

class GlyphAtlas {
  public:
    struct Glyph {
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // v0 at the glyph's top
        int width = 0, height = 0;
        int left = 0, top = 0;
    };

    GlyphAtlas(Font& font, int pixelSize);
    const Glyph& Get(std::uint32_t glyph);  // a glyph index of the face; drawn on first use
    std::vector<Font::ShapedGlyph> Shape(std::u32string_view line) {
        return font_->Shape(pixelSize_, line);
    }

    int pixelSize() const { return pixelSize_; }
    const Font::Metrics& metrics() const { return metrics_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }  // rows from the top
    // Rises whenever glyphs were added.
    std::uint64_t revision() const { return revision_; }
    // A point inside a block of full coverage, so plain quads can share the glyphs' texture.
    Vector2 SolidUv() const;

  private:
    bool Place(const Font::Bitmap& b, int& x, int& y);
    void Grow();
    void RefreshUVs();

    struct Slot {
        Glyph glyph;
        int x = 0, y = 0;
    };
    Font* font_;
    int pixelSize_;
    Font::Metrics metrics_;
    int width_ = 256, height_ = 256;
    std::vector<std::uint8_t> pixels_;
    int penX_ = 1, penY_ = 1, rowHeight_ = 0;
    std::unordered_map<std::uint32_t, Slot> glyphs_;
    std::uint64_t revision_ = 1;
};

}  // namespace velora

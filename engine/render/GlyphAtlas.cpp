// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/GlyphAtlas.hpp"

#include <algorithm>

namespace velora {

namespace {
// Draws each glyph on its first request and packs it left to right in rows, starting a new row
// when one is full and doubling the height when the rows run out. Get rasterises, asks Place for a
// spot, copies the pixels in and derives texture coordinates from that spot. These depend on the
// height, so a v copied out of an earlier Get goes stale once a later glyph makes the bitmap grow.
constexpr int kMaxSide = 4096;
constexpr int kPadding = 1;  // keeps neighbours out of a glyph's filtered edge
constexpr int kSolid = 4;    // the side of the full-coverage block in the top left corner
}  // namespace

// The width doubles from 256 until it holds eight times the pixel size or reaches kMaxSide: size
// 200 wants 1600 and gets 2048, with a height of 512.
GlyphAtlas::GlyphAtlas(Font& font, int pixelSize)
    : font_(&font), pixelSize_(pixelSize), metrics_(font.MetricsAt(pixelSize)) {
    while (width_ < pixelSize * 8 && width_ < kMaxSide) width_ *= 2;
    height_ = std::max(256, width_ / 4);  // grows as glyphs arrive
    pixels_.assign(static_cast<std::size_t>(width_ * height_), 0);
    for (int row = 0; row < kSolid; ++row)
        std::fill_n(pixels_.begin() + (penY_ + row) * width_ + penX_, kSolid, 255);
    penX_ += kSolid + kPadding;
    rowHeight_ = kSolid;
}

Vector2 GlyphAtlas::SolidUv() const {
    // The block spans 1 to 5 on both axes, so its middle is 3 and filtering there reads only full
    // coverage.
    const float centre = kPadding + kSolid / 2.0f;
    return {centre / static_cast<float>(width_), centre / static_cast<float>(height_)};
}

const GlyphAtlas::Glyph& GlyphAtlas::Get(std::uint32_t glyph) {
    if (auto it = glyphs_.find(glyph); it != glyphs_.end()) return it->second.glyph;
    Font::Bitmap b;
    Slot slot;
    if (font_->Rasterize(pixelSize_, glyph, b)) {
        slot.glyph = {0, 0, 0, 0, b.width, b.height, b.left, b.top};
        if (b.width > 0 && b.height > 0 && Place(b, slot.x, slot.y)) {
            for (int row = 0; row < b.height; ++row)
                std::copy_n(b.pixels.begin() + row * b.width, b.width,
                            pixels_.begin() + (slot.y + row) * width_ + slot.x);
            ++revision_;
        } else {
            slot.glyph.width = slot.glyph.height = 0;  // spaces, or no room: advance only
        }
    }
    // Glyphs that are empty or failed are stored too, so they are not tried again. The coordinates
    // are worked out after Place, which may have changed the height.
    auto& stored = glyphs_.emplace(glyph, slot).first->second;
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    stored.glyph.u0 = static_cast<float>(stored.x) / w;
    stored.glyph.v0 = static_cast<float>(stored.y) / h;
    stored.glyph.u1 = static_cast<float>(stored.x + stored.glyph.width) / w;
    stored.glyph.v1 = static_cast<float>(stored.y + stored.glyph.height) / h;
    return stored.glyph;
}

bool GlyphAtlas::Place(const Font::Bitmap& b, int& x, int& y) {
    if (b.width + 2 * kPadding > width_) return false;
    if (penX_ + b.width + kPadding > width_) {
        penX_ = kPadding;
        penY_ += rowHeight_ + kPadding;
        rowHeight_ = 0;
    }
    while (penY_ + b.height + kPadding > height_) {
        if (height_ >= kMaxSide) return false;
        Grow();
    }
    x = penX_;
    y = penY_;
    penX_ += b.width + kPadding;
    // The tallest glyph of a row decides where the next row starts.
    rowHeight_ = std::max(rowHeight_, b.height);
    return true;
}

void GlyphAtlas::Grow() {
    // Rows are kept from the top, so doubling the height keeps every glyph where it was.
    height_ *= 2;
    pixels_.resize(static_cast<std::size_t>(width_ * height_), 0);
    RefreshUVs();
}

void GlyphAtlas::RefreshUVs() {
    const float h = static_cast<float>(height_);
    for (auto& [cp, s] : glyphs_) {
        s.glyph.v0 = static_cast<float>(s.y) / h;
        s.glyph.v1 = static_cast<float>(s.y + s.glyph.height) / h;
    }
}

}  // namespace velora

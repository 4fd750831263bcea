// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One TrueType face through FreeType, shaped by HarfBuzz (kerning, ligatures, other scripts) and
// rasterised at whatever pixel sizes the UI asks for.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velora {

class GlyphAtlas;

class Font {
  public:
    struct Bitmap {
        int width = 0, height = 0;
        int left = 0, top = 0;  // from the pen position to the bitmap's top-left corner, y up
        std::vector<std::uint8_t> pixels;  // coverage, rows from the top
    };
    // One glyph of a shaped run, in pixels; the pen moves by `advance` after it.
    struct ShapedGlyph {
        std::uint32_t glyph = 0;  // the face's glyph index
        float advance = 0;
        float xOffset = 0, yOffset = 0;
    };
    struct Metrics {
        float ascender = 0, descender = 0, lineHeight = 0;  // pixels; the descender is negative
    };

    // DejaVu Sans (bold or book): the Debian path when it is there, else what fontconfig finds.
    static std::string FindSystemFont(bool bold);
    static std::unique_ptr<Font> Load(const std::string& path, std::string* error);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool Rasterize(int pixelSize, std::uint32_t glyph, Bitmap& out);
    Metrics MetricsAt(int pixelSize);
    // The glyphs of one line in visual order, script and direction guessed from the text.
    std::vector<ShapedGlyph> Shape(int pixelSize, std::u32string_view text);
    // The glyphs already drawn at one size, kept for reuse.
    GlyphAtlas& Atlas(int pixelSize);

  private:
    Font() = default;
    bool SetSize(int pixelSize);

    struct Face;
    std::unique_ptr<Face> face_;
    int currentSize_ = 0;
    std::map<int, std::unique_ptr<GlyphAtlas>> atlases_;
};

}  // namespace velora

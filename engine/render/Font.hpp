// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One TrueType face through FreeType, rasterised at whatever pixel sizes the UI asks for.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace velora {

class GlyphAtlas;

class Font {
  public:
    struct Bitmap {
        int width = 0, height = 0;
        int left = 0, top = 0;  // from the pen position to the bitmap's top-left corner, y up
        float advance = 0;
        std::vector<std::uint8_t> pixels;  // coverage, rows from the top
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

    bool Rasterize(int pixelSize, char32_t codepoint, Bitmap& out);
    Metrics MetricsAt(int pixelSize);
    float Kerning(int pixelSize, char32_t left, char32_t right);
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

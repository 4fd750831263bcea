// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/Font.hpp"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>

#include "engine/render/GlyphAtlas.hpp"

namespace velora {

struct Font::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Face() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

std::string Font::FindSystemFont(bool bold) {
    // DejaVu where Debian puts it, without asking fontconfig: loading its configuration and
    // font list costs more than the rest of opening the window's UI.
    const std::string debian = bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                                    : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (std::filesystem::exists(debian)) return debian;
    std::string found;
    if (FcConfig* config = FcInitLoadConfigAndFonts()) {
        FcPattern* pattern = FcNameParse(
            reinterpret_cast<const FcChar8*>(bold ? "DejaVu Sans:bold" : "DejaVu Sans"));
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
                found = reinterpret_cast<const char*>(file);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
        FcConfigDestroy(config);
    }
    return found.empty() ? debian : found;
}

std::unique_ptr<Font> Font::Load(const std::string& path, std::string* error) {
    std::unique_ptr<Font> font(new Font());
    font->face_ = std::make_unique<Face>();
    if (FT_Init_FreeType(&font->face_->library) != 0) {
        if (error) *error = "FreeType did not start";
        return nullptr;
    }
    if (FT_New_Face(font->face_->library, path.c_str(), 0, &font->face_->face) != 0) {
        if (error) *error = "cannot read the font " + path;
        return nullptr;
    }
    return font;
}

Font::~Font() = default;

bool Font::SetSize(int pixelSize) {
    if (pixelSize == currentSize_) return true;
    if (FT_Set_Pixel_Sizes(face_->face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
    currentSize_ = pixelSize;
    return true;
}

bool Font::Rasterize(int pixelSize, char32_t cp, Bitmap& out) {
    if (!SetSize(pixelSize)) return false;
    FT_Face f = face_->face;
    if (FT_Load_Char(f, cp, FT_LOAD_RENDER) != 0) return false;
    const FT_Bitmap& b = f->glyph->bitmap;
    out.width = static_cast<int>(b.width);
    out.height = static_cast<int>(b.rows);
    out.left = f->glyph->bitmap_left;
    out.top = f->glyph->bitmap_top;
    out.advance = static_cast<float>(f->glyph->advance.x) / 64.0f;
    out.pixels.resize(static_cast<std::size_t>(out.width * out.height));
    for (int row = 0; row < out.height; ++row)
        for (int col = 0; col < out.width; ++col)
            out.pixels[static_cast<std::size_t>(row * out.width + col)] =
                b.buffer[row * b.pitch + col];
    return true;
}

Font::Metrics Font::MetricsAt(int pixelSize) {
    if (!SetSize(pixelSize)) return {};
    const FT_Size_Metrics& m = face_->face->size->metrics;
    return {static_cast<float>(m.ascender) / 64.0f, static_cast<float>(m.descender) / 64.0f,
            static_cast<float>(m.height) / 64.0f};
}

float Font::Kerning(int pixelSize, char32_t left, char32_t right) {
    FT_Face f = face_->face;
    if (!FT_HAS_KERNING(f) || !SetSize(pixelSize)) return 0;
    FT_Vector k{};
    FT_Get_Kerning(f, FT_Get_Char_Index(f, left), FT_Get_Char_Index(f, right), FT_KERNING_DEFAULT,
                   &k);
    return static_cast<float>(k.x) / 64.0f;
}

GlyphAtlas& Font::Atlas(int pixelSize) {
    auto& slot = atlases_[pixelSize];
    if (!slot) slot = std::make_unique<GlyphAtlas>(*this, pixelSize);
    return *slot;
}

}  // namespace velora

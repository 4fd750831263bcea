// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/Font.hpp"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include <hb-ft.h>
#include <hb.h>

#include <filesystem>

#include "engine/render/GlyphAtlas.hpp"

namespace velora {

// Loads one font file through FreeType, shapes text with HarfBuzz and renders glyphs to bitmaps.
// Face holds the library handles, which all sizes share. Rasterize, MetricsAt and Shape first go
// through SetSize, which makes the wanted pixel size active on the shared face, so each call may
// change the state the next one finds. Shape yields glyph indices, the kind of number Rasterize
// takes.
struct Font::Face {
    // A scaler and a shaper per pixel size, so texts of several sizes in one frame keep their
    // hinting and HarfBuzz's advance cache.
    struct Sized {
        FT_Size size = nullptr;
        hb_font_t* shaper = nullptr;
    };
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::map<int, Sized> sizes;
    // Borrowed from an entry in sizes, so the destructor must not destroy it separately.
    hb_font_t* shaper = nullptr;  // of the active size
    hb_buffer_t* buffer = hb_buffer_create();
    // The shapers hold references to the face, and the face belongs to the library, so they are
    // released in that order. The null checks cover a Load that failed halfway.
    ~Face() {
        hb_buffer_destroy(buffer);
        for (auto& [pixelSize, sized] : sizes) hb_font_destroy(sized.shaper);
        if (face) FT_Done_Face(face);  // and its sizes
        if (library) FT_Done_FreeType(library);
    }
};

std::string Font::FindSystemFont(bool bold) {
    // DejaVu where Debian puts it, without asking fontconfig: loading its configuration and
    // font list costs more than the rest of opening the window's UI.
    const std::string debian = bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                                    : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
#ifdef __EMSCRIPTEN__
    return debian;  // the page's data package puts the font there; a browser has no fontconfig
#else
    if (std::filesystem::exists(debian)) return debian;
    std::string found;
    if (FcConfig* config = FcInitLoadConfigAndFonts()) {
        FcPattern* pattern = FcNameParse(
            reinterpret_cast<const FcChar8*>(bold ? "DejaVu Sans:bold" : "DejaVu Sans"));
        // Both substitutions fill in the pattern and must come before FcFontMatch.
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
            FcChar8* file = nullptr;
            // The file string belongs to match, so it is copied before match is destroyed.
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
                found = reinterpret_cast<const char*>(file);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
        FcConfigDestroy(config);
    }
    // With no match the Debian path is returned although nothing exists there; Load then fails and
    // names it.
    return found.empty() ? debian : found;
#endif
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
    FT_Face f = face_->face;
    auto it = face_->sizes.find(pixelSize);
    if (it == face_->sizes.end()) {
        FT_Size size = nullptr;
        // A new size is not active by itself, and FT_Set_Pixel_Sizes changes the active one, so it
        // is activated first. Otherwise the previous size would be overwritten.
        if (FT_New_Size(f, &size) != 0) return false;
        FT_Activate_Size(size);
        if (FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
            FT_Done_Size(size);
            // The active size has just been destroyed. Clearing this keeps the next request for
            // the earlier size from returning early without activating it.
            currentSize_ = 0;
            return false;
        }
        // HarfBuzz takes its scale from the face's current size, so the shaper is created only
        // after the pixel size is set.
        hb_font_t* shaper = hb_ft_font_create_referenced(f);
        hb_ft_font_set_load_flags(shaper, FT_LOAD_DEFAULT);  // hinted, as the glyphs are drawn
        it = face_->sizes.emplace(pixelSize, Face::Sized{size, shaper}).first;
    } else {
        FT_Activate_Size(it->second.size);
    }
    face_->shaper = it->second.shaper;
    currentSize_ = pixelSize;
    return true;
}

bool Font::Rasterize(int pixelSize, std::uint32_t glyph, Bitmap& out) {
    if (!SetSize(pixelSize)) return false;
    FT_Face f = face_->face;
    // Takes a glyph index, not a character code.
    if (FT_Load_Glyph(f, glyph, FT_LOAD_RENDER) != 0) return false;
    const FT_Bitmap& b = f->glyph->bitmap;
    out.width = static_cast<int>(b.width);
    out.height = static_cast<int>(b.rows);
    out.left = f->glyph->bitmap_left;
    out.top = f->glyph->bitmap_top;
    // A blank glyph such as a space gives an empty bitmap and still counts as success.
    out.pixels.resize(static_cast<std::size_t>(out.width * out.height));
    // FreeType's rows may be padded, while out.pixels is packed. With width 5 and pitch 8, row 2,
    // column 1 is read from 17 and written to 11.
    for (int row = 0; row < out.height; ++row)
        for (int col = 0; col < out.width; ++col)
            out.pixels[static_cast<std::size_t>(row * out.width + col)] =
                b.buffer[row * b.pitch + col];
    return true;
}

Font::Metrics Font::MetricsAt(int pixelSize) {
    if (!SetSize(pixelSize)) return {};
    const FT_Size_Metrics& m = face_->face->size->metrics;
    // FreeType gives these in 64ths of a pixel: an ascender of 960 becomes 15.0. The descender is
    // normally negative, being below the baseline.
    return {static_cast<float>(m.ascender) / 64.0f, static_cast<float>(m.descender) / 64.0f,
            static_cast<float>(m.height) / 64.0f};
}

std::vector<Font::ShapedGlyph> Font::Shape(int pixelSize, std::u32string_view text) {
    std::vector<ShapedGlyph> out;
    if (!SetSize(pixelSize)) return out;
    hb_buffer_t* b = face_->buffer;
    // The buffer is reused between calls, so the previous text and its properties must be cleared.
    hb_buffer_reset(b);
    hb_buffer_add_utf32(b, reinterpret_cast<const std::uint32_t*>(text.data()),
                        static_cast<int>(text.size()), 0, static_cast<int>(text.size()));
    // Sets direction, script and language from the text itself; hb_shape needs the direction.
    hb_buffer_guess_segment_properties(b);
    hb_shape(face_->shaper, b, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(b, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(b, &count);
    out.reserve(count);
    // After shaping, codepoint holds a glyph index rather than a character, and ligatures or marks
    // can make count differ from the text length. Positions are in 64ths of a pixel, so an advance
    // of 640 is 10.0.
    for (unsigned i = 0; i < count; ++i)
        out.push_back({info[i].codepoint, static_cast<float>(pos[i].x_advance) / 64.0f,
                       static_cast<float>(pos[i].x_offset) / 64.0f,
                       static_cast<float>(pos[i].y_offset) / 64.0f});
    return out;
}

GlyphAtlas& Font::Atlas(int pixelSize) {
    // Creates an empty slot on first use, filled just below; later calls for that size return the
    // same atlas.
    auto& slot = atlases_[pixelSize];
    if (!slot) slot = std::make_unique<GlyphAtlas>(*this, pixelSize);
    return *slot;
}

}  // namespace velora

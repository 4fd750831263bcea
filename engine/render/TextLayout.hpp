// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Places a UI text's glyphs in its rectangle: UTF-8 decoding, word wrapping at the rectangle's
// width, explicit line breaks, lines shaped by the font (kerning, ligatures), and the nine
// alignments. Lines may run past the rectangle's height, as UI text does.
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace velora {

class GlyphAtlas;

class TextLayout {
  public:
    struct Quad {
        float x0, y0, x1, y1;  // pixels, y up
        float u0, v0, u1, v1;
    };

    static std::u32string Decode(std::string_view utf8);
    static std::vector<std::u32string> Wrap(GlyphAtlas& atlas, const std::u32string& text,
                                            float width);
    static float Width(GlyphAtlas& atlas, const std::u32string& line);
    // `rect` in pixels with its origin at the bottom left.
    static std::vector<Quad> Layout(GlyphAtlas& atlas, std::string_view utf8, const Rect& rect,
                                    TextAnchor alignment);
};

}  // namespace velora

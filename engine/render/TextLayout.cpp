// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/TextLayout.hpp"

#include <cmath>

#include "engine/render/GlyphAtlas.hpp"

namespace velora {

namespace {
float Advance(const std::vector<Font::ShapedGlyph>& run) {
    float w = 0;
    for (const Font::ShapedGlyph& g : run) w += g.advance;
    return w;
}
}  // namespace

// Malformed input never stops decoding: a bad byte becomes one U+FFFD and reading resumes at the
// next byte.
std::u32string TextLayout::Decode(std::string_view s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const int extra = c < 0x80         ? 0
                          : (c >> 5) == 6  ? 1
                          : (c >> 4) == 14 ? 2
                          : (c >> 3) == 30 ? 3
                                           : -1;
        // The size is at least 1 inside the loop, so subtracting 1 cannot wrap.
        if (extra < 0 || i + static_cast<std::size_t>(extra) > s.size() - 1) {
            out.push_back(U'\uFFFD');  // a stray or cut-off byte
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits. For E2 82 AC, extra is 2 and the mask 0x0F,
        // so cp goes 2, 130, 8364 (U+20AC).
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(ok ? cp : U'\uFFFD');
        // After a bad sequence only the lead byte is skipped, so C3 41 gives U+FFFD and then 'A'.
        i += ok ? static_cast<std::size_t>(extra) + 1 : 1;
    }
    return out;
}

// The line is shaped as a whole because kerning and ligatures make its width differ from the sum
// of separate glyphs.
float TextLayout::Width(GlyphAtlas& atlas, const std::u32string& line) {
    return Advance(atlas.Shape(line));
}

std::vector<std::u32string> TextLayout::Wrap(GlyphAtlas& atlas, const std::u32string& text,
                                             float width) {
    std::vector<std::u32string> lines;
    std::size_t start = 0;
    // The <= lets empty text yield one empty line and a trailing newline add another; Layout
    // relies on getting at least one line.
    while (start <= text.size()) {
        std::size_t end = text.find(U'\n', start);
        if (end == std::u32string::npos) end = text.size();
        const std::u32string paragraph = text.substr(start, end - start);
        std::u32string line;
        std::size_t i = 0;
        while (i <= paragraph.size()) {
            std::size_t wordEnd = paragraph.find(U' ', i);
            if (wordEnd == std::u32string::npos) wordEnd = paragraph.size();
            const std::u32string word = paragraph.substr(i, wordEnd - i);
            // Spaces at the start of a paragraph vanish here because the line is still empty;
            // repeated spaces inside a line are kept.
            const std::u32string candidate = line.empty() ? word : line + U' ' + word;
            // A word that does not fit goes to the next line; a word longer than a line stays
            // whole.
            if (!line.empty() && Width(atlas, candidate) > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
            // Steps over the space, or past the end after the last word, which ends the loop.
            i = wordEnd + 1;
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

std::vector<TextLayout::Quad> TextLayout::Layout(GlyphAtlas& atlas, std::string_view utf8,
                                                 const Rect& rect, TextAnchor alignment) {
    std::vector<std::vector<Font::ShapedGlyph>> runs;
    for (const std::u32string& line : Wrap(atlas, Decode(utf8), rect.width))
        runs.push_back(atlas.Shape(line));
    // Draw every glyph first: a growing atlas moves the texture coordinates of earlier ones.
    for (const auto& run : runs)
        for (const Font::ShapedGlyph& s : run) atlas.Get(s.glyph);
    const Font::Metrics& m = atlas.metrics();
    const int a = static_cast<int>(alignment);
    const int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    // From the first line's ascender to the last line's descender, which is negative below the
    // baseline. Three lines with lineHeight 20, ascender 15 and descender -5 give 40 + 20 = 60.
    const float block =
        m.lineHeight * static_cast<float>(runs.size() - 1) + (m.ascender - m.descender);
    float top = rect.y + rect.height;
    // With y 0, height 100 and block 60, top is 80, leaving 20 above and below. A block taller
    // than the rectangle overhangs both edges equally.
    if (row == 1) top = rect.y + (rect.height + block) / 2;
    if (row == 2) top = rect.y + block;

    std::vector<Quad> quads;
    for (std::size_t li = 0; li < runs.size(); ++li) {
        const float w = Advance(runs[li]);
        float pen = rect.x;
        if (column == 1) pen = rect.x + (rect.width - w) / 2;
        if (column == 2) pen = rect.x + rect.width - w;
        pen = std::round(pen);
        // y points up, so later lines subtract more.
        const float baseline = std::round(top - m.ascender - m.lineHeight * static_cast<float>(li));
        for (const Font::ShapedGlyph& s : runs[li]) {
            const GlyphAtlas::Glyph& g = atlas.Get(s.glyph);
            // A glyph without pixels, such as a space, gets no quad but still moves the pen.
            if (g.width > 0) {
                // The pen keeps its fractions and only the drawn position is rounded, so rounding
                // errors do not add up along the line.
                const float x0 = std::round(pen + s.xOffset) + static_cast<float>(g.left);
                const float y1 = baseline + std::round(s.yOffset) + static_cast<float>(g.top);
                // The v coordinates are swapped because the glyph's v0 belongs to its top edge,
                // while the quad's y0 is the bottom.
                quads.push_back({x0, y1 - static_cast<float>(g.height),
                                 x0 + static_cast<float>(g.width), y1, g.u0, g.v1, g.u1, g.v0});
            }
            pen += s.advance;
        }
    }
    return quads;
}

}  // namespace velora

// SPDX-License-Identifier: GPL-3.0-or-later
// Text placement with the real DejaVu Sans through FreeType; no display needed.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Font.hpp"
#include "engine/render/GlyphAtlas.hpp"
#include "engine/render/TextLayout.hpp"

namespace velora {
namespace {

// Checks how text is measured, wrapped, placed, decoded and shaped, using a real font found on the
// system. The suite loads one font into a static pointer and its tests take glyph atlases from
// that font. Placement is judged by the box around the returned quads, with a tolerance, since
// exact coordinates depend on the font. AlignmentTest inherits the same static, so loading and
// freeing run once for each of the two suites.
class TextLayoutTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        std::string error;
        // The static must be a raw owner because gtest makes a new fixture object for each test;
        // TearDownTestSuite deletes what release() gives up here.
        font_ = Font::Load(Font::FindSystemFont(false), &error).release();
        ASSERT_NE(font_, nullptr) << error;
    }
    static void TearDownTestSuite() {
        delete font_;
        // The derived suite shares this pointer, so it must not be left pointing at the deleted
        // font.
        font_ = nullptr;
    }
    GlyphAtlas& atlas() { return font_->Atlas(32); }
    static inline Font* font_ = nullptr;
};

TEST_F(TextLayoutTest, WrapsAtWordsToTheWidthAndKeepsLineBreaks) {
    const float word = TextLayout::Width(atlas(), U"CASH");
    // Two words and a space fit in 2.5 word widths, three words do not, so the third CASH moves
    // down. Measuring the word first keeps the test independent of the font's exact widths.
    const auto lines = TextLayout::Wrap(atlas(), U"CASH CASH CASH\nEND", word * 2.5f);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], U"CASH CASH");
    EXPECT_EQ(lines[1], U"CASH");
    EXPECT_EQ(lines[2], U"END");
    // A word wider than the line stays whole rather than being cut.
    EXPECT_EQ(TextLayout::Wrap(atlas(), U"CLAIMED", 5).size(), 1u);
}

// The expected edge is spelled out beside each anchor, so the test does not work it out from the
// enum it is checking.
struct AlignCase {
    TextAnchor anchor;
    int column;  // 0 left, 1 centre, 2 right
    int row;     // 0 top, 1 middle, 2 bottom
};

class AlignmentTest : public TextLayoutTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(AlignmentTest, PlacesTheBlockInTheRectangle) {
    // The y axis points up here: the rectangle runs from x 100 to 700 and from y 50 (bottom) to
    // 350 (top).
    const Rect rect{100, 50, 600, 300};
    const auto quads = TextLayout::Layout(atlas(), "GO GO", rect, GetParam().anchor);
    ASSERT_EQ(quads.size(), 4u) << "the space has no picture";
    // Each bound starts far outside the rectangle, so the first quad replaces it.
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    for (const auto& q : quads) {
        left = std::min(left, q.x0);
        right = std::max(right, q.x1);
        bottom = std::min(bottom, q.y0);
        top = std::max(top, q.y1);
    }
    const float tolerance = 6;  // side bearings and the line's ascent above the capitals
    const float h = atlas().metrics().lineHeight;
    switch (GetParam().column) {
        case 0:
            EXPECT_NEAR(left, rect.x, tolerance);
            break;
        case 1:
            EXPECT_NEAR((left + right) / 2, rect.x + rect.width / 2, tolerance);
            break;
        default:
            EXPECT_NEAR(right, rect.x + rect.width, tolerance);
            break;
    }
    switch (GetParam().row) {
        case 0:
            // The vertical margin grows with the line height because the letters fill only part of
            // the line's box.
            EXPECT_NEAR(top, rect.y + rect.height, h * 0.35f);
            break;
        case 1:
            EXPECT_NEAR((top + bottom) / 2, rect.y + rect.height / 2, h * 0.35f);
            break;
        default:
            EXPECT_NEAR(bottom, rect.y, h * 0.35f);
            break;
    }
}

// Six anchors are enough to visit each column and each row twice.
INSTANTIATE_TEST_SUITE_P(Anchors, AlignmentTest,
                         ::testing::Values(AlignCase{TextAnchor::UpperLeft, 0, 0},
                                           AlignCase{TextAnchor::UpperRight, 2, 0},
                                           AlignCase{TextAnchor::MiddleCenter, 1, 1},
                                           AlignCase{TextAnchor::MiddleLeft, 0, 1},
                                           AlignCase{TextAnchor::LowerCenter, 1, 2},
                                           AlignCase{TextAnchor::LowerRight, 2, 2}));

TEST(TextDecodeTest, ReadsUtf8AndReplacesBrokenBytes) {
    // Sequences of one, two and three bytes: C3 A9 gives U+00E9 and E2 82 AC gives U+20AC.
    EXPECT_EQ(TextLayout::Decode("A\xC3\xA9\xE2\x82\xAC"), U"A\u00E9\u20AC");
    EXPECT_EQ(TextLayout::Decode("x\xFFy"), U"x\uFFFDy");
    EXPECT_EQ(TextLayout::Decode("\xE2\x82"), U"\uFFFD\uFFFD") << "cut off at the end";
    // C3 needs a continuation byte and "(" is not one, so only C3 is replaced and "(" is read
    // again as itself.
    EXPECT_EQ(TextLayout::Decode("\xC3("), U"\uFFFD(");
}

TEST_F(TextLayoutTest, ShapesKernedPairsAndJoiningScripts) {
    EXPECT_LT(TextLayout::Width(atlas(), U"AV"),
              TextLayout::Width(atlas(), U"A") + TextLayout::Width(atlas(), U"V") - 1)
        << "the pair is kerned";
    // Arabic beh alone and at the start of a word are different glyphs.
    const auto alone = atlas().Shape(U"\u0628");
    const auto word = atlas().Shape(U"\u0628\u0628");
    ASSERT_EQ(alone.size(), 1u);
    // Both letters are compared with the lone form below, so the result does not depend on the
    // order in which the shaper returns them.
    ASSERT_EQ(word.size(), 2u);
    EXPECT_NE(word[0].glyph, alone[0].glyph);
    EXPECT_NE(word[1].glyph, alone[0].glyph);
}

TEST_F(TextLayoutTest, AGrowingAtlasKeepsEveryGlyphItsPicture) {
    GlyphAtlas& big = font_->Atlas(120);
    const std::uint32_t a = big.Shape(U"A").at(0).glyph;
    // A copy, kept to compare with the glyph's entry after the atlas has grown.
    const GlyphAtlas::Glyph first = big.Get(a);
    const int height = big.height();
    // Turns the glyph's texture fractions back into the pixel at its centre. The atlas size is
    // read at each call, so the same glyph can be found before and after growth.
    const auto pixelAt = [&](const GlyphAtlas::Glyph& g) {
        const int x = static_cast<int>(g.u0 * big.width()) + g.width / 2;
        const int y = static_cast<int>(g.v0 * big.height()) + g.height / 2;
        return big.pixels()[static_cast<std::size_t>(y * big.width() + x)];
    };
    const auto before = pixelAt(first);
    std::u32string rest;
    for (char32_t c = U'B'; c <= U'z'; ++c) rest += c;
    for (const auto& g : big.Shape(rest)) big.Get(g.glyph);
    ASSERT_GT(big.height(), height) << "enough large glyphs to outgrow the first page";
    // The glyph is fetched again because the old v values were fractions of the smaller height.
    EXPECT_EQ(pixelAt(big.Get(a)), before);
    // The same rows are now a smaller share of the page: 90 rows would be 0.176 of 512 but 0.088
    // of 1024.
    EXPECT_NEAR(big.Get(a).v1 - big.Get(a).v0, static_cast<float>(first.height) / big.height(),
                1e-6f);
}

}  // namespace
}  // namespace velora

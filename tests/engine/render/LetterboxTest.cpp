// SPDX-License-Identifier: GPL-3.0-or-later
// Where the world is drawn in a frame: the UI canvas' 16:9, as large as fits, centred.
#include <gtest/gtest.h>

#include "engine/graphics/Screen.hpp"
#include "engine/render/FrameRenderer.hpp"

namespace velora::test {
namespace {

struct FitCase {
    int width, height;
    FrameRenderer::Letterbox box;
};

TEST(LetterboxTest, TheWorldFillsTheCanvasPlaceAndNothingElse) {
    const FitCase cases[] = {
        {1280, 720, {0, 0, 1280, 720}},
        {1920, 1080, {0, 0, 1920, 1080}},
        {1024, 768, {0, 96, 1024, 576}},  // bars above and below
        {1000, 400, {144, 0, 711, 400}},  // bars left and right
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const FrameRenderer::Letterbox box = FrameRenderer::Fit(c.width, c.height);
        EXPECT_EQ(box.x, c.box.x);
        EXPECT_EQ(box.y, c.box.y);
        EXPECT_EQ(box.width, c.box.width);
        EXPECT_EQ(box.height, c.box.height);
        // The same place the UI canvas takes, so a full-screen dim covers the whole world.
        Screen::SetSize(c.width, c.height);
        EXPECT_NEAR(Screen::CanvasOrigin().x, box.x, 1);
        EXPECT_NEAR(Screen::CanvasOrigin().y, box.y, 1);
        EXPECT_NEAR(1920 * Screen::CanvasScale(), box.width, 1);
    }
    Screen::Reset();
}

}  // namespace
}  // namespace velora::test

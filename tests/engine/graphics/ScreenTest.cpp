// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "GraphicsFixture.hpp"

namespace velora::test {
namespace {

struct CanvasCase {
    int width, height;
    Vector2 window;  // pixels from the top left
    Vector2 canvas;  // canvas units from the bottom left
};

class WindowToCanvasTest : public GraphicsFixture,
                           public ::testing::WithParamInterface<CanvasCase> {};

TEST_P(WindowToCanvasTest, MapsWindowPixelsOntoTheFittedCanvas) {
    const CanvasCase& c = GetParam();
    Screen::SetSize(c.width, c.height);
    const Vector2 p = Screen::WindowToCanvas(c.window);
    EXPECT_NEAR(p.x, c.canvas.x, 1e-3f);
    EXPECT_NEAR(p.y, c.canvas.y, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, WindowToCanvasTest,
    ::testing::Values(
        CanvasCase{1280, 720, {0, 720}, {0, 0}}, CanvasCase{1280, 720, {1280, 0}, {1920, 1080}},
        CanvasCase{1280, 720, {640, 360}, {960, 540}},
        // 5:4: the canvas fills the width and sits centred, 152 px bars above and below.
        CanvasCase{1280, 1024, {0, 872}, {0, 0}}, CanvasCase{1280, 1024, {640, 152}, {960, 1080}},
        // Wider than 16:9: bars left and right.
        CanvasCase{2560, 720, {640, 720}, {0, 0}}, CanvasCase{2560, 720, {1920, 0}, {1920, 1080}}));

TEST_F(GraphicsFixture, FocusChangesAreRaisedOncePerChange) {
    std::vector<bool> seen;
    Screen::focusChanged().Add([&](bool focused) { seen.push_back(focused); });
    Screen::SetFocus(true);
    Screen::SetFocus(false);
    Screen::SetFocus(false);
    Screen::SetFocus(true);
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    EXPECT_TRUE(Screen::hasFocus());
}

}  // namespace
}  // namespace velora::test

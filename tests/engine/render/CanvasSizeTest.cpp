// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing size of a browser page's canvas, from its CSS size and pixel ratio.
#include <gtest/gtest.h>

#include "engine/render/CanvasSize.hpp"

namespace velora {
namespace {

TEST(CanvasSizeTest, FollowsThePageInDevicePixelsWithinTheCaps) {
    struct Case {
        double cssWidth, cssHeight, pixelRatio;
        CanvasSize expected;
    };
    const Case cases[] = {
        {1280, 720, 1, {1280, 720}},
        {1000, 500, 1.5, {1500, 750}},    // a laptop's scaled screen
        {844, 390, 3, {1688, 780}},       // a phone: the ratio stops at 2
        {1920, 1080, 2, {2560, 1440}},    // a 4K monitor: the pixel count stops, the shape stays
        {3840, 1080, 1, {3620, 1018}},    // a 32:9 monitor, as wide as two
        {1280.4, 719.6, 1, {1280, 720}},  // CSS sizes need not be whole
        {800, 600, 0, {800, 600}},        // no ratio known: one pixel per CSS pixel
        {0, 0, 2, {1, 1}},                // a hidden canvas still has a buffer
    };
    for (const Case& c : cases) {
        const CanvasSize got = CanvasSize::ForPage(c.cssWidth, c.cssHeight, c.pixelRatio);
        EXPECT_EQ(got.width, c.expected.width)
            << c.cssWidth << "x" << c.cssHeight << " @" << c.pixelRatio;
        EXPECT_EQ(got.height, c.expected.height)
            << c.cssWidth << "x" << c.cssHeight << " @" << c.pixelRatio;
        EXPECT_LE(static_cast<double>(got.width) * got.height,
                  CanvasSize::kMaxPixels + got.width + got.height);
    }
}

}  // namespace
}  // namespace velora

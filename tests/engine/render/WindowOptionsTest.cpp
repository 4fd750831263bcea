// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "engine/render/SdlHost.hpp"

namespace velora {
namespace {

// Feeds size texts to ParseWindowSize: two positive numbers joined by x or X set both dimensions,
// and the rejected texts leave the options as they were.
TEST(WindowOptionsTest, ReadsWidthByHeightAndRejectsAnythingElse) {
    struct Case {
        const char* text;
        bool ok;
        int width, height;
    };
    const Case cases[] = {
        {"1600x900", true, 1600, 900}, {"640X480", true, 640, 480}, {"1280", false, 0, 0},
        {"x720", false, 0, 0},         {"1280x", false, 0, 0},      {"0x720", false, 0, 0},
        {"1280x-5", false, 0, 0},      {"12a0x720", false, 0, 0},   {"1280x720 ", false, 0, 0}};
    for (const Case& c : cases) {
        // Fresh options for each case, so the 1280 and 720 expected below are the untouched
        // defaults.
        HostOptions o;
        EXPECT_EQ(SdlHost::ParseWindowSize(c.text, o), c.ok) << c.text;
        EXPECT_EQ(o.width, c.ok ? c.width : 1280) << c.text << ": a rejected size changes nothing";
        EXPECT_EQ(o.height, c.ok ? c.height : 720) << c.text;
    }
}

}  // namespace
}  // namespace velora

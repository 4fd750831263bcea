// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/visuals/AppIcon.hpp"

namespace velora {
namespace {

// Paints the app icon at several sizes and checks the pixels: the outline by alpha, each small
// size against an averaged 512 px painting, and the picture by colour at chosen spots. The buffer
// is read row by row from the top, four bytes to a pixel with alpha last. Spots are fractions of
// the side, so one check serves icons of different sizes.
struct Pixel {
    int r, g, b, a;
};
Pixel At(const std::vector<std::uint8_t>& icon, int size, float x, float y) {
    // Both fractions must stay below 1, since 1 would step past the row or the buffer. At size 16,
    // 0.99 gives 15.84, cut to 15: the last pixel, at byte (15 * 16 + 15) * 4 = 1020.
    const auto i =
        (static_cast<std::size_t>(y * size) * size + static_cast<std::size_t>(x * size)) * 4;
    return {icon[i], icon[i + 1], icon[i + 2], icon[i + 3]};
}

class AppIconSizes : public ::testing::TestWithParam<int> {};

// The hicolor sizes the package installs, and the window's.
INSTANTIATE_TEST_SUITE_P(Hicolor, AppIconSizes, ::testing::Values(16, 22, 24, 32, 48, 64, 256));

TEST_P(AppIconSizes, IsARoundedSquareWithTransparentCorners) {
    const int size = GetParam();
    const auto icon = AppIcon::Paint(size);
    // Stops the test on a wrong length, before the reads below could run past the buffer.
    ASSERT_EQ(icon.size(), static_cast<std::size_t>(size * size * 4));
    EXPECT_EQ(At(icon, size, 0, 0).a, 0);
    EXPECT_EQ(At(icon, size, 0.99f, 0.99f).a, 0);
    EXPECT_EQ(At(icon, size, 0.5f, 0.5f).a, 255);
    EXPECT_EQ(At(icon, size, 0.5f, 0.1f).a, 255);  // the top edge is inside the square
}

// Each small icon is the large one seen from further away: it differs little from the 512 px
// icon averaged down to its size.
TEST_P(AppIconSizes, IsTheLargestIconScaledDown) {
    const int size = GetParam();
    const auto icon = AppIcon::Paint(size);
    constexpr int kLarge = 512;
    const auto large = AppIcon::Paint(kLarge);
    double difference = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            for (int c = 0; c < 4; ++c) {
                double sum = 0;
                int count = 0;
                // Each block ends where the next begins, so no large pixel is skipped or counted
                // twice even when 512 does not divide evenly: at size 48 the first blocks span 0
                // to 10 and 10 to 21.
                for (int ly = y * kLarge / size; ly < (y + 1) * kLarge / size; ++ly)
                    for (int lx = x * kLarge / size; lx < (x + 1) * kLarge / size; ++lx, ++count)
                        sum += large[(static_cast<std::size_t>(ly) * kLarge + lx) * 4 + c];
                const int small = icon[(static_cast<std::size_t>(y) * size + x) * 4 + c];
                difference += std::abs(small - sum / count);
            }
        }
    }
    EXPECT_LT(difference / (size * size * 4), 12.0) << "mean difference per channel";
}

TEST(AppIcon, HasTheOrangeBikeOnTheDarkRoad) {
    const auto icon = AppIcon::Paint(128);
    const Pixel body = At(icon, 128, 0.5f, 0.58f);
    EXPECT_GT(body.r, 180);
    EXPECT_LT(body.b, 80);
    const Pixel road = At(icon, 128, 0.5f, 0.95f);
    EXPECT_LT(road.r, 110);
    EXPECT_NEAR(road.r, road.b, 30);  // grey asphalt
    const Pixel tyre = At(icon, 128, 0.29f, 0.87f);
    EXPECT_LT(tyre.r + tyre.g + tyre.b, 90);
}

}  // namespace
}  // namespace velora

// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/acceptance/Picture.hpp"

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace velora::acceptance {

Picture::Picture(const std::filesystem::path& png) {
    int channels = 0;
    // The last argument makes stb deliver three bytes a pixel whatever the file holds, which the
    // `* 3` indexing in the other methods relies on; `channels` only receives the file's own
    // count.
    unsigned char* data = stbi_load(png.c_str(), &width_, &height_, &channels, 3);
    if (!data)
        throw std::runtime_error("cannot read " + png.string() + ": " + stbi_failure_reason());
    // Widened to size_t before multiplying, so the byte count is not computed in int.
    rgb_.assign(data, data + static_cast<size_t>(width_) * height_ * 3);
    stbi_image_free(data);
}

int Picture::DistinctColours(Region r) const {
    std::set<int> colours;
    // Truncated, end-exclusive bounds: 0 to 0.5 of 101 rows covers rows 0 to 49, and regions
    // sharing an edge share no pixels. Nothing clamps them, so fractions must stay within 0..1.
    for (int y = static_cast<int>(r.y0 * height_); y < static_cast<int>(r.y1 * height_); ++y)
        for (int x = static_cast<int>(r.x0 * width_); x < static_cast<int>(r.x1 * width_); ++x) {
            const unsigned char* p = &rgb_[(static_cast<size_t>(y) * width_ + x) * 3];
            // The top four bits of each channel, packed into one key: (255, 128, 16) becomes
            // 0xF81.
            colours.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
        }
    return static_cast<int>(colours.size());
}

int Picture::CountOnGradient(Region r, Rgb from, Rgb to, double tolerance) const {
    const Rgb d{to.r - from.r, to.g - from.g, to.b - from.b};
    const double span = d.r * d.r + d.g * d.g + d.b * d.b;
    int count = 0;
    for (int y = static_cast<int>(r.y0 * height_); y < static_cast<int>(r.y1 * height_); ++y)
        for (int x = static_cast<int>(r.x0 * width_); x < static_cast<int>(r.x1 * width_); ++x) {
            const unsigned char* p = &rgb_[(static_cast<size_t>(y) * width_ + x) * 3];
            const Rgb q{p[0] - from.r, p[1] - from.g, p[2] - from.b};
            // Projects the pixel onto the line between the two colours, clamped to its ends. From
            // (0,0,0) to (100,0,0), pixel (50,30,0) gives t = 0.5 and a remainder of (0,30,0), so
            // distance 30. Equal end colours leave t at 0, measuring from `from`.
            const double t =
                span > 0 ? std::clamp((q.r * d.r + q.g * d.g + q.b * d.b) / span, 0.0, 1.0) : 0;
            const Rgb e{q.r - t * d.r, q.g - t * d.g, q.b - t * d.b};
            if (std::sqrt(e.r * e.r + e.g * e.g + e.b * e.b) <= tolerance) ++count;
        }
    return count;
}

Picture::Mean Picture::MeanColour(Region r) const {
    Mean m{0, 0, 0};
    long count = 0;
    for (int y = static_cast<int>(r.y0 * height_); y < static_cast<int>(r.y1 * height_); ++y)
        for (int x = static_cast<int>(r.x0 * width_); x < static_cast<int>(r.x1 * width_); ++x) {
            const unsigned char* p = &rgb_[(static_cast<size_t>(y) * width_ + x) * 3];
            m.r += p[0];
            m.g += p[1];
            m.b += p[2];
            ++count;
        }
    // An empty region skips the division and reads as black.
    if (count) m = {m.r / count, m.g / count, m.b / count};
    return m;
}

double Picture::Difference(Region a, const Picture& other, Region b) const {
    const Mean ma = MeanColour(a);
    const Mean mb = other.MeanColour(b);
    // Only averages are compared, so different patterns with the same mean colour give 0.
    return std::sqrt((ma.r - mb.r) * (ma.r - mb.r) + (ma.g - mb.g) * (ma.g - mb.g) +
                     (ma.b - mb.b) * (ma.b - mb.b));
}

}  // namespace velora::acceptance

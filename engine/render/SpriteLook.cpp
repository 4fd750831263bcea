// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/SpriteLook.hpp"

#include <algorithm>
#include <cmath>

namespace velora {

namespace {
// Pixels calls this once per pixel. Hard-edged shapes divide the distance inside their outline by
// one pixel's width and clamp, which leaves a ramp one pixel wide.
float Alpha(std::string_view name, float x, float y) {
    // x, y from -1 to 1 across the picture.
    const float r = std::sqrt(x * x + y * y);
    const float edge = 2.0f / SpriteLook::kSize;  // one pixel of soft edge
    if (name == "circle") return std::clamp((1 - r) / edge, 0.0f, 1.0f);
    if (name == "glow") {
        const float t = std::clamp(1 - r, 0.0f, 1.0f);
        return t * t;
    }
    if (name == "soft") {  // a rounded oblong fading out over its outer half: pools, shadows
        const float d =
            std::pow(std::pow(std::fabs(x), 3.0f) + std::pow(std::fabs(y), 3.0f), 1.0f / 3.0f);
        // Full alpha holds up to d = 0.45; at d = 0.725, t is 0.5 and so is the smoothstep.
        const float t = std::clamp((1 - d) / 0.55f, 0.0f, 1.0f);
        return t * t * (3 - 2 * t);
    }
    // The band spans r = 0.62 to 0.98, so it stays inside the picture.
    if (name == "ring") return std::clamp((0.18f - std::fabs(r - 0.8f)) / edge, 0.0f, 1.0f);
    if (name == "rounded") {
        const float k = 0.35f;  // corner radius
        // Both are zero away from the corners, where k / edge clamps to 1.
        const float dx = std::max(std::fabs(x) - (1 - k), 0.0f),
                    dy = std::max(std::fabs(y) - (1 - k), 0.0f);
        return std::clamp((k - std::sqrt(dx * dx + dy * dy)) / edge, 0.0f, 1.0f);
    }
    return 1;
}
}  // namespace

std::vector<std::uint8_t> SpriteLook::Pixels(std::string_view name) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(kSize * kSize * 4), 255);
    for (int j = 0; j < kSize; ++j)
        for (int i = 0; i < kSize; ++i) {
            // Sampling at pixel centres keeps the picture symmetric: x runs from -0.984375 to
            // 0.984375.
            const float x = (static_cast<float>(i) + 0.5f) / kSize * 2 - 1;
            const float y = (static_cast<float>(j) + 0.5f) / kSize * 2 - 1;
            // Only the fourth byte changes; red, green and blue keep the 255 fill.
            px[static_cast<std::size_t>((j * kSize + i) * 4 + 3)] =
                static_cast<std::uint8_t>(std::lround(Alpha(name, x, y) * 255));
        }
    return px;
}

}  // namespace velora

// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/CanvasSize.hpp"

#include <algorithm>
#include <cmath>

namespace velora {

CanvasSize CanvasSize::ForPage(double cssWidth, double cssHeight, double pixelRatio) {
    const double ratio = std::clamp(pixelRatio > 0 ? pixelRatio : 1.0, 1.0, kMaxPixelRatio);
    double w = std::max(cssWidth, 0.0) * ratio;
    double h = std::max(cssHeight, 0.0) * ratio;
    // Same shape, fewer pixels: the picture is stretched back over the page by the browser.
    if (w * h > kMaxPixels) {
        const double shrink = std::sqrt(kMaxPixels / (w * h));
        w *= shrink;
        h *= shrink;
    }
    return {std::max(1, static_cast<int>(std::lround(w))),
            std::max(1, static_cast<int>(std::lround(h)))};
}

}  // namespace velora

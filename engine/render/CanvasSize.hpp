// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The drawing size of a browser page's canvas: the page's CSS size in device pixels, with the
// pixel ratio and the pixel count capped so a phone's 3x screen or a 4K monitor does not cost
// the GPU several times a 1080p frame for detail nobody sees at arm's length.

namespace velora {

struct CanvasSize {
    static constexpr double kMaxPixelRatio = 2;
    static constexpr double kMaxPixels = 2560.0 * 1440.0;

    int width = 1;
    int height = 1;

    // cssWidth x cssHeight CSS pixels at devicePixelRatio pixelRatio; at least 1 x 1.
    static CanvasSize ForPage(double cssWidth, double cssHeight, double pixelRatio);
    bool operator==(const CanvasSize&) const = default;
};

}  // namespace velora

// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/visuals/AppIcon.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace velora {

namespace {
// The picture as a function of a point in the unit square (y down); shapes are tested per
// sample and each pixel averages a grid of samples, which smooths edges at every size.
struct Rgba {
    // The zero defaults mean fully transparent, which both the area outside the icon and the start
    // of a pixel's sum rely on.
    float r = 0, g = 0, b = 0, a = 0;
};
// Splits 0xRRGGBB into opaque channels from 0 to 1: 0xff7b3a gives 1, 123/255 = 0.48 and 58/255 =
// 0.23.
constexpr Rgba Colour(std::uint32_t rgb) {
    return {((rgb >> 16) & 255) / 255.f, ((rgb >> 8) & 255) / 255.f, (rgb & 255) / 255.f, 1};
}
Rgba Mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

struct Point {
    float x, y;
};

float Length(float x, float y) {
    return std::sqrt(x * x + y * y);
}

bool InCircle(Point p, Point c, float r) {
    return Length(p.x - c.x, p.y - c.y) <= r;
}

// Within `half` of the segment a-b: strokes such as the fork and the rider's arm.
bool OnSegment(Point p, Point a, Point b, float half) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    // Projects p onto the line and clamps to the segment, which gives strokes round ends. The
    // points a and b must differ, or this divides by zero.
    const float t =
        std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.f, 1.f);
    return Length(p.x - (a.x + t * dx), p.y - (a.y + t * dy)) <= half;
}

template <std::size_t N>
bool InPolygon(Point p, const std::array<Point, N>& v) {
    bool inside = false;
    // j trails i by one and starts at the last vertex, so the closing edge is tested too. Each
    // edge crossed to the right of p flips the result.
    for (std::size_t i = 0, j = N - 1; i < N; j = i++) {
        // The strict comparison on both ends counts a vertex level with p once, and skips
        // horizontal edges before their zero height could be a divisor.
        if ((v[i].y > p.y) != (v[j].y > p.y) &&
            p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            inside = !inside;
    }
    return inside;
}

bool InRoundedSquare(Point p, float margin, float radius) {
    const float lo = margin + radius, hi = 1 - margin - radius;
    const float dx = std::max({lo - p.x, 0.f, p.x - hi});
    const float dy = std::max({lo - p.y, 0.f, p.y - hi});
    return Length(dx, dy) <= radius;
}

constexpr float kHorizon = 0.5f;

Rgba Backdrop(Point p) {
    if (p.y < kHorizon) {
        const Rgba sun = Colour(0xffd27a);
        // Only points above the horizon get here, so the circle centred on it shows as a half sun.
        if (InCircle(p, {0.5f, kHorizon}, 0.16f)) return sun;
        return Mix(Colour(0x1d2b53), Colour(0xff7b3a), std::pow(p.y / kHorizon, 1.6f));
    }
    const float depth = (p.y - kHorizon) / (1 - kHorizon);  // 0 at the horizon, 1 at the bottom
    // The road widens from 0.015 each side at the horizon to 0.565 at the bottom, past the
    // picture's edges, so the verge runs out at a depth of about 0.88.
    const float halfWidth = 0.015f + 0.55f * depth;
    const float fromCentre = std::abs(p.x - 0.5f);
    if (fromCentre > halfWidth) return Mix(Colour(0x23452e), Colour(0x3d7a45), depth);
    if (fromCentre > halfWidth * 0.9f) return Colour(0xf2f2f2);  // the road's edge lines
    // Dashes of the centre line, equally long on the road, so shorter toward the horizon.
    const bool dash = std::fmod(0.6f / std::max(depth, 1e-3f), 1.f) < 0.5f;
    // The stripe narrows with the road. At depth 0.5 the dash test has 0.6 / 0.5 = 1.2, remainder
    // 0.2, a dash; at depth 1 the remainder 0.6 is a gap.
    if (dash && fromCentre < halfWidth * 0.05f) return Colour(0xffe066);
    return Mix(Colour(0x3a3d46), Colour(0x4b4f5a), depth);
}

// The bike seen from the side, riding to the right, with its rider.
bool Bike(Point p, Rgba& out) {
    const Point rear{0.29f, 0.76f}, front{0.73f, 0.76f};
    constexpr float kTyre = 0.12f, kRim = 0.075f, kHub = 0.03f;
    // The first shape hit wins, here and down the whole function, so nearer parts must be tested
    // first. The hub lies within the rim and the rim within the tyre; testing the tyre first would
    // hide both.
    for (Point w : {rear, front}) {
        if (InCircle(p, w, kHub)) return out = Colour(0xc9ccd3), true;
        if (InCircle(p, w, kRim)) return out = Colour(0x5a5e68), true;
        if (InCircle(p, w, kTyre)) return out = Colour(0x111216), true;
    }
    if (InCircle(p, {0.74f, 0.53f}, 0.035f)) return out = Colour(0xfff3b0), true;  // headlamp
    if (InCircle(p, {0.47f, 0.30f}, 0.075f)) {                                     // helmet
        const bool visor = p.x > 0.49f && p.y > 0.28f && p.y < 0.33f;
        return out = Colour(visor ? 0x1a1c22 : 0xf4f4f4), true;
    }
    if (OnSegment(p, {0.45f, 0.37f}, {0.40f, 0.53f}, 0.055f)) return out = Colour(0x2c6fd6), true;
    if (OnSegment(p, {0.47f, 0.41f}, {0.64f, 0.49f}, 0.025f)) return out = Colour(0x2c6fd6), true;
    if (OnSegment(p, {0.41f, 0.55f}, {0.50f, 0.66f}, 0.035f)) return out = Colour(0x20252e), true;
    // Tested before the body, so the fork stays visible where the two overlap.
    if (OnSegment(p, front, {0.66f, 0.50f}, 0.022f)) return out = Colour(0xc9ccd3), true;  // fork
    static constexpr std::array<Point, 7> kBody{{{0.24f, 0.62f},
                                                 {0.36f, 0.56f},
                                                 {0.52f, 0.53f},
                                                 {0.68f, 0.50f},
                                                 {0.70f, 0.60f},
                                                 {0.54f, 0.72f},
                                                 {0.36f, 0.72f}}};
    if (InPolygon(p, kBody)) return out = Colour(p.y < 0.6f ? 0xff5a1f : 0xd8400f), true;
    return false;
}

Rgba Sample(Point p) {
    if (!InRoundedSquare(p, 0.03f, 0.19f)) return {};
    Rgba c;
    // When no part of the bike is hit, c was never written and the backdrop supplies the colour.
    return Bike(p, c) ? c : Backdrop(p);
}
}  // namespace

std::vector<std::uint8_t> AppIcon::Paint(int size) {
    const int n = size < 64 ? 6 : 3;  // samples per pixel side: small icons need smoother edges
    // The cast comes first so the product is computed in size_t rather than int. A size of 0 gives
    // an empty vector; a negative one is not handled.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Rgba sum;
            for (int sy = 0; sy < n; ++sy) {
                for (int sx = 0; sx < n; ++sx) {
                    // Samples sit at the centres of an n by n grid within the pixel, then scale to
                    // the unit square.
                    const Rgba s =
                        Sample({(x + (sx + 0.5f) / n) / size, (y + (sy + 0.5f) / n) / size});
                    // Colour is weighted by alpha, so transparent samples, which are black, do not
                    // darken the icon's rim.
                    sum = {sum.r + s.r * s.a, sum.g + s.g * s.a, sum.b + s.b * s.a, sum.a + s.a};
                }
            }
            std::uint8_t* px = &pixels[(static_cast<std::size_t>(y) * size + x) * 4];
            const float alpha = sum.a / (n * n);
            // Dividing by the summed alpha restores straight colour: 3 opaque samples of 9 with
            // red 0.9 sum to 2.7, and 2.7 / 3 is 0.9 again, with alpha 3/9 stored as 85. A fully
            // transparent pixel takes 0 to avoid dividing by zero.
            const float unpremultiply = sum.a > 0 ? 1 / sum.a : 0;
            for (int i = 0; i < 3; ++i) {
                const float v = std::array{sum.r, sum.g, sum.b}[i] * unpremultiply;
                px[i] = static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
            }
            px[3] = static_cast<std::uint8_t>(std::lround(alpha * 255));
        }
    }
    return pixels;
}

}  // namespace velora

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A screenshot read back for checks: is it blank, and do two regions show different things.
#include <filesystem>
#include <vector>

namespace velora::acceptance {

struct Region {
    double x0, y0, x1, y1;  // fractions of the width and height, from the top left
};

class Picture {
  public:
    explicit Picture(const std::filesystem::path& png);  // throws when it cannot be read

    int width() const { return width_; }
    int height() const { return height_; }
    // Distinct colours in the region (quantised to 4 bits a channel): 1 means a flat fill.
    int DistinctColours(Region r) const;
    // Mean colour distance between a region here and one of `other` (0..441); large when they
    // show different things.
    double Difference(Region a, const Picture& other, Region b) const;
    double Difference(Region a, Region b) const { return Difference(a, *this, b); }
    // Pixels in the region within `tolerance` (0..441) of the colours between `from` and `to`
    // (0..255 a channel): a gradient such as the sky's.
    struct Rgb {
        double r, g, b;
    };
    int CountOnGradient(Region r, Rgb from, Rgb to, double tolerance) const;

  private:
    struct Mean {
        double r, g, b;
    };
    Mean MeanColour(Region r) const;

    int width_ = 0;
    int height_ = 0;
    std::vector<unsigned char> rgb_;
};

}  // namespace velora::acceptance

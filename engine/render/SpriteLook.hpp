// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pictures sprites and images are drawn with, made here instead of loaded: white with a
// shaped alpha, tinted by the sprite's or image's colour. Unknown names draw a plain rectangle.
#include <cstdint>
#include <string_view>
#include <vector>

namespace velora {

class SpriteLook {
  public:
    static constexpr int kSize = 64;
    // kSize x kSize RGBA pixels, rows from the bottom.
    static std::vector<std::uint8_t> Pixels(std::string_view name);
};

}  // namespace velora

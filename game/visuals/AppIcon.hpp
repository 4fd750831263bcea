// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's icon: a motorbike on a highway at dusk, in a rounded square. Drawn at any size,
// so the window, the desktop's icon sizes and the package all show the same picture.
#include <cstdint>
#include <vector>

namespace velora {

class AppIcon {
  public:
    // size x size RGBA pixels, rows from the top, straight (not premultiplied) alpha.
    static std::vector<std::uint8_t> Paint(int size);
};

}  // namespace velora

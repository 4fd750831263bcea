// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Size of the rectangle banner: Adaptive 300 x 250, Banner 320 x 50.
#include <cstdint>

namespace velora {

enum class adaptiveBanner : std::int32_t { Adaptive = 0, Banner = 1 };

}  // namespace velora

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The network tried first for interstitials and rewarded videos.
#include <cstdint>

namespace velora {

enum class AdPriority : std::int32_t { Admob = 0, Vanta = 1 };

}  // namespace velora

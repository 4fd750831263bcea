// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/RenderQuality.hpp"

namespace velora {

// Maps a level to its limits: 0 or less gives the low set, 1 the middle one, and 2 or more the
// defaults. Fields a branch leaves out keep their defaults, such as targetInterval 2 at level 0.
RenderQuality RenderQuality::ForLevel(int level) {
    if (level <= 0)
        return {.maxLocalLights = 0,
                .particleRate = 0,
                .projectors = false,
                .renderTargets = false,
                .halos = false,
                .drawDistance = 0.6f};
    if (level == 1)
        return {.maxLocalLights = 3,
                .particleRate = 0.5f,
                .projectors = true,
                .renderTargets = true,
                .targetInterval = 4,
                .halos = false,
                .drawDistance = 0.75f};
    return {};
}

}  // namespace velora

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which lights a camera uses this frame: the brightest directional light as the sun, and the
// point and spot lights nearest the camera that can reach what it sees, up to a budget.
#include <vector>

#include "engine/core/Math.hpp"

namespace velora {

class Frustum;
class Light;

struct LightSelection {
    const Light* sun = nullptr;
    std::vector<const Light*> local;

    static LightSelection Pick(const std::vector<Light*>& lights, const Vector3& cameraPosition,
                               const Frustum& view, int maxLocal);
};

}  // namespace velora

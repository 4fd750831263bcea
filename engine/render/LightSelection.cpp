// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/LightSelection.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/graphics/Light.hpp"
#include "engine/render/Frustum.hpp"

namespace velora {

// Goes through the lights once, passing over dark or fully masked ones, keeps the strongest
// directional light and gathers the local ones whose range touches the view, then returns the
// closest of these, nearest first, up to the budget. The result borrows its pointers from
// `lights`.
LightSelection LightSelection::Pick(const std::vector<Light*>& lights,
                                    const Vector3& cameraPosition, const Frustum& view,
                                    int maxLocal) {
    LightSelection out;
    std::vector<std::pair<float, const Light*>> candidates;
    for (const Light* l : lights) {
        if (l->intensity <= 0 || l->cullingMask == 0) continue;
        if (l->type == LightType::Directional) {
            if (!out.sun || l->intensity > out.sun->intensity) out.sun = l;
            continue;
        }
        const Vector3 p = l->transform()->position();
        if (l->range <= 0 || !view.Intersects(p, l->range)) continue;
        // Measured to the edge of the light's reach: 30 away with range 25 scores 5 and beats 10
        // away with range 4, which scores 6. Inside the reach the score is negative.
        candidates.emplace_back(glm::distance(p, cameraPosition) - l->range, l);
    }
    // A negative budget counts as zero.
    const auto keep =
        std::min<std::size_t>(candidates.size(), static_cast<std::size_t>(std::max(maxLocal, 0)));
    std::partial_sort(candidates.begin(), candidates.begin() + static_cast<long>(keep),
                      candidates.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < keep; ++i) out.local.push_back(candidates[i].second);
    return out;
}

}  // namespace velora

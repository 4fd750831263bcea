// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/Frustum.hpp"

#include <cmath>

namespace velora {

// Takes the six clip planes out of the matrix by adding each of its first three rows to the fourth
// and subtracting it, then tests volumes by signed distance. Only a volume wholly behind one plane
// is culled, so one near a corner may pass though it is out of view.
Frustum::Frustum(const glm::mat4& m) {
    const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes_ = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    // Unit normals make the distances comparable with a radius or an extent.
    for (glm::vec4& p : planes_) p /= glm::length(glm::vec3(p));
}

bool Frustum::Intersects(const Bounds& box) const {
    for (const glm::vec4& p : planes_) {
        // The box's reach along the normal: extents (1, 2, 3) against normal (0, -1, 0) give 2.
        const float r = box.extents.x * std::fabs(p.x) + box.extents.y * std::fabs(p.y) +
                        box.extents.z * std::fabs(p.z);
        if (glm::dot(glm::vec3(p), box.center) + p.w < -r) return false;
    }
    return true;
}

bool Frustum::Intersects(const Vector3& center, float radius) const {
    for (const glm::vec4& p : planes_)
        if (glm::dot(glm::vec3(p), center) + p.w < -radius) return false;
    return true;
}

}  // namespace velora

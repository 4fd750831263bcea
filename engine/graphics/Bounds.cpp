// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/graphics/Bounds.hpp"

#include <cmath>

namespace velora {

// Stores a box as centre and half size, and goes through its corners to grow it. Growing starts
// from the current box, so a default one keeps the origin inside.
Bounds Bounds::FromMinMax(const Vector3& lo, const Vector3& hi) {
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

void Bounds::Encapsulate(const Vector3& p) {
    *this = FromMinMax(glm::min(min(), p), glm::max(max(), p));
}

void Bounds::Encapsulate(const Bounds& o) {
    *this = FromMinMax(glm::min(min(), o.min()), glm::max(max(), o.max()));
}

bool Bounds::Intersects(const Bounds& o) const {
    // Touching counts: centres 2 apart with half sizes 1 and 1 still intersect.
    const Vector3 d = glm::abs(o.center - center);
    const Vector3 r = extents + o.extents;
    return d.x <= r.x && d.y <= r.y && d.z <= r.z;
}

Bounds Bounds::Transformed(const glm::mat4& m) const {
    // Arvo's method: the new extents are the absolute rotation-scale matrix times the old ones.
    const Vector3 c = Vector3(m * glm::vec4(center, 1));
    Vector3 e{0, 0, 0};
    // glm indexes columns first. Extents (2, 1, 3) turned 90 degrees about y become (3, 1, 2).
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row) e[row] += std::fabs(m[col][row]) * extents[col];
    return {c, e};
}

}  // namespace velora

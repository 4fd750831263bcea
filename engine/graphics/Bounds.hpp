// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An axis-aligned box: what a renderer covers in the world.
#include <glm/mat4x4.hpp>

#include "engine/core/Math.hpp"

namespace velora {

struct Bounds {
    Vector3 center{0, 0, 0};
    Vector3 extents{0, 0, 0};  // half the size

    static Bounds FromMinMax(const Vector3& min, const Vector3& max);
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.0f; }

    void Encapsulate(const Vector3& point);
    void Encapsulate(const Bounds& other);
    bool Intersects(const Bounds& other) const;
    // The box around this one after a transform (rotation grows it).
    Bounds Transformed(const glm::mat4& m) const;
    bool operator==(const Bounds&) const = default;
};

}  // namespace velora

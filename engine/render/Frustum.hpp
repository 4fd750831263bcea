// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The six planes of a camera's view volume, for culling boxes and spheres.
#include <array>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/graphics/Bounds.hpp"

namespace velora {

class Frustum {
  public:
    // From a projection x view matrix with OpenGL's -1..1 depth range.
    explicit Frustum(const glm::mat4& viewProjection);
    bool Intersects(const Bounds& box) const;
    bool Intersects(const Vector3& center, float radius) const;

  private:
    std::array<glm::vec4, 6> planes_;  // inside where dot(xyz, p) + w >= 0
};

}  // namespace velora

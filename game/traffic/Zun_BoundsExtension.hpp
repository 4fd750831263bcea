// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Overlap test of the traffic pool's placement.
#include "engine/graphics/Bounds.hpp"

namespace velora {

class Transform;

class Zun_BoundsExtension {
  public:
    // True when the point of `other` closest to the transform's position lies inside `own`
    // (faces included).
    static bool ContainBounds(const Transform& transform, const Bounds& own, const Bounds& other);
};

}  // namespace velora

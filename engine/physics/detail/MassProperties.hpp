// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <span>

#include "engine/physics/detail/Geometry.hpp"

namespace velora::detail {

struct MassProperties {
    Vector3 centerOfMass{0, 0, 0};
    Vector3 inertia{1, 1, 1};                // principal moments
    Quaternion inertiaRotation{1, 0, 0, 0};  // principal axes
};

// Uniform density over boxes given in the body's frame. With no box the body weighs like a
// one-metre cube centred on its origin.
MassProperties ComputeMassProperties(std::span<const OrientedBox> boxes, float mass);

}  // namespace velora::detail

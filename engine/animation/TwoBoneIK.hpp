// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Two-bone inverse kinematics: places the middle joint and the end of a limb (an arm from the
// shoulder, a leg from the hip) so that the end reaches a target. A target out of reach gets
// the limb stretched straight toward it; one too close gets it folded as far as it goes.
#include "engine/core/Math.hpp"

namespace velora {

class Transform;

class TwoBoneIK {
  public:
    struct Pose {
        Vector3 mid;
        Vector3 end;
        bool reached = false;  // the end is on the target
    };

    // `bend` is the direction the middle joint bends toward (elbows out, knees forward); only
    // its part across the root-target line counts.
    static Pose Solve(const Vector3& root, float upperLength, float lowerLength,
                      const Vector3& target, const Vector3& bend);

    // Turns the bones `upper` (at the root joint) and `lower` (at the middle joint) so that
    // `end`, a child of `lower`, reaches `target` (world space). The bones keep their lengths.
    static bool Apply(Transform& upper, Transform& lower, const Transform& end,
                      const Vector3& target, const Vector3& bend);
};

}  // namespace velora

// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/Math.hpp"

#include <algorithm>
#include <cmath>

namespace velora {

namespace Mathf {
// Small scalar helpers, and conversion between Euler angles in degrees and quaternions. Both
// conversions rely on the order Y * X * Z, so they must change together. Angles come back wrapped
// to positive values: -30 returns as 330.
float Clamp(float v, float lo, float hi) {
    return std::clamp(v, lo, hi);
}
float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
float MoveTowards(float current, float target, float maxDelta) {
    // Lands exactly on the target instead of overshooting: from 9 towards 10 by 3 gives 10.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
int RoundToInt(float v) {
    // Under the default rounding mode halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
    return static_cast<int>(std::nearbyint(v));
}
}  // namespace Mathf

Quaternion EulerToQuaternion(const Vector3& d) {
    const Quaternion qx = glm::angleAxis(d.x * Mathf::Deg2Rad, Vector3(1, 0, 0));
    const Quaternion qy = glm::angleAxis(d.y * Mathf::Deg2Rad, Vector3(0, 1, 0));
    const Quaternion qz = glm::angleAxis(d.z * Mathf::Deg2Rad, Vector3(0, 0, 1));
    return qy * qx * qz;
}

static float WrapDegrees(float a) {
    a = std::fmod(a, 360.0f);
    return a < 0 ? a + 360.0f : a;
}

Vector3 QuaternionToEuler(const Quaternion& q) {
    // Inverse of Y * X * Z.
    const glm::mat3 m = glm::mat3_cast(q);
    // Rounding can push the entry just past 1, where asin gives NaN.
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    const float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near 90 degrees of pitch, Y and Z turn about the same axis, so Y takes the whole turn.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {WrapDegrees(x * Mathf::Rad2Deg), WrapDegrees(y * Mathf::Rad2Deg),
            WrapDegrees(z * Mathf::Rad2Deg)};
}

}  // namespace velora

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Conversions between our GLM types and Bullet's.
#include <LinearMath/btTransform.h>

#include "engine/core/Math.hpp"

namespace velora::detail {

// Copies component by component between the GLM and Bullet types. The order matters for
// quaternions: btQuaternion takes w last, while the engine's constructor takes it first, so the
// two directions list their arguments differently.
inline btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline btTransform ToBt(const Vector3& p, const Quaternion& r) {
    return btTransform(ToBt(r), ToBt(p));
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

}  // namespace velora::detail

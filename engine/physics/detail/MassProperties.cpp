// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/physics/detail/MassProperties.hpp"

#include <LinearMath/btMatrix3x3.h>

#include "engine/physics/detail/BulletMath.hpp"

namespace velora::detail {

namespace {
float Volume(const OrientedBox& b) {
    return 8 * b.half.x * b.half.y * b.half.z;
}
}  // namespace

MassProperties ComputeMassProperties(std::span<const OrientedBox> boxes, float mass) {
    MassProperties out;
    float volume = 0;
    Vector3 weighted{0, 0, 0};
    for (const OrientedBox& b : boxes) {
        volume += Volume(b);
        weighted += Volume(b) * b.center;
    }
    // Covers zero-volume boxes too, and avoids dividing by zero below. A one-metre cube has moment
    // mass * (1 + 1) / 12 = mass / 6 about each axis.
    if (boxes.empty() || volume <= 0) {
        out.inertia = Vector3(mass / 6);
        return out;
    }
    out.centerOfMass = weighted / volume;
    if (boxes.size() == 1) {
        // Exactly the box's own frame, so a one-box body needs no compound shape.
        const Vector3 h2 = boxes[0].half * boxes[0].half;
        out.centerOfMass = boxes[0].center;
        // The usual mass / 12 with full sizes becomes mass / 3 with halves: mass 12 and halves 1,
        // 2, 3 give 52, 40, 20.
        out.inertia = mass / 3 * Vector3(h2.y + h2.z, h2.x + h2.z, h2.x + h2.y);
        out.inertiaRotation = boxes[0].rotation;
        return out;
    }

    btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (const OrientedBox& b : boxes) {
        // Mass is shared out by volume; where boxes overlap, the shared space counts once for each
        // box.
        const float m = mass * Volume(b) / volume;
        const Vector3 h2 = b.half * b.half;
        const btMatrix3x3 own(m / 3 * (h2.y + h2.z), 0, 0, 0, m / 3 * (h2.x + h2.z), 0, 0, 0,
                              m / 3 * (h2.x + h2.y));
        const btMatrix3x3 r(ToBt(b.rotation));
        const btVector3 d = ToBt(b.center - out.centerOfMass);
        // Parallel axes: m (|d|^2 I - d d^T).
        const btMatrix3x3 shift(
            m * (d.dot(d) - d.x() * d.x()), -m * d.x() * d.y(), -m * d.x() * d.z(),
            -m * d.y() * d.x(), m * (d.dot(d) - d.y() * d.y()), -m * d.y() * d.z(),
            -m * d.z() * d.x(), -m * d.z() * d.y(), m * (d.dot(d) - d.z() * d.z()));
        // Turns the box's own moments into the body's axes before adding the shift, since tensors
        // add only in one frame and about one point.
        tensor = tensor + r * own * r.transpose() + shift;
    }
    btMatrix3x3 axes;
    // Leaves the principal moments on the tensor's diagonal and puts the rotation to their axes in
    // `axes`, so the moments must be read after this call.
    tensor.diagonalize(axes, 1e-9f, 32);
    btQuaternion q;
    axes.getRotation(q);
    constexpr float kMinMoment = 1e-7f;
    // Keeps every moment above zero, so that its inverse stays finite.
    out.inertia = glm::max(Vector3(tensor[0][0], tensor[1][1], tensor[2][2]), Vector3(kMinMoment));
    out.inertiaRotation = glm::normalize(FromBt(q));
    return out;
}

}  // namespace velora::detail

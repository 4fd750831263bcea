// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps a camera out of every solid thing: it looks at a target from a pivot, and where a car,
// a barrier or a road-side structure stands between the pivot and where the camera wants to
// be, the camera is pulled in in front of it (and raised when something is beside it), then
// eases back out once the way is clear. It also stays between the road's barriers, so no
// shot goes into the scenery beyond them.
#include <limits>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace velora {

class CameraClearance final : public Component {
    VELORA_COMPONENT(CameraClearance)
  public:
    float margin = 0.6f;          // m between the lens and any collider: past the near plane
    float corridorHalfWidth = 0;  // |x| the camera stays within; 0: anywhere
    float recoverSpeed = 5;       // m/s back out after a pull-in
    float maxRaise = 4;           // m it may rise over something beside it
    float pivotHeight = 1.2f;     // m above the target: the rider's middle

    // Where the camera that wants to stand at `wanted` may stand, watching `target`.
    Vector3 Clear(const Transform* target, const Vector3& wanted);

    void Describe(Reflector& r) override;

  private:
    float FreeDistance(const Transform* target, const Vector3& from, const Vector3& dir,
                       float length) const;
    bool Blocked(const Transform* target, const Vector3& at) const;

    float reach_ = std::numeric_limits<float>::infinity();  // allowed distance from the pivot
};

}  // namespace velora

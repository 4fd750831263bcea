// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A transform's world pose kept with the local values of every transform up to the root it was
// made from, so asking again for an object that did not move costs comparisons, not products.
// The pose is recomputed exactly as WorldPose would, so it is bit-identical either way.
#include <vector>

#include "engine/physics/detail/Geometry.hpp"

namespace velora::detail {

class PoseCache {
  public:
    // Brings the pose up to date with `t`.
    void Update(const Transform* t);
    const Pose& pose() const { return pose_; }
    // Counts the times the pose was computed: what was made from it is stale when it changed.
    unsigned version() const { return version_; }

  private:
    struct Link {
        const Transform* transform;
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    bool Matches(const Transform* t) const;

    std::vector<Link> chain_;  // from `t` up; empty until the first Update
    Pose pose_;
    unsigned version_ = 0;
};

}  // namespace velora::detail

// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/physics/detail/PoseCache.hpp"

#include <cstring>

#include "engine/core/Transform.hpp"

namespace velora::detail {

namespace {
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

bool PoseCache::Matches(const Transform* t) const {
    std::size_t i = 0;
    for (; t; t = t->parent(), ++i) {
        if (i == chain_.size()) return false;
        // Bits, not values: the same bits give the same pose, and the test is a few loads.
        const Link& link = chain_[i];
        if (link.transform != t || !SameBits(link.position, t->localPosition) ||
            !SameBits(link.rotation, t->localRotation) || !SameBits(link.scale, t->localScale))
            return false;
    }
    return i == chain_.size() && i > 0;
}

void PoseCache::Update(const Transform* t) {
    if (Matches(t)) return;
    chain_.clear();  // keeps its storage: a moving object allocates nothing
    for (const Transform* up = t; up; up = up->parent())
        chain_.push_back({up, up->localPosition, up->localRotation, up->localScale});
    pose_ = WorldPose(t);
    ++version_;
}

}  // namespace velora::detail

// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/services/MainThreadQueue.hpp"

#include <algorithm>

#include "engine/core/Time.hpp"

namespace velora {

namespace {
// Frame times are sums of 1/60 steps; the same tolerance the routines use.
constexpr double kEpsilon = 1e-7;
}  // namespace

void MainThreadQueue::Post(std::function<void()> fn) {
    std::lock_guard lock(postedMutex_);
    posted_.push_back(std::move(fn));
}

void MainThreadQueue::Schedule(double seconds, std::function<void()> fn) {
    // A negative delay counts as none.
    Insert(Time::realtimeSinceStartup + std::max(0.0, seconds), std::move(fn));
}

void MainThreadQueue::Insert(double due, std::function<void()> fn) {
    Entry e{due, nextSeq_++, std::move(fn)};
    // upper_bound places the entry after those due at the same time. As seq only grows, this keeps
    // the list sorted by (due, seq).
    const auto at = std::upper_bound(scheduled_.begin(), scheduled_.end(), e,
                                     [](const Entry& a, const Entry& b) { return a.due < b.due; });
    scheduled_.insert(at, std::move(e));
}

void MainThreadQueue::Drain() {
    std::vector<std::function<void()>> posted;
    {
        // Swapped out under the lock and run without it, so a callback may call Post without
        // deadlocking.
        std::lock_guard lock(postedMutex_);
        posted.swap(posted_);
    }
    const double now = Time::realtimeSinceStartup;
    for (auto& fn : posted) Insert(now, std::move(fn));
    // Entries numbered from here on were queued by callbacks of this drain. The search passes over
    // them, so a callback that queues itself again cannot keep the loop going.
    const std::uint64_t boundary = nextSeq_;
    for (;;) {
        auto it = std::find_if(scheduled_.begin(), scheduled_.end(), [&](const Entry& e) {
            return e.due > now + kEpsilon || e.seq < boundary;
        });
        if (it == scheduled_.end() || it->due > now + kEpsilon) return;
        // Moved out and erased before the call, because the callback may schedule or clear and so
        // invalidate the iterator.
        auto fn = std::move(it->fn);
        scheduled_.erase(it);
        fn();
    }
}

void MainThreadQueue::Clear() {
    {
        std::lock_guard lock(postedMutex_);
        posted_.clear();
    }
    scheduled_.clear();
}

}  // namespace velora

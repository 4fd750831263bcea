// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/Routine.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <exception>
#include <vector>

#include "engine/core/Time.hpp"

namespace velora {

namespace {
// Frame times are sums of 1/60 steps; a tiny tolerance keeps "0.1 s" from slipping a frame.
constexpr double kEpsilon = 1e-7;

bool Ready(const Routine::promise_type& p) {
    switch (p.wait) {
        case Routine::Wait::None:
            return true;
        case Routine::Wait::GameTime:
            return Time::time + kEpsilon >= p.until;
        case Routine::Wait::RealTime:
            return Time::realtimeSinceStartup + kEpsilon >= p.until;
        case Routine::Wait::Frame:
            return Time::frameCount > p.frame;
        case Routine::Wait::Until:
            return p.predicate();
    }
    return true;
}
}  // namespace

namespace {
// Routine frames by size class of 64 bytes; blocks go back to their class when a routine ends.
// Routines run on the main thread only.
constexpr std::size_t kFrameClass = 64;
#ifdef __SANITIZE_ADDRESS__
constexpr std::size_t kPooledClasses = 0;  // every frame its own block, so misuse is caught
#else
constexpr std::size_t kPooledClasses = 32;  // frames up to 2 KiB are pooled
#endif

struct FramePool {
    std::vector<void*> free;  // room for every frame of the class, so a return never allocates
    std::size_t total = 0;
};

FramePool& FramesOf(std::size_t sizeClass) {
    static std::array<FramePool, kPooledClasses + 1> pools;
    return pools[sizeClass];
}

// A batch of as many frames as the class has (16 at least) in one block, so a new high of
// routines in flight rarely reaches the heap. Blocks stay for the life of the process.
void Refill(FramePool& pool, std::size_t sizeClass) {
    const std::size_t count = std::max<std::size_t>(16, pool.total);
    const std::size_t bytes = sizeClass * kFrameClass;
    auto* block = static_cast<std::byte*>(::operator new(count* bytes));
    pool.total += count;
    pool.free.reserve(pool.total);
    for (std::size_t i = 0; i < count; ++i) pool.free.push_back(block + i * bytes);
}
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t sizeClass = (size + kFrameClass - 1) / kFrameClass;
    if (sizeClass >= kPooledClasses) return ::operator new(size);
    FramePool& pool = FramesOf(sizeClass);
    if (pool.free.empty()) Refill(pool, sizeClass);
    void* frame = pool.free.back();
    pool.free.pop_back();
    return frame;
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const std::size_t sizeClass = (size + kFrameClass - 1) / kFrameClass;
    if (sizeClass >= kPooledClasses) return ::operator delete(frame);
    FramesOf(sizeClass).free.push_back(frame);
}

void Routine::promise_type::unhandled_exception() noexcept {
    std::fputs("velora: exception escaped a routine\n", stderr);
    std::terminate();
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

bool Routine::await_suspend(Handle parent) {
    handle_.resume();
    if (handle_.done()) return false;  // finished without waiting: the caller goes on at once
    parent.promise().child = Release();
    return true;
}

bool Routine::Step(Handle h) {
    auto& p = h.promise();
    if (p.child) {
        if (!Step(p.child)) return false;
        p.child.destroy();
        p.child = nullptr;
    } else if (!Ready(p)) {
        return false;
    }
    p.wait = Wait::None;
    p.predicate = nullptr;
    h.resume();
    return h.done();
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    h.promise().wait = Routine::Wait::GameTime;
    h.promise().until = Time::time + seconds;
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    h.promise().wait = Routine::Wait::RealTime;
    h.promise().until = Time::realtimeSinceStartup + waitTime;
}

void NextFrame::await_suspend(Routine::Handle h) const {
    h.promise().wait = Routine::Wait::Frame;
    h.promise().frame = Time::frameCount;
}

void WaitUntil::await_suspend(Routine::Handle h) const {
    h.promise().wait = Routine::Wait::Until;
    h.promise().predicate = predicate;
}

}  // namespace velora

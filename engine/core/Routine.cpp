// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/Routine.hpp"

#include <array>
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

std::vector<void*>& FreeFrames(std::size_t sizeClass) {
    static std::array<std::vector<void*>, kPooledClasses + 1> pools;
    return pools[sizeClass];
}
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t sizeClass = (size + kFrameClass - 1) / kFrameClass;
    if (sizeClass >= kPooledClasses) return ::operator new(size);
    std::vector<void*>& free = FreeFrames(sizeClass);
    if (free.empty()) return ::operator new(sizeClass* kFrameClass);
    void* frame = free.back();
    free.pop_back();
    return frame;
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const std::size_t sizeClass = (size + kFrameClass - 1) / kFrameClass;
    if (sizeClass >= kPooledClasses) return ::operator delete(frame);
    std::vector<void*>& free = FreeFrames(sizeClass);
    try {
        free.push_back(frame);
    } catch (...) {
        ::operator delete(frame);  // no room to keep it: give it back
    }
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

#include "engine/core/Routine.hpp"

#include <cstdio>
#include <exception>

#include "engine/core/Time.hpp"

namespace velora {

namespace {
// Frame times are sums of 1/60 steps; a tiny tolerance keeps "0.1 s" from slipping a frame.
constexpr double kEpsilon = 1e-7;

bool Ready(const Routine::promise_type& p) {
    switch (p.wait) {
        case Routine::Wait::None: return true;
        case Routine::Wait::GameTime: return Time::time + kEpsilon >= p.until;
        case Routine::Wait::RealTime: return Time::realtimeSinceStartup + kEpsilon >= p.until;
        case Routine::Wait::Frame: return Time::frameCount > p.frame;
        case Routine::Wait::Until: return p.predicate();
    }
    return true;
}
}  // namespace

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

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Routines ("timed steps") are C++20 coroutines owned by the component that started them.
//
//   Routine Foo::Blink() {
//       co_await WaitForSeconds(0.5f);          // game time: stalls while paused
//       co_await WaitForSecondsRealtime(0.1f);  // real time: runs while paused
//       co_await NextFrame();
//       co_await WaitUntil([this] { return ready; });
//       co_await Other();                       // a nested routine runs to completion first
//   }
#include <functional>

#include "engine/core/Compat.hpp"

namespace velora {

class Routine {
  public:
    struct promise_type;
    using Handle = compat::coroutine_handle<promise_type>;

    enum class Wait { None, GameTime, RealTime, Frame, Until };

    struct promise_type {
        Wait wait = Wait::None;
        double until = 0;
        long frame = 0;
        std::function<bool()> predicate;
        Handle child;  // nested routine being awaited, owned here

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        compat::suspend_always initial_suspend() noexcept { return {}; }
        compat::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() noexcept;
        // Frames come from a pool of reused blocks: routines start at every pickup of a ride.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
        ~promise_type() {
            if (child) child.destroy();
        }
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    Handle Release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

    // co_await on a routine: it runs now until its first wait, then the caller waits for it.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}

    // Advances one suspended routine if its wait is over; true once it has finished.
    static bool Step(Handle h);

  private:
    Handle handle_;
};

struct WaitForSeconds {
    float seconds = 0;
    WaitForSeconds() = default;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    float waitTime = 0;
    WaitForSecondsRealtime() = default;
    explicit WaitForSecondsRealtime(float s) : waitTime(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

}  // namespace velora

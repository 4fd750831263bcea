// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Multicast event: handlers run in the order they were added; removing one during a
// dispatch takes effect at once, handlers added during a dispatch wait for the next one.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace velora {

struct EventHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    EventHandle Add(Handler fn) {
        slots_.push_back({++nextId_, std::move(fn)});
        return {nextId_};
    }

    void Remove(EventHandle& handle) {
        for (auto& slot : slots_)
            if (slot.id == handle.id) slot.fn = nullptr;
        handle.id = 0;
        if (depth_ == 0) Compact();
    }

    bool HasSubscribers() const {
        for (const auto& slot : slots_)
            if (slot.fn) return true;
        return false;
    }

    void Invoke(Args... args) {
        ++depth_;
        const std::size_t count = slots_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (!slots_[i].fn) continue;
            auto fn = slots_[i].fn;  // a handler may remove itself while running
            fn(args...);
        }
        if (--depth_ == 0) Compact();
    }

    void Clear() {
        for (auto& slot : slots_) slot.fn = nullptr;
        if (depth_ == 0) Compact();
    }

  private:
    struct Slot {
        std::uint64_t id;
        Handler fn;
    };
    void Compact() {
        std::erase_if(slots_, [](const Slot& s) { return !s.fn; });
    }

    std::vector<Slot> slots_;
    std::uint64_t nextId_ = 0;
    int depth_ = 0;
};

}  // namespace velora

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The engine's table behind Handle<T>: a slot per object or component that a handle was ever
// taken from, holding it until it is destroyed. Destroying bumps the slot's generation, so old
// handles stop matching, and the slot goes back for reuse. The table never shrinks (not even on
// Runtime::Reset), so a handle kept anywhere stays safe to read.
#include <cstdint>
#include <vector>

namespace velora {

class Component;
class GameObject;

// A slot and the generation it had when the handle was taken; generation 0 is no object.
struct HandleId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    bool operator==(const HandleId&) const = default;
};

class HandleTable {
  public:
    // The id of a live object or component (a slot is taken the first time), or the null id
    // for a destroyed one.
    static HandleId Of(const GameObject* object);
    static HandleId Of(const Component* component);
    // What `id` names while it lives, else nullptr.
    static void* Target(HandleId id) {
        if (id.generation == 0) return nullptr;
        const Slot& s = slots_[id.slot];
        return s.generation == id.generation ? s.target : nullptr;
    }
    // Called by the runtime as the object or component is destroyed.
    static void Release(HandleId& id);

  private:
    struct Slot {
        void* target = nullptr;
        std::uint32_t generation = 1;
    };
    static HandleId Acquire(void* target);

    static inline std::vector<Slot> slots_;
    static inline std::vector<std::uint32_t> free_;
};

}  // namespace velora

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A reference to a scene object or component that reads as null once its target is destroyed
// (by Destroy at the end of a frame, a scene unload or Runtime::Reset), where a raw pointer
// would dangle. Two words, copied and compared as such; get() is a table lookup.
#include <concepts>
#include <type_traits>

#include "engine/core/GameObject.hpp"
#include "engine/core/HandleTable.hpp"

namespace velora {

// T may be incomplete where a handle is declared, as with a pointer.
template <class T>
class Handle {
    using Base = std::conditional_t<std::is_same_v<T, GameObject>, GameObject, Component>;

  public:
    using Target = T;

    Handle() = default;
    // Implicit, so a handle takes a pointer wherever one was assigned before.
    Handle(T* target) : id_(target ? HandleTable::Of(target) : HandleId{}) {
        static_assert(std::is_same_v<T, GameObject> || std::derived_from<T, Component>,
                      "handles name game objects and components");
    }

    T* get() const { return static_cast<T*>(static_cast<Base*>(HandleTable::Target(id_))); }
    operator T*() const { return get(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }

    // Same target taken from the same life of its slot; a stale handle is not a null one.
    bool operator==(const Handle&) const = default;
    friend bool operator==(const Handle& h, const T* p) { return h.get() == p; }

  private:
    HandleId id_;
};

}  // namespace velora

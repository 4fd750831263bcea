// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/HandleTable.hpp"

#include "engine/core/GameObject.hpp"

namespace velora {

namespace {
// Slots made at once: more than a ride names, so a ride's handles never reach the heap.
constexpr std::size_t kFirstSlots = 1024;
}  // namespace

HandleId HandleTable::Of(const GameObject* object) {
    if (object->destroyed()) return {};
    if (object->handle_.generation == 0) object->handle_ = Acquire(const_cast<GameObject*>(object));
    return object->handle_;
}

HandleId HandleTable::Of(const Component* component) {
    if (component->destroyed()) return {};
    if (component->handle_.generation == 0)
        component->handle_ = Acquire(const_cast<Component*>(component));
    return component->handle_;
}

HandleId HandleTable::Acquire(void* target) {
    std::uint32_t slot;
    if (free_.empty()) {
        if (slots_.empty()) slots_.reserve(kFirstSlots);
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
        // Room for every slot to come back, so a destroy never allocates.
        if (free_.capacity() < slots_.capacity()) free_.reserve(slots_.capacity());
    } else {
        slot = free_.back();
        free_.pop_back();
    }
    slots_[slot].target = target;
    return {slot, slots_[slot].generation};
}

void HandleTable::Release(HandleId& id) {
    if (id.generation == 0) return;
    Slot& s = slots_[id.slot];
    s.target = nullptr;
    if (++s.generation == 0) s.generation = 1;  // 0 is the null id
    free_.push_back(id.slot);
    id = {};
}

}  // namespace velora

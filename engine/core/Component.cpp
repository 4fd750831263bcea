// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/Component.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/Debug.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/detail/RuntimeState.hpp"

namespace velora {

// Answers questions about identity and activity through the owning GameObject, and keeps
// coroutines and delayed calls as entries in the lists of State(), marked with this component as
// their owner. Stopping by id or cancelling by name marks an entry dead and does not erase it
// here.
Transform* Component::transform() const {
    return gameObject_->transform();
}
const std::string& Component::name() const {
    return gameObject_->name;
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && gameObject_->activeInHierarchy();
}

// An override that calls this base version sets the bit too, and so gives up its own pass.
void Component::Update() {
    passesLeft_ |= RuntimeAccess::kUpdatePass;
}
void Component::LateUpdate() {
    passesLeft_ |= RuntimeAccess::kLateUpdatePass;
}
void Component::FixedUpdate() {
    passesLeft_ |= RuntimeAccess::kFixedUpdatePass;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before Awake, after destruction or on an inactive object only the flag changes, and neither
    // callback runs from here.
    if (!awoken_ || destroyed_ || !gameObject_->activeInHierarchy()) return;
    if (enabled)
        OnEnable();
    else
        OnDisable();
}

int Component::StartCoroutine(Routine routine) {
    // Release hands over the coroutine handle, so each path below that drops the routine has to
    // destroy it.
    Routine::Handle h = routine.Release();
    if (!h) return 0;
    if (destroyed_ || !gameObject_->activeInHierarchy()) {
        Debug::LogWarning("Coroutine couldn't be started because the game object '" +
                          gameObject_->name + "' is inactive!");
        h.destroy();
        return 0;
    }
    auto& st = State();
    RoutineEntry* e = AddEntry(st.routines, st.spareRoutines);
    e->owner = this;
    e->handle = h;
    e->id = ++st.nextRoutineId;
    // A coroutine must not be destroyed while it executes. If the routine stops itself during
    // resume, StopCoroutine sees this flag and only sets stopRequested; the check after resume
    // then destroys the handle.
    e->running = true;
    h.resume();
    e->running = false;
    if (h.done() || e->stopRequested) {
        h.destroy();
        e->dead = true;
        // A routine that ends before its first wait also gives 0, since nothing is left to stop.
        return 0;
    }
    return e->id;
}

void Component::StopCoroutine(int id) {
    for (auto& e : State().routines) {
        if (e->dead || e->id != id || e->owner != this) continue;
        if (e->running) {
            e->stopRequested = true;
        } else {
            e->handle.destroy();
            e->dead = true;
        }
    }
}

void Component::StopAllCoroutines() {
    RuntimeAccess::StopRoutinesOf(this);
}

void InvokeName::Assign(std::string_view name) {
    if (name.size() > kCapacity)
        throw std::length_error("Invoke: the name '" + std::string(name) + "' is longer than " +
                                std::to_string(kCapacity) + " characters");
    std::copy(name.begin(), name.end(), chars_.begin());
    size_ = static_cast<std::uint8_t>(name.size());
}

void Component::Invoke(std::string_view name, float seconds, std::function<void()> fn) {
    // A single call is stored like a repeating one, with -1 as its interval.
    InvokeRepeating(name, seconds, -1, std::move(fn));
}

void Component::InvokeRepeating(std::string_view name, float first, float interval,
                                std::function<void()> fn) {
    InvokeName kept;
    kept.Assign(name);  // a name too long is refused before anything is scheduled
    auto& st = State();
    InvokeEntry* e = AddEntry(st.invokes, st.spareInvokes);
    e->owner = this;
    e->name = kept;
    // The due time is absolute: at game time 10, a first delay of 2.5 gives 12.5.
    e->due = Time::time + first;
    e->interval = interval;
    e->fn = std::move(fn);
}

void Component::CancelInvoke(std::string_view name) {
    // Names need not be unique, so this marks each entry of this component that bears the name.
    for (auto& e : State().invokes)
        if (e->owner == this && e->name.view() == name) e->dead = true;
}

void Component::CancelInvoke() {
    RuntimeAccess::CancelInvokesOf(this);
}

bool Component::IsInvoking(std::string_view name) const {
    return std::any_of(State().invokes.begin(), State().invokes.end(), [&](const auto& e) {
        return !e->dead && e->owner == this && e->name.view() == name;
    });
}

}  // namespace velora

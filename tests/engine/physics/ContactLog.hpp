// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writes every contact callback its object receives as "<label>.<Callback>:<other object>",
// and keeps the last collision seen, so a test can check who heard what, in which order.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Collision.hpp"

namespace velora::test {

using Trace = std::vector<std::string>;

// The callbacks all go through Note, which appends to a Trace supplied by the caller. Several logs
// can share one Trace, and their lines then stand in the order the callbacks ran across objects.
// The two Enter callbacks also run an optional handler, but only after the line is written, so a
// handler that destroys or disables the object does not lose the entry. The Trace is held by plain
// pointer and must outlive the callbacks.
class ContactLog : public Component {
    VELORA_COMPONENT(ContactLog)
  public:
    ContactLog(Trace* trace, std::string label) : trace_(trace), label_(std::move(label)) {}

    struct Seen {
        Collider* collider = nullptr;
        Vector3 relativeVelocity{0, 0, 0};
        std::vector<ContactPoint> contacts;
    };
    Seen lastEnter;
    std::function<void(const Collision&)> onCollisionEnter;
    std::function<void(Collider&)> onTriggerEnter;

    void OnCollisionEnter(const Collision& c) override {
        // The contacts are copied into a vector of their own, so a test can inspect them after the
        // callback has returned; the collider stays a plain, unowned pointer.
        lastEnter = {c.collider, c.relativeVelocity, {c.contacts.begin(), c.contacts.end()}};
        Note("OnCollisionEnter", c.gameObject);
        if (onCollisionEnter) onCollisionEnter(c);
    }
    void OnCollisionStay(const Collision& c) override { Note("OnCollisionStay", c.gameObject); }
    void OnCollisionExit(const Collision& c) override { Note("OnCollisionExit", c.gameObject); }
    void OnTriggerEnter(Collider& other) override {
        Note("OnTriggerEnter", other.gameObject());
        if (onTriggerEnter) onTriggerEnter(other);
    }
    void OnTriggerStay(Collider& other) override { Note("OnTriggerStay", other.gameObject()); }
    void OnTriggerExit(Collider& other) override { Note("OnTriggerExit", other.gameObject()); }

  private:
    void Note(const char* callback, const GameObject* other) {
        trace_->push_back(label_ + "." + callback + ":" + other->name);
    }

    Trace* trace_;
    std::string label_;
};

}  // namespace velora::test

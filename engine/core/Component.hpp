// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Base of every behaviour attached to a GameObject. Callbacks, in order for an object
// created active: Awake, OnEnable, Start (the frame after creation, before the first
// Update), then Update / LateUpdate each frame and FixedUpdate each fixed step.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/HandleTable.hpp"
#include "engine/core/Routine.hpp"

namespace velora {

class GameObject;
class Transform;
class Reflector;
class Collider;
struct Collision;

// Declares the type name the automation protocol uses for a component.
#define VELORA_COMPONENT(Type)                      \
  public:                                           \
    static constexpr const char* kTypeName = #Type; \
    const char* TypeName() const override {         \
        return kTypeName;                           \
    }

class Component {
  public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    virtual const char* TypeName() const = 0;
    // Lists fields and public operations for the automation protocol.
    virtual void Describe(Reflector&) {}

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }
    bool destroyed() const { return destroyed_; }

    template <class T>
    T* GetComponent() const;

    // Runs the routine now until its first wait; it then advances once per frame.
    // Returns an id for StopCoroutine, or 0 when the object is inactive (nothing runs).
    int StartCoroutine(Routine routine);
    void StopCoroutine(int id);
    void StopAllCoroutines();

    // Delayed calls on game time; the name (at most 63 characters) is what cancels them.
    void Invoke(std::string_view name, float seconds, std::function<void()> fn);
    void InvokeRepeating(std::string_view name, float first, float interval,
                         std::function<void()> fn);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The frame passes call only components that override these: the base versions take the
    // component off their pass the first time they run.
    virtual void Update();
    virtual void LateUpdate();
    virtual void FixedUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

  private:
    friend class GameObject;
    friend class Runtime;
    friend struct RuntimeAccess;
    friend class HandleTable;

    GameObject* gameObject_ = nullptr;
    mutable HandleId handle_;  // taken the first time a handle names this component
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    std::uint8_t passesLeft_ = 0;  // bits of the frame passes this component has no use for
};

}  // namespace velora

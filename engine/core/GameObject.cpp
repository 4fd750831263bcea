// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/GameObject.hpp"

#include <algorithm>

#include "engine/core/Debug.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/detail/RuntimeState.hpp"

namespace velora {

// Creates, links, finds and retires scene objects, with the shared bookkeeping held in the state
// that State() returns. Create registers an object and gives it a Transform, and AttachComponent
// enters each new component in the start and update lists, then wakes it or queues the wake-up.
// Instantiate runs a prefab's recipe inside a ConstructionScope, then parents and places the
// result. Destroy only queues its target, so callers can go on using the object until the queues
// are processed.
GameObject* GameObject::Create(std::string name, GameObject* parent) {
    auto& st = State();
    // std::make_unique cannot reach the private constructor, hence the plain new.
    auto owned = std::unique_ptr<GameObject>(new GameObject());
    GameObject* o = owned.get();
    o->name = std::move(name);
    o->scene_ = parent ? parent->scene_ : (st.buildingScene ? st.buildingScene : st.activeScene);
    st.owned.push_back(std::move(owned));
    st.objects.push_back(o);
    o->transform_ = o->AddComponent<Transform>();
    if (parent) {
        o->transform_->parent_ = parent->transform_;
        parent->transform_->children_.push_back(o->transform_);
        // A new object has activeSelf_ set, so its state in the hierarchy is simply its parent's.
        o->activeInHierarchy_ = parent->activeInHierarchy_;
    }
    return o;
}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    const bool before = activeInHierarchy_;
    activeSelf_ = active;
    RuntimeAccess::RefreshActive(this);
    // Under an inactive parent only activeSelf_ changes; the effective state stays the same and no
    // activation is reported.
    if (before != activeInHierarchy_) RuntimeAccess::Activate(this, activeInHierarchy_);
}

// components_ takes ownership; the lists in the shared state hold bare pointers, so a component
// must leave them before it is freed.
void GameObject::AttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    auto& st = State();
    st.unstarted.push_back(raw);
    st.fixedUpdaters.push_back(raw);
    st.updaters.push_back(raw);
    st.lateUpdaters.push_back(raw);
    // During construction the wake-up waits in pendingAwake, whatever the object's active state.
    // Outside it, a component on an inactive object is not woken here.
    if (st.constructionDepth > 0)
        st.pendingAwake.push_back(raw);
    else if (activeInHierarchy())
        RuntimeAccess::Awaken(raw);
}

// Matches the exact type name, whereas GetComponent<T> also accepts types derived from T.
Component* GameObject::GetComponentByTypeName(std::string_view typeName) const {
    for (const auto& c : components_)
        if (!c->destroyed_ && typeName == c->TypeName()) return c.get();
    return nullptr;
}

void GameObject::VisitHierarchy(bool includeInactive,
                                const std::function<bool(const GameObject&)>& visit) const {
    if (!includeInactive && !activeInHierarchy()) return;
    // A false from visit skips everything below this object but not its siblings, so a visitor
    // that wants to stop must keep returning false, as GetComponentInChildren does.
    if (!visit(*this)) return;
    for (Transform* child : transform_->children()) {
        if (!includeInactive && !child->gameObject()->activeSelf_) continue;
        child->gameObject()->VisitHierarchy(includeInactive, visit);
    }
}

std::string GameObject::Path() const {
    std::string path = name;
    for (const Transform* t = transform_->parent(); t; t = t->parent())
        path = t->gameObject()->name + "/" + path;
    return path;
}

std::string PathOf(const GameObject* o) {
    return o ? o->Path() : std::string();
}
GameObject* ObjectAtPath(std::string_view path) {
    return FindByPath(path);
}

void Destroy(GameObject* object, float delay) {
    if (!object || object->destroyed()) return;
    auto& st = State();
    if (delay > 0) {
        // Due at an absolute game time: at time 10 a delay of 2 is stored as 12. A zero or
        // negative delay goes straight to the queue below.
        st.delayedDestroys.push_back({object, Time::time + delay});
        return;
    }
    st.pendingDestroy.push_back(object);
}

void Destroy(Component* component) {
    if (!component) return;
    State().pendingComponentDestroy.push_back(component);
}

GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    GameObject* o;
    {
        ConstructionScope scope;
        o = prefab.build();
        // A recipe asked for an entry it does not have (it logged why) builds nothing.
        if (!o) return nullptr;
        // Kept as a bare pointer and used again when this object is cloned, so the prefab must
        // outlive the object.
        o->prefab_ = &prefab;
        if (parent) o->transform()->SetParent(parent, false);
        // Set after parenting, so that the change of parent cannot disturb the requested pose.
        o->transform()->SetPositionAndRotation(position, rotation);
    }
    return o;
}

GameObject* Instantiate(const GameObject* original) {
    if (!original->prefab()) {
        Debug::LogError("Instantiate: '" + original->name + "' was not made from a template");
        return nullptr;
    }
    const Transform* t = original->transform();
    // Runs the recipe afresh, so changes made to the original's components or children since it
    // was built are not carried over.
    GameObject* copy = Instantiate(*original->prefab(), t->position(), t->rotation(), t->parent());
    copy->transform()->localScale = t->localScale;
    return copy;
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // The whole tree moves, even when the object passed in is a child deep inside it.
    Transform* root = object->transform()->root();
    RuntimeAccess::SetSceneRecursive(root->gameObject(), RuntimeAccess::DontDestroyScene());
}

const std::vector<GameObject*>& AllObjects() {
    return State().objects;
}

// For "A/B/C" the root must be named "A", then Find is asked for "B" and for "C" below it. Root
// names need not be unique: when one "A" lacks the rest of the path, the search goes on with the
// next.
GameObject* FindByPath(std::string_view path) {
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (GameObject* o : State().objects) {
        if (o->destroyed() || o->transform()->parent() || o->name != rootName) continue;
        Transform* t = o->transform();
        std::string_view rest = slash == std::string_view::npos ? "" : path.substr(slash + 1);
        while (t && !rest.empty()) {
            const std::size_t next = rest.find('/');
            t = t->Find(rest.substr(0, next));
            rest = next == std::string_view::npos ? "" : rest.substr(next + 1);
        }
        if (t && !t->gameObject()->destroyed()) return t->gameObject();
    }
    return nullptr;
}

GameObject* FindByName(std::string_view name) {
    for (GameObject* o : State().objects)
        if (!o->destroyed() && o->name == name && o->activeInHierarchy()) return o;
    return nullptr;
}

}  // namespace velora

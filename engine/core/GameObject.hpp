// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Scene objects. An object is active in the hierarchy when it and all its parents are.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Transform.hpp"

namespace velora {

class Scene;
class GameObject;

// A template object ("prefab"): a recipe that builds an object hierarchy.
struct Prefab {
    std::string name;
    std::function<GameObject*()> build;
};

class GameObject {
  public:
    // Creates an object in the parent's scene, or in the scene being built / the active one.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    ~GameObject();

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    bool destroyed() const { return destroyed_; }
    const Prefab* prefab() const { return prefab_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        AttachComponent(std::move(owned));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitHierarchy(includeInactive, [&](const GameObject& o) {
            if (!found) found = o.GetComponent<T>();
            return !found;
        });
        return found;
    }
    // Calls `fn(T&)` for each T here and below, collecting nothing (for per-frame paths).
    template <class T, class F>
    void ForEachComponentInChildren(bool includeInactive, F&& fn) const {
        VisitHierarchy(includeInactive, [&](const GameObject& o) {
            for (const auto& c : o.components_)
                if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) fn(*t);
            return true;
        });
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitHierarchy(includeInactive, [&](const GameObject& o) {
            for (T* t : o.GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = transform_; t; t = t->parent())
            if (T* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    Component* GetComponentByTypeName(std::string_view typeName) const;

    // "Root/Child/Child" from the scene root.
    std::string Path() const;

  private:
    friend class Runtime;
    friend struct RuntimeAccess;
    friend class SceneManager;
    friend class HandleTable;
    friend GameObject* Instantiate(const Prefab&, const Vector3&, const Quaternion&, Transform*);

    GameObject() = default;
    void AttachComponent(std::unique_ptr<Component> c);
    void VisitHierarchy(bool includeInactive,
                        const std::function<bool(const GameObject&)>& visit) const;

    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    const Prefab* prefab_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;  // kept up to date by every change of activeSelf_ or parent
    bool destroyed_ = false;
    mutable HandleId handle_;  // taken the first time a handle names this object
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

// Destruction takes effect at the end of the frame (or after `delay` seconds of game time).
void Destroy(GameObject* object, float delay = 0);
void Destroy(Component* component);

GameObject* Instantiate(const Prefab& prefab, const Vector3& position = {},
                        const Quaternion& rotation = {1, 0, 0, 0}, Transform* parent = nullptr);
// Rebuilds an object from the recipe that made it and copies its transform.
GameObject* Instantiate(const GameObject* original);

void DontDestroyOnLoad(GameObject* object);

// Every live object in the loaded scenes, in creation order.
const std::vector<GameObject*>& AllObjects();
GameObject* FindByPath(std::string_view path);  // includes inactive objects
GameObject* FindByName(std::string_view name);  // first active object with that name

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    for (GameObject* o : AllObjects()) {
        if (o->destroyed() || (!includeInactive && !o->activeInHierarchy())) continue;
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (GameObject* o : AllObjects()) {
        if (o->destroyed() || (!includeInactive && !o->activeInHierarchy())) continue;
        for (T* t : o->GetComponents<T>()) out.push_back(t);
    }
    return out;
}

}  // namespace velora

// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ui/EventSystem.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Selectable.hpp"

namespace velora {

namespace {
Selectable* g_pressed = nullptr;

bool Blocks(const GameObject* o) {
    for (const Transform* t = o->transform(); t; t = t->parent())
        if (const auto* g = t->gameObject()->GetComponent<CanvasGroup>(); g && !g->blocksRaycasts)
            return false;
    return true;
}

// Depth first in draw order: later objects are drawn over earlier ones.
void Collect(GameObject* o, Vector2 p, GameObject*& top) {
    if (!o->activeSelf()) return;
    const auto* rt = o->GetComponent<RectTransform>();
    const auto* g = o->GetComponent<Graphic>();
    if (rt && g && g->enabled() && g->raycastTarget && rt->CanvasRect().Contains(p) && Blocks(o))
        top = o;
    for (Transform* child : o->transform()->children()) Collect(child->gameObject(), p, top);
}

bool Usable(GameObject* object, Selectable*& sel, std::string* error) {
    sel = object ? object->GetComponent<Selectable>() : nullptr;
    if (!object || !sel) {
        if (error) *error = "no control at that path";
        return false;
    }
    if (!object->activeInHierarchy()) {
        if (error) *error = "control is not active";
        return false;
    }
    if (!sel->enabled() || !sel->IsInteractable()) {
        if (error) *error = "control is not interactable";
        return false;
    }
    return true;
}
}  // namespace

Selectable* EventSystem::Hit(Vector2 p) {
    auto canvases = FindObjectsOfType<Canvas>();
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    GameObject* top = nullptr;
    for (Canvas* c : canvases) {
        if (!c->isActiveAndEnabled()) continue;
        GameObject* hit = nullptr;
        Collect(c->gameObject(), p, hit);
        if (hit) top = hit;
    }
    if (!top) return nullptr;
    Selectable* s = top->GetComponentInParent<Selectable>();
    return s && s->isActiveAndEnabled() && s->IsInteractable() ? s : nullptr;
}

void EventSystem::PointerDown(Vector2 p) {
    g_pressed = Hit(p);
    if (g_pressed) g_pressed->OnPointerDown();
}

void EventSystem::PointerUp(Vector2 p) {
    Selectable* pressed = g_pressed;
    g_pressed = nullptr;
    if (!pressed || pressed->destroyed()) return;
    pressed->OnPointerUp();
    if (Hit(p) == pressed) pressed->OnPointerClick();
}

bool EventSystem::Click(GameObject* object, std::string* error) {
    Selectable* s = nullptr;
    if (!Usable(object, s, error)) return false;
    s->OnPointerDown();
    s->OnPointerUp();
    s->OnPointerClick();
    return true;
}

bool EventSystem::Hold(GameObject* object, bool down, std::string* error) {
    Selectable* s = nullptr;
    if (!down && object && (s = object->GetComponent<Selectable>())) {
        s->OnPointerUp();
        return true;
    }
    if (!Usable(object, s, error)) return false;
    s->OnPointerDown();
    return true;
}

void EventSystem::Reset() { g_pressed = nullptr; }

}  // namespace velora

// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ui/FocusScope.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/FocusNavigator.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Selectable.hpp"

namespace velora {

namespace {
// Keeps the list of switched-on focus scopes and works out which is drawn last and which of its
// controls takes the focus. Scopes add and remove themselves as they are enabled and disabled, and
// Topmost compares their places in the drawing. Candidates gathers a scope's usable controls and
// DefaultFocus picks from those alone, so a covered or switched-off main action is passed over.
std::vector<FocusScope*>& Open() {
    static std::vector<FocusScope*> open;
    return open;
}

// Where an object comes in the UI's drawing: its root canvas' sorting order, then its place in
// a depth-first walk (sibling indices from the root).
struct DrawOrder {
    int sortingOrder = 0;
    const GameObject* root = nullptr;
    std::vector<int> path;
};

DrawOrder OrderOf(const GameObject* o) {
    DrawOrder order;
    const Transform* t = o->transform();
    for (; t->parent(); t = t->parent()) {
        order.path.push_back(t->GetSiblingIndex());
        // Overwritten on the way up, so the outermost canvas decides: order 5 nested inside order
        // 2 gives 2.
        if (const auto* c = t->gameObject()->GetComponent<Canvas>())
            order.sortingOrder = c->sortingOrder;
    }
    if (const auto* c = t->gameObject()->GetComponent<Canvas>())
        order.sortingOrder = c->sortingOrder;
    order.root = t->gameObject();
    // The indices were collected from the object upward; comparing needs them from the root down.
    std::reverse(order.path.begin(), order.path.end());
    return order;
}

// Canvases of equal order draw in the order the engine lists them.
int RootRank(const GameObject* root) {
    const auto canvases = FindObjectsOfType<Canvas>();
    for (std::size_t i = 0; i < canvases.size(); ++i)
        if (canvases[i]->gameObject() == root) return static_cast<int>(i);
    return -1;
}

bool DrawnBefore(const DrawOrder& a, const DrawOrder& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    if (a.root != b.root) return RootRank(a.root) < RootRank(b.root);
    // A path that begins another sorts first, so a parent comes before its children: {0, 2}, then
    // {0, 2, 1}, then {0, 3}.
    return std::lexicographical_compare(a.path.begin(), a.path.end(), b.path.begin(), b.path.end());
}

float SquaredDistance(Vector2 a, Vector2 b) {
    const Vector2 d = a - b;
    return d.x * d.x + d.y * d.y;
}

Vector2 CentreOf(const Selectable* s) {
    const auto* rt = s->GetComponent<RectTransform>();
    return rt ? rt->CanvasRect().center() : Vector2(0, 0);
}
}  // namespace

void FocusScope::OnEnable() {
    // Counted on each enable, so FocusNavigator can tell a reopened scope from the one it was
    // already following.
    ++openings_;
    if (std::find(Open().begin(), Open().end(), this) == Open().end()) Open().push_back(this);
}

void FocusScope::OnDisable() {
    std::erase(Open(), this);
}

void FocusScope::OnDestroy() {
    std::erase(Open(), this);
}

FocusScope* FocusScope::Topmost() {
    FocusScope* top = nullptr;
    DrawOrder topOrder;
    for (FocusScope* s : Open()) {
        if (s->destroyed() || !s->isActiveAndEnabled()) continue;
        DrawOrder order = OrderOf(s->gameObject());
        // On a tie the scope later in the list wins, the one added last.
        if (!top || !DrawnBefore(order, topOrder)) {
            top = s;
            topOrder = std::move(order);
        }
    }
    return top;
}

std::vector<Selectable*> FocusScope::Candidates() const {
    std::vector<Selectable*> usable;
    for (Selectable* s : gameObject()->GetComponentsInChildren<Selectable>()) {
        const auto* rt = s->GetComponent<RectTransform>();
        if (!rt || !s->isActiveAndEnabled() || !s->IsInteractable()) continue;
        const Rect r = rt->CanvasRect();
        if (r.width > 0 && r.height > 0) usable.push_back(s);
    }
    return EventSystem::Reachable(std::move(usable));
}

Selectable* FocusScope::DefaultFocus() const {
    const std::vector<Selectable*> candidates = Candidates();
    if (candidates.empty()) return nullptr;
    // A null mainAction is not among the candidates and falls through to reading order.
    if (std::find(candidates.begin(), candidates.end(), mainAction) != candidates.end())
        return mainAction;
    if (mainAction) {
        const Vector2 at = CentreOf(mainAction);
        // With the main action at (100, 100), a control at (130, 140) scores 2500 and beats one at
        // (160, 100) with 3600; the first of equals wins.
        return *std::min_element(candidates.begin(), candidates.end(), [at](auto* a, auto* b) {
            return SquaredDistance(CentreOf(a), at) < SquaredDistance(CentreOf(b), at);
        });
    }
    // Reading order: the top row first, left to right.
    return *std::min_element(candidates.begin(), candidates.end(), [](auto* a, auto* b) {
        const Vector2 pa = CentreOf(a), pb = CentreOf(b);
        // y grows upward, so (300, 500) comes before (100, 400).
        return pa.y != pb.y ? pa.y > pb.y : pa.x < pb.x;
    });
}

void FocusScope::Describe(Reflector& r) {
    VELORA_FIELDS(r, mainAction);
    r.Computed("topmost", [this] { return Topmost() == this; });
    // The whole UI shares one focus, so only the topmost scope reports it; the others give an
    // empty value.
    r.Computed("focused", [this] {
        Selectable* f = FocusNavigator::focused();
        return f && Topmost() == this ? Value(PathOf(f->gameObject())) : Value();
    });
    r.Computed("focusVisible", [] { return FocusNavigator::focusVisible(); });
}

}  // namespace velora

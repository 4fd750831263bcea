// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ui/EventSystem.hpp"

#include <algorithm>
#include <map>

#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/FocusNavigator.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Selectable.hpp"

namespace velora {

namespace {
// Turns pointer presses, moves and releases into calls on the control drawn on top at that point.
// Canvases are searched in draw order and the last hit wins, so a graphic that catches the pointer
// also shields what lies under it. One static state remembers the control each pointer holds and
// where the mouse is. Hover is recomputed from that position late in the frame, while Click and
// Hold call a control directly and leave that state alone.
struct PointerState {
    std::map<int, Selectable*> pressed;  // by pointer, while it is down on a control
    Selectable* hovered = nullptr;       // under the mouse
    Vector2 at{0, 0};                    // the mouse
    // False until the mouse first moves or presses, and again once it leaves; hover is then empty
    // whatever position is stored.
    bool inside = false;
};

PointerState& Pointer() {
    static PointerState state;
    return state;
}

// One group with blocksRaycasts off, on the object or an ancestor, lets the pointer through; a
// group further in cannot turn it back on.
bool Blocks(const GameObject* o) {
    for (const Transform* t = o->transform(); t; t = t->parent())
        if (const auto* g = t->gameObject()->GetComponent<CanvasGroup>(); g && !g->blocksRaycasts)
            return false;
    return true;
}

// Depth first in draw order: later objects are drawn over earlier ones.
void Collect(GameObject* o, Vector2 p, GameObject*& top) {
    // An inactive object hides its whole subtree. An active child is still tested when its
    // parent's rectangle misses the point, since children may stick out.
    if (!o->activeSelf()) return;
    const auto* rt = o->GetComponent<RectTransform>();
    const auto* g = o->GetComponent<Graphic>();
    if (rt && g && g->enabled() && g->raycastTarget && rt->CanvasRect().Contains(p) && Blocks(o))
        top = o;
    for (Transform* child : o->transform()->children()) Collect(child->gameObject(), p, top);
}

std::vector<Canvas*> CanvasesInDrawOrder() {
    // A copy, so sorting does not reorder the live list.
    auto canvases = Canvas::Live();
    std::sort(canvases.begin(), canvases.end(), Canvas::DrawnBefore);
    return canvases;
}

// The control owning the topmost widget at the point, whatever its state.
Selectable* TopControl(const std::vector<Canvas*>& canvases, Vector2 p) {
    GameObject* top = nullptr;
    for (Canvas* c : canvases) {
        if (!c->isActiveAndEnabled()) continue;
        GameObject* hit = nullptr;
        Collect(c->gameObject(), p, hit);
        // A canvas without a hit leaves the result of a lower one standing.
        if (hit) top = hit;
    }
    // A label inside a button resolves to the button; a panel with no control above it gives
    // nullptr and so hides the controls beneath.
    return top ? top->GetComponentInParent<Selectable>() : nullptr;
}

bool Live(const Selectable* s) {
    return s && s->isActiveAndEnabled() && s->IsInteractable();
}

// Switched off itself while its screen is live: a locked item.
bool Locked(const Selectable* s) {
    if (!s || !s->isActiveAndEnabled() || s->interactable) return false;
    // A group that switches off interaction locks its subtree as a whole, so the items in it do
    // not count as locked one by one.
    for (const Transform* t = s->transform(); t; t = t->parent())
        if (const auto* g = t->gameObject()->GetComponent<CanvasGroup>(); g && !g->interactable)
            return false;
    return true;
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

// Hover and keyboard focus are worked out once a frame, after the game's updates and before
// drawing, so what is drawn matches what a press would hit.
class UiInput final : public System {
  public:
    void LateFrame() override {
        EventSystem::RefreshHover();
        FocusNavigator::Frame(Time::unscaledDeltaTime);
    }
    void OnReset() override { EventSystem::Reset(); }
};

// Lives as long as the process, like the physics system.
[[maybe_unused]] UiInput* const g_uiInput = [] {
    auto* system = new UiInput();
    Runtime::AddSystem(system);
    return system;
}();
}  // namespace

Selectable* EventSystem::Hit(Vector2 p) {
    Selectable* s = TopControl(CanvasesInDrawOrder(), p);
    return Live(s) ? s : nullptr;
}

std::vector<Selectable*> EventSystem::Reachable(std::vector<Selectable*> controls) {
    const auto canvases = CanvasesInDrawOrder();
    std::erase_if(controls, [&](Selectable* s) {
        const auto* rt = s->GetComponent<RectTransform>();
        // A control counts only if a press at its centre would find it: at x 200 and 100 wide,
        // that is x 250. Its child graphics do not cover it, as they resolve to it.
        return !rt || TopControl(canvases, rt->CanvasRect().center()) != s;
    });
    return controls;
}

void EventSystem::PointerDown(Vector2 p, int pointer) {
    PointerState& s = Pointer();
    if (pointer == kMouse) {
        s.at = p;
        s.inside = true;
    }
    s.pressed.erase(pointer);  // a press whose release went missing is dropped, as before
    const auto canvases = CanvasesInDrawOrder();
    Selectable* top = TopControl(canvases, p);
    if (Locked(top)) top->onLockedPress.Invoke();
    // This pointer's own hold was erased above, so only other pointers' holds count here;
    // otherwise a stale one would swallow a new press on the same control.
    if (!Live(top) || IsPressed(top)) return;
    s.pressed[pointer] = top;
    FocusNavigator::SetFocus(top);
    top->OnPointerDown();
    // A press is also a drag at its own point, so the control gets the position without waiting
    // for a move.
    top->OnPointerDrag(p);
}

void EventSystem::PointerUp(Vector2 p, int pointer) {
    Selectable* pressed = EventSystem::pressed(pointer);
    Pointer().pressed.erase(pointer);
    if (!pressed || pressed->destroyed()) return;
    pressed->OnPointerUp();
    // Asked after OnPointerUp, so a control that is covered, unusable or left behind by then gets
    // no click.
    if (Hit(p) == pressed) pressed->OnPointerClick();
}

void EventSystem::PointerMove(Vector2 p, int pointer) {
    PointerState& s = Pointer();
    if (pointer == kMouse) {
        s.at = p;
        s.inside = true;
    }
    FocusNavigator::PointerMoved();
    if (Selectable* held = pressed(pointer); held && !held->destroyed()) held->OnPointerDrag(p);
}

void EventSystem::PointerLeave() {
    // Only hover ends here; a held press stays recorded and can still get its release.
    Pointer().inside = false;
    Pointer().hovered = nullptr;
}

Selectable* EventSystem::hovered() {
    return Pointer().hovered;
}

Selectable* EventSystem::pressed(int pointer) {
    const auto& pressed = Pointer().pressed;
    const auto it = pressed.find(pointer);
    return it == pressed.end() ? nullptr : it->second;
}

bool EventSystem::IsPressed(const Selectable* control) {
    const auto& pressed = Pointer().pressed;
    return std::any_of(pressed.begin(), pressed.end(),
                       [control](const auto& held) { return held.second == control; });
}

void EventSystem::RefreshHover() {
    PointerState& s = Pointer();
    s.hovered = s.inside ? Hit(s.at) : nullptr;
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
    // A release skips the usability checks, so a control switched off during the hold can still be
    // let go.
    if (!down && object && (s = object->GetComponent<Selectable>())) {
        s->OnPointerUp();
        return true;
    }
    if (!Usable(object, s, error)) return false;
    s->OnPointerDown();
    return true;
}

void EventSystem::Reset() {
    Pointer() = PointerState{};
    FocusNavigator::Reset();
}

}  // namespace velora

// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ui/FocusNavigator.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/GameObject.hpp"
#include "engine/core/Input.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/FocusScope.hpp"
#include "engine/ui/RectTransform.hpp"

namespace velora {

namespace {
// While the focus still sits where the screen put it, the main action is looked for again at
// this rate (real seconds): it may appear a moment after its screen opens.
constexpr float kDefaultRecheck = 0.1f;

constexpr struct {
    const char* key;
    MoveDirection direction;
} kArrows[] = {{"Left", MoveDirection::Left},
               {"Right", MoveDirection::Right},
               {"Up", MoveDirection::Up},
               {"Down", MoveDirection::Down}};
constexpr const char* kSubmitKeys[] = {"Return", "Space", "Keypad Enter"};

struct FocusState {
    FocusScope* scope = nullptr;  // compared, never read: it may be gone
    int openings = 0;
    Selectable* focused = nullptr;
    bool visible = false;
    bool chosen = false;  // the player moved or set the focus since the screen opened
    float sinceDefault = 0;
    Vector2 stick{0, 0};
    std::optional<MoveDirection> stickDirection;
    std::optional<MoveDirection> held;
    float heldFor = 0;
    float sinceRepeat = 0;
    const Selectable* flashed = nullptr;  // compared, never read
    float flashLeft = 0;
};

FocusState& State() {
    static FocusState state;
    return state;
}

Vector2 Direction(MoveDirection d) {
    switch (d) {
        case MoveDirection::Left:
            return {-1, 0};
        case MoveDirection::Right:
            return {1, 0};
        case MoveDirection::Up:
            return {0, 1};
        case MoveDirection::Down:
            break;
    }
    return {0, -1};
}

Rect RectOf(const Selectable& s) {
    const auto* rt = s.GetComponent<RectTransform>();
    return rt ? rt->CanvasRect() : Rect{};
}

bool Horizontal(MoveDirection d) {
    return d == MoveDirection::Left || d == MoveDirection::Right;
}

// Whether the two rectangles share the band across the direction of travel.
bool InLine(const Rect& a, const Rect& b, MoveDirection d) {
    if (Horizontal(d)) return a.y < b.y + b.height && b.y < a.y + a.height;
    return a.x < b.x + b.width && b.x < a.x + a.width;
}

// The empty space between the two rectangles along the direction of travel.
float Gap(const Rect& from, const Rect& to, MoveDirection d) {
    switch (d) {
        case MoveDirection::Left:
            return std::max(0.0f, from.x - (to.x + to.width));
        case MoveDirection::Right:
            return std::max(0.0f, to.x - (from.x + from.width));
        case MoveDirection::Up:
            return std::max(0.0f, to.y - (from.y + from.height));
        case MoveDirection::Down:
            break;
    }
    return std::max(0.0f, from.y - (to.y + to.height));
}

// Whether the pointer is one of the scope's controls, without reading it: it may be gone.
bool Inside(const FocusScope& scope, const Selectable* control) {
    const auto all = scope.gameObject()->GetComponentsInChildren<Selectable>(true);
    return std::find(all.begin(), all.end(), control) != all.end();
}

bool StillUsable(const FocusScope& scope, Selectable* control) {
    if (!control || !Inside(scope, control)) return false;
    if (!control->isActiveAndEnabled() || !control->IsInteractable()) return false;
    return !EventSystem::Reachable({control}).empty();
}

// The stick as a direction, with hysteresis so a stick resting near the threshold does not
// flicker between held and released.
std::optional<MoveDirection> StickDirection(Vector2 v, std::optional<MoveDirection> was) {
    if (was) {
        const Vector2 d = Direction(*was);
        if (v.x * d.x + v.y * d.y >= FocusNavigator::kStickOff) return was;
    }
    const float ax = std::fabs(v.x), ay = std::fabs(v.y);
    if (std::max(ax, ay) < FocusNavigator::kStickOn) return std::nullopt;
    if (ax >= ay) return v.x > 0 ? MoveDirection::Right : MoveDirection::Left;
    return v.y > 0 ? MoveDirection::Up : MoveDirection::Down;
}

std::optional<MoveDirection> PressedArrow() {
    for (const auto& a : kArrows)
        if (Input::GetKeyDown(a.key)) return a.direction;
    return std::nullopt;
}

bool HeldArrow(MoveDirection d) {
    for (const auto& a : kArrows)
        if (a.direction == d && Input::GetKey(a.key)) return true;
    return false;
}

// Arrows and stick share one held direction, which repeats while it is held.
void Directions(float dt) {
    FocusState& s = State();
    const auto stick = StickDirection(s.stick, s.stickDirection);
    std::optional<MoveDirection> pressed = PressedArrow();
    // A stick past its threshold is a press, unless the host also holds that arrow for it.
    if (stick && stick != s.stickDirection && !pressed && !HeldArrow(*stick)) pressed = stick;
    s.stickDirection = stick;
    // Only a press on a screen repeats: a steering key held as the results open moves nothing.
    if (!s.focused) {
        if (pressed) FocusNavigator::Move(*pressed);
        s.held.reset();
        return;
    }
    if (pressed) {
        s.held = pressed;
        s.heldFor = s.sinceRepeat = 0;
        FocusNavigator::Move(*pressed);
        return;
    }
    if (!s.held) return;
    if (!HeldArrow(*s.held) && s.stickDirection != s.held) {
        s.held.reset();
        return;
    }
    s.heldFor += dt;
    s.sinceRepeat += dt;
    if (s.heldFor < FocusNavigator::kRepeatDelay || s.sinceRepeat < FocusNavigator::kRepeatInterval)
        return;
    s.sinceRepeat = 0;
    FocusNavigator::Move(*s.held);
}

// Follows the topmost screen: a new or reopened one starts on its main action, and a focus
// that was hidden, switched off or covered goes back to the screen's default.
void Track(float dt) {
    FocusState& s = State();
    FocusScope* scope = FocusScope::Topmost();
    if (scope != s.scope || (scope && scope->openings() != s.openings)) {
        s.scope = scope;
        s.openings = scope ? scope->openings() : 0;
        s.focused = nullptr;
        s.chosen = false;
        s.sinceDefault = kDefaultRecheck;
        s.held.reset();
    }
    if (!scope) {
        s.focused = nullptr;
        return;
    }
    if (!StillUsable(*scope, s.focused)) {
        s.focused = scope->DefaultFocus();
        s.sinceDefault = 0;
        return;
    }
    if (s.chosen || s.focused == scope->mainAction) return;
    s.sinceDefault += dt;
    if (s.sinceDefault < kDefaultRecheck) return;
    s.sinceDefault = 0;
    s.focused = scope->DefaultFocus();
}
}  // namespace

Selectable* FocusNavigator::focused() {
    return State().focused;
}

const Selectable* FocusNavigator::pressedByKey() {
    return State().flashLeft > 0 ? State().flashed : nullptr;
}

bool FocusNavigator::focusVisible() {
    return State().visible && State().focused;
}

void FocusNavigator::SetFocus(Selectable* control) {
    State().focused = control;
    State().chosen = true;
}

void FocusNavigator::Move(MoveDirection direction) {
    FocusState& s = State();
    // The first key after the mouse shows where the focus is before moving it; keys used
    // with nothing focused (riding) frame the next screen's focus at once.
    const bool shown = s.visible;
    s.visible = true;
    if (!s.focused || !s.scope || !shown) return;
    if (s.focused->OnMove(direction)) return;
    if (Selectable* next = Nearest(*s.focused, s.scope->Candidates(), direction)) {
        s.focused = next;
        s.chosen = true;
    }
}

bool FocusNavigator::Submit() {
    FocusState& s = State();
    s.visible = true;
    if (!s.focused) return false;
    s.flashed = s.focused;
    s.flashLeft = kPressFlash;
    s.focused->OnSubmit();
    return true;
}

void FocusNavigator::PointerMoved() {
    State().visible = false;
}

void FocusNavigator::SetStick(Vector2 stick) {
    State().stick = stick;
}

Selectable* FocusNavigator::Nearest(const Selectable& from,
                                    const std::vector<Selectable*>& candidates,
                                    MoveDirection direction) {
    const Rect here = RectOf(from);
    const Vector2 origin = here.center();
    const Vector2 d = Direction(direction);
    Selectable* best = nullptr;
    bool bestInLine = false;
    float bestScore = 0;
    for (Selectable* c : candidates) {
        if (c == &from) continue;
        const Rect there = RectOf(*c);
        const Vector2 v = there.center() - origin;
        const float along = v.x * d.x + v.y * d.y;
        if (along <= 0.5f) continue;
        const float across = std::fabs(v.x * d.y - v.y * d.x);
        // A control in line (sharing a row or column band) beats any diagonal one, the nearest
        // edge first: a short row of small buttons is not skipped for a wide one beyond it.
        const bool inLine = InLine(here, there, direction);
        const float score =
            inLine ? Gap(here, there, direction) + across / 1000 : along + 2 * across;
        if (!best || (inLine && !bestInLine) || (inLine == bestInLine && score < bestScore)) {
            best = c;
            bestInLine = inLine;
            bestScore = score;
        }
    }
    return best;
}

void FocusNavigator::Frame(float realDelta) {
    State().flashLeft -= realDelta;
    Track(realDelta);
    Directions(realDelta);
    for (const char* key : kSubmitKeys)
        if (Input::GetKeyDown(key)) {
            Submit();
            break;
        }
}

void FocusNavigator::Reset() {
    State() = FocusState{};
}

}  // namespace velora

// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/hud/BackKeyButtons.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/vehicle/VehicleInput.hpp"

namespace velora {

// Turns the back signal into a click on a button while the component is enabled. Each signal walks
// the list afresh and tests what is on screen at that moment, so the same key can press different
// buttons as panels open and close.
void BackKeyButtons::OnEnable() {
    back_ = VehicleInput::OnBack().Add([this] { Back(); });
}

void BackKeyButtons::OnDisable() {
    VehicleInput::OnBack().Remove(back_);
}

namespace {
// Shown, usable and not under anything (a full-screen ad, a pop-up) at its centre.
bool Pressable(Button* b) {
    // A null entry or one without a RectTransform is skipped.
    const auto* rect = b ? b->GetComponent<RectTransform>() : nullptr;
    return rect && b->gameObject()->activeInHierarchy() &&
           EventSystem::Hit(rect->CanvasRect().center()) == b;
}
}  // namespace

bool BackKeyButtons::Back() {
    // The first pressable button ends the search, even if its click reports false.
    for (Button* b : buttons)
        if (Pressable(b)) return EventSystem::Click(b->gameObject(), nullptr);
    return false;
}

void BackKeyButtons::Describe(Reflector& r) {
    VELORA_FIELDS(r, buttons);
    r.Method("Back", &BackKeyButtons::Back);
}

}  // namespace velora

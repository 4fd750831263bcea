// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/menu/MenuToast.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/menu/SoundsManager.hpp"

namespace velora {

namespace {
// Both the above and the below placement leave this gap, measured from the edge of the control to
// the edge of the toast.
constexpr float kGap = 16;       // between the toast and the pressed control
constexpr float kTopBand = 140;  // the banner strip stays clear
constexpr float kMargin = 20;    // from the canvas' sides
}  // namespace

// The toast that woke last is the one Say reaches.
void MenuToast::Awake() {
    Instance = this;
}

void MenuToast::OnDestroy() {
    // A toast destroyed after a newer one has woken must leave the newer one's registration alone.
    if (Instance == this) Instance = nullptr;
}

void MenuToast::Update() {
    if (left_ <= 0) return;
    left_ -= Time::unscaledDeltaTime;
    // The panel is hidden just once, in the frame where the countdown crosses zero; later frames
    // return at the top.
    if (left_ <= 0 && panel) panel->SetActive(false);
}

void MenuToast::Show(const std::string& text, const GameObject* near) {
    if (SoundsManager::Instance) SoundsManager::Instance->PlayUISFXAudioClip(SoundClip::errorSound);
    if (message) message->text = text;
    if (panel) {
        auto* rt = panel->GetComponent<RectTransform>();
        // The authored place is read before the first move. Reading it on a later call would
        // record wherever the last message was put.
        if (rt && !homeKept_) {
            home_ = rt->anchoredPosition;
            homeKept_ = true;
        }
        // Going home first gives PlaceBeside a fallback: when it returns early, the toast stands
        // at its authored place.
        if (rt) rt->anchoredPosition = home_;
        if (near) PlaceBeside(*near);
        panel->SetActive(true);
    }
    left_ = kShowTime;
}

void MenuToast::PlaceBeside(const GameObject& near) {
    auto* rt = panel->GetComponent<RectTransform>();
    const auto* target = near.GetComponent<RectTransform>();
    const auto* parent = panel->transform()->parent();
    const auto* area = parent ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
    if (!rt || !target || !area) return;
    const Rect canvas = area->CanvasRect();
    const Rect r = target->CanvasRect();
    const Vector2 size = rt->sizeDelta;
    float y = r.y + r.height + kGap + size.y / 2;
    // With a canvas from 0 to 1080, a control at y 900 of height 80 and a toast 100 high, the
    // centre above would be 1046 and its top 1096, past 940, so the centre drops to 834.
    if (y + size.y / 2 > canvas.y + canvas.height - kTopBand) y = r.y - kGap - size.y / 2;
    const float half = size.x / 2 + kMargin;
    const float x = Mathf::Clamp(r.center().x, canvas.x + half, canvas.x + canvas.width - half);
    // Back to the toast's own anchor: the point (x, y) of the canvas.
    const Rect now = rt->CanvasRect();
    rt->anchoredPosition += Vector2(x, y) - now.center();
}

void MenuToast::Say(const std::string& text, const GameObject* near) {
    if (Instance) Instance->Show(text, near);
}

void MenuToast::Describe(Reflector& r) {
    VELORA_FIELDS(r, panel, message);
    r.Computed("secondsLeft", [this] { return left_ > 0 ? left_ : 0.0f; });
    r.Method("Show", [this](const std::string& text) { Show(text); });
}

}  // namespace velora

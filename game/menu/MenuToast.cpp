// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/menu/MenuToast.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Text.hpp"
#include "game/menu/SoundsManager.hpp"

namespace velora {

void MenuToast::Awake() {
    Instance = this;
}

void MenuToast::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void MenuToast::Update() {
    if (left_ <= 0) return;
    left_ -= Time::unscaledDeltaTime;
    if (left_ <= 0 && panel) panel->SetActive(false);
}

void MenuToast::Show(const std::string& text) {
    if (SoundsManager::Instance) SoundsManager::Instance->PlayUISFXAudioClip(SoundClip::errorSound);
    if (message) message->text = text;
    if (panel) panel->SetActive(true);
    left_ = kShowTime;
}

void MenuToast::Say(const std::string& text) {
    if (Instance) Instance->Show(text);
}

void MenuToast::Describe(Reflector& r) {
    r.Field("panel", panel);
    r.Field("message", message);
    r.Computed("secondsLeft", [this] { return left_ > 0 ? left_ : 0.0f; });
    r.Method("Show", &MenuToast::Show);
}

}  // namespace velora

// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/profile/SaveWarning.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "engine/ui/Text.hpp"
#include "game/uikit/UiKit.hpp"

namespace velora {

// Builds a hidden banner on its own canvas and shows it once the preference store has counted a
// failed write. Create returns the canvas of a warning it finds already present, so calling it
// again does not stack banners. Update watches the failure count, then runs the banner's timer
// down and hides it.
GameObject* SaveWarning::Create() {
    using namespace UiKit;
    if (SaveWarning* existing = FindObjectOfType<SaveWarning>()) return existing->gameObject();
    // Above the ad overlay: a player must see this even during an ad.
    GameObject* canvas = Canvas("SaveWarningCanvas", 1000);
    auto* warning = canvas->AddComponent<SaveWarning>();
    warning->banner = Panel(canvas, "Banner", {0.5f, 0}, {0, 120}, {1100, 110}, Palette::kPanel);
    Label(warning->banner, "Message", "Progress cannot be saved: the disk may be full",
          {0.5f, 0.5f}, {0, 0}, {1060, 90}, 40, Palette::kAccent);
    warning->banner->SetActive(false);
    DontDestroyOnLoad(canvas);
    return canvas;
}

void SaveWarning::Update() {
    // shown stays set after the banner closes, so later failures do not open it again.
    if (!shown && PlayerPrefs::FailedWrites() > 0) {
        shown = true;
        left_ = kShownSeconds;
        banner->SetActive(true);
    } else if (left_ > 0) {
        left_ -= Time::unscaledDeltaTime;
        if (left_ <= 0) banner->SetActive(false);
    }
}

void SaveWarning::Describe(Reflector& r) {
    VELORA_FIELDS(r, shown, banner);
}

}  // namespace velora

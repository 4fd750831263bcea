// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "engine/core/Component.hpp"

namespace velora {

class GameObject;

// Tells the player, once per launch, that progress is not reaching the profile (a full disk,
// a folder gone read-only): a short banner that fades on its own, on real time so a paused
// ride still shows it.
class SaveWarning final : public Component {
    VELORA_COMPONENT(SaveWarning)
  public:
    static constexpr float kShownSeconds = 6;

    GameObject* banner = nullptr;
    bool shown = false;

    // The warning's canvas, kept across every scene.
    static GameObject* Create();

    void Update() override;
    void Describe(Reflector& r) override;

  private:
    float left_ = 0;
};

}  // namespace velora

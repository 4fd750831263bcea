// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The intro cut-scene's look and sound: the selected bike and its rider, the run music held
// back while it plays, and the cut-scene's own sound following the game's pause. The scene's
// timeline (RideIntro) switches it on and off.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace velora {

class AudioSource;

class startCutscene final : public Component {
    VELORA_COMPONENT(startCutscene)
  public:
    static constexpr float kMoveDelay = 0.7f;  // real time

    Vector3 startPosition{0, 0, 0};
    GameObject* mainObject = nullptr;
    std::vector<GameObject*> players;  // by vehicle number
    std::vector<GameObject*> bikes;
    bool startScene = true;
    AudioSource* audioSourcecutscene = nullptr;

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    Routine setPosition();

    void Describe(Reflector& r) override;

  private:
    bool pausedSound_ = false;
};

}  // namespace velora

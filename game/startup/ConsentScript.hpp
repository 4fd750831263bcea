// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "engine/core/Component.hpp"

namespace velora {

class SoundsManager;

// First-run consent: the dialog on the first launch (accepting arms the tutorials), then
// the splash scene, directly.
class ConsentScript final : public Component {
    VELORA_COMPONENT(ConsentScript)
  public:
    GameObject* dialog = nullptr;
    GameObject* loadingScreen = nullptr;
    std::string PrivacyPolicyLink;
    std::string TermConditionsLink;
    int NextSceneIndex = 1;
    WaitForSecondsRealtime waitsecond{0.1f};
    SoundsManager* soundsManager = nullptr;

    void Start() override;
    void Yes();
    void No();
    void openPrivacyPolicy();
    void openTermPolicy();
    Routine loadScene(float wait);
    void Describe(Reflector& r) override;

  private:
    Routine Begin();
    static bool LinksMayOpen();
};

}  // namespace velora

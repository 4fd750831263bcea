// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"

namespace velora {

// Staged reveal: activates its objects one after another on real time, then removes itself.
class EnableComponentsInOrder final : public Component {
    VELORA_COMPONENT(EnableComponentsInOrder)
  public:
    std::vector<GameObject*> componentsToEnableWithDelay;
    float delayValue = 0.02f;
    WaitForSecondsRealtime delay;

    void Start() override;
    void Describe(Reflector& r) override;

  private:
    Routine Reveal();
};

// Raises authored events whenever its object is enabled or disabled.
class EnableDisableEventHandler final : public Component {
    VELORA_COMPONENT(EnableDisableEventHandler)
  public:
    Event<> onEnableEvent;
    Event<> onDisableEvent;
    void OnEnable() override { onEnableEvent.Invoke(); }
    void OnDisable() override { onDisableEvent.Invoke(); }
};

// A pop-up that closes itself `time` seconds of game time after it is shown.
class autoClose final : public Component {
    VELORA_COMPONENT(autoClose)
  public:
    float time = 3;
    void OnEnable() override;
    void CloseObject();
    void Describe(Reflector& r) override;
};

}  // namespace velora

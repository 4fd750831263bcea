#pragma once
// Plays through the screens by itself for `--autoplay`: answers the consent dialog and
// goes on from the menu, as a player would.
#include "engine/core/Component.hpp"

namespace velora {

class AutoPilot final : public Component {
    VELORA_COMPONENT(AutoPilot)
public:
    static inline AutoPilot* Instance = nullptr;
    bool consentAnswered = false;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void Describe(Reflector& r) override;

private:
    bool Press(const char* path);
};

}  // namespace velora

#pragma once
// A desktop window that loses focus pauses the ride, as a phone sent to the background does.
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"

namespace velora {

class Zun_GamePlayHandler;

class PauseOnFocusLoss final : public Component {
  public:
    VELORA_COMPONENT(PauseOnFocusLoss)

    Zun_GamePlayHandler* run = nullptr;

    void OnEnable() override;
    void OnDisable() override;
    void Describe(Reflector& r) override;

  private:
    void FocusChanged(bool focused);
    EventHandle subscription_;
};

}  // namespace velora

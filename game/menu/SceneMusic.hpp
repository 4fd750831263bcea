#pragma once
#include <string>

#include "engine/core/Component.hpp"

namespace velora {

// Hands the music over when its scene starts, by the name of a sound manager transition
// ("PlayManuMusicFromGameplay", "PlayGameplayMusicFromMenu", ...).
class SceneMusic final : public Component {
    VELORA_COMPONENT(SceneMusic)
  public:
    std::string transition;

    void Start() override;
    void Describe(Reflector& r) override;
};

}  // namespace velora

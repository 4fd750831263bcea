#pragma once
// The ride's camera until the run camera switcher exists: it follows the spawned bike in the
// current camera view with the bike's own framing for that view, and holds still during a
// crash so the bike's crash push can move it.
#include "engine/core/Component.hpp"

namespace velora {

class Camera;
class Zun_GamePlayHandler;
class Zun_PlayerHandler;

class RideCamera final : public Component {
    VELORA_COMPONENT(RideCamera)
  public:
    Zun_GamePlayHandler* run = nullptr;
    Camera* view = nullptr;

    void LateUpdate() override;
    void Describe(Reflector& r) override;

  private:
    const Zun_PlayerHandler* Bike();
    const Zun_PlayerHandler* bike_ = nullptr;  // found once it is spawned
};

}  // namespace velora

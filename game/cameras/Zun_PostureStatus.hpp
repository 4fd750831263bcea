// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rear-view mirror: a camera kept at the bike plus an offset, looking back, drawing a
// mirrored picture (its face culling reversed while it draws).
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"

namespace velora {

class Camera;
class Zun_PlayerHandler;

class Zun_PostureStatus final : public Component {
    VELORA_COMPONENT(Zun_PostureStatus)
  public:
    Camera* cam = nullptr;
    Transform* player = nullptr;              // the spawned bike
    Vector3 transformOffset{0, 1.8f, -1.2f};  // above and behind the rider
    Vector3 rotationOffset{10, 180, 0};       // Euler degrees: looking back

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void Describe(Reflector& r) override;

  private:
    EventHandle spawned_;
};

}  // namespace velora

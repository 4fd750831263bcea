// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// After the ride, a car that runs into the stopped bike from behind stops against it instead
// of pushing it along.
#include "engine/core/Component.hpp"

namespace velora {

class Zun_PlayerHandler;

class directionStop final : public Component {
    VELORA_COMPONENT(directionStop)
  public:
    static constexpr float kBehindAngle = 45;  // degrees off the bike's forward axis

    Zun_PlayerHandler* playerHandler = nullptr;

    void Start() override;
    void OnCollisionEnter(const Collision& col) override;
    void Describe(Reflector& r) override;
};

}  // namespace velora

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bike's inertia set-up when it starts: the inertia tensor's rotation loses its w part.
#include "engine/core/Component.hpp"

namespace velora {

class Rigidbody;

class BikeRotations final : public Component {
    VELORA_COMPONENT(BikeRotations)
  public:
    Rigidbody* rb = nullptr;

    void Start() override;
    void Describe(Reflector& r) override;
};

}  // namespace velora

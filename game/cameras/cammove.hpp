// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A cut-scene camera's slow drift along its own forward axis, on game time.
#include "engine/core/Component.hpp"

namespace velora {

class cammove final : public Component {
    VELORA_COMPONENT(cammove)
  public:
    bool startMove = false;

    void OnEnable() override;
    void Update() override;
    void Describe(Reflector& r) override;
};

}  // namespace velora

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The world past the pooled road pieces, so that no shot shows where it ends: a ground disc
// to the far plane, the road and its rails running on to it, and a ring of far hills in the
// haze. One merged mesh that rides along the road with the camera.
#include "engine/core/Component.hpp"

namespace velora {

struct Environment;
struct RoadSettings;

class Horizon final : public Component {
    VELORA_COMPONENT(Horizon)
  public:
    static constexpr float kRadius = 900;  // inside the cameras' far plane

    Transform* follow = nullptr;  // the run camera

    // Under the scene root, following `camera` along z.
    static Horizon* Build(const Environment& look, const RoadSettings& road, Transform* camera);

    void LateUpdate() override;
    void Describe(Reflector& r) override;
};

}  // namespace velora

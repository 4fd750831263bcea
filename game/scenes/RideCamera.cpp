#include "game/scenes/RideCamera.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/graphics/Camera.hpp"
#include "game/run/Zun_GamePlayHandler.hpp"
#include "game/run/Zun_PlayerHandler.hpp"

namespace velora {

const Zun_PlayerHandler* RideCamera::Bike() {
    if (!bike_ && run && run->player)
        bike_ = run->player->GetComponentInChildren<Zun_PlayerHandler>(true);
    return bike_;
}

void RideCamera::LateUpdate() {
    const Zun_PlayerHandler* bike = Bike();
    if (!bike || bike->crashed || bike->cameraOffSet.empty()) return;
    const auto last = bike->cameraOffSet.size() - 1;
    const auto k = std::min(static_cast<std::size_t>(std::max(run->CurrentCamView(), 0)), last);
    const float pitch = k < bike->rotationX.size() ? bike->rotationX[k] : 0;
    transform()->SetPositionAndRotation(bike->transform()->position() + bike->cameraOffSet[k],
                                        EulerToQuaternion({pitch, 0, 0}));
    if (view && k < bike->currentcameraFar.size()) view->fieldOfView = bike->currentcameraFar[k];
}

void RideCamera::Describe(Reflector& r) {
    r.Field("run", run);
    r.Field("view", view);
}

}  // namespace velora

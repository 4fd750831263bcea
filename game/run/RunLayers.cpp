// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/run/RunLayers.hpp"

#include <bit>

#include "engine/physics/LayerMask.hpp"
#include "engine/physics/Physics.hpp"
#include "game/road/RoadSettings.hpp"
#include "game/run/Zun_TarmoProperties.hpp"

namespace velora {

// Turns the settings' layer masks into layer numbers, names the layers and sets which pairs
// collide. LayerOf counts the zeros below the lowest set bit, so mask 256 gives layer 8 and
// further bits are ignored.
int RunLayers::LayerOf(int mask) {
    const auto bits = static_cast<unsigned>(mask);
    return bits == 0 ? -1 : std::countr_zero(bits);
}

void RunLayers::Setup(const Zun_TarmoProperties& settings, const RoadSettings& road) {
    const int traffic = LayerOf(settings.trafficCarsLayer);
    const int asphalt = LayerOf(road.asphaltLayer);
    if (traffic >= 0) LayerMask::SetLayerName(traffic, "Traffic");
    if (asphalt >= 0) LayerMask::SetLayerName(asphalt, "Road");
    LayerMask::SetLayerName(kTrafficCarVolume, kTrafficCarVolumeName);
    LayerMask::SetLayerName(kPickups, "Pickups");
    // The last argument means ignore, so it is false for the traffic layer alone. Without a
    // traffic layer (-1) the boxes touch nothing.
    for (int layer = 0; layer < LayerMask::kLayerCount; ++layer)
        Physics::IgnoreLayerCollision(kTrafficCarVolume, layer, layer != traffic);
    if (traffic >= 0) {
        if (asphalt >= 0) Physics::IgnoreLayerCollision(traffic, asphalt);
        Physics::IgnoreLayerCollision(traffic, kPickups);
    }
}

}  // namespace velora

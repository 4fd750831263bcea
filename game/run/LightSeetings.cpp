// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/run/LightSeetings.hpp"

#include "engine/core/Reflect.hpp"
#include "engine/graphics/Light.hpp"
#include "game/profile/PlayerPrefHandler.hpp"

namespace velora {

// Sets the light's strength for the chosen environment on enabling. An environment chosen later
// reaches the light only through another enable or a direct call to ApplyIntensity.
void LightSeetings::OnEnable() {
    ApplyIntensity();
}

void LightSeetings::ApplyIntensity() {
    const auto e = static_cast<std::size_t>(PlayerPrefHandler::enviroments);
    if (usedLight && e < intensity.size()) usedLight->intensity = intensity[e];
}

void LightSeetings::Describe(Reflector& r) {
    VELORA_FIELDS(r, usedLight, intensity);
    r.Method("ApplyIntensity", &LightSeetings::ApplyIntensity);
}

}  // namespace velora

// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/graphics/RenderSettings.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflect.hpp"
#include "engine/graphics/EnabledList.hpp"

namespace velora {

// Picks the settings in force and works out how fog hides things with distance. Enabling adds a
// component to a list and disabling removes it; active() takes the last entry, so disabling that
// one brings back the one before it.
const RenderSettings& RenderSettings::active() {
    static const RenderSettings defaults;
    const auto& all = EnabledList<RenderSettings>::All();
    return all.empty() ? defaults : *all.back();
}

float RenderSettings::FogVisibility(float distance) const {
    if (!fog) return 1;
    switch (fogMode) {
        case FogMode::Linear: {
            const float span = fogEndDistance - fogStartDistance;
            // A zero or negative span would divide by zero or reverse the ramp, so the fog becomes
            // a hard edge at the end distance.
            if (span <= 0) return distance < fogEndDistance ? 1.0f : 0.0f;
            // With fog from 80 to 450, a distance of 265 gives 185 / 370 = 0.5.
            return std::clamp((fogEndDistance - distance) / span, 0.0f, 1.0f);
        }
        case FogMode::Exponential:
            return std::exp(-fogDensity * distance);
        case FogMode::ExponentialSquared:
            return std::exp(-(fogDensity * distance) * (fogDensity * distance));
    }
    // Reached only if fogMode holds a value outside the enum.
    return 1;
}

void RenderSettings::OnEnable() {
    EnabledList<RenderSettings>::Add(this);
}
void RenderSettings::OnDisable() {
    EnabledList<RenderSettings>::Remove(this);
}

void RenderSettings::Describe(Reflector& r) {
    VELORA_FIELDS(r, fog, fogMode, fogColor, fogDensity, fogStartDistance, fogEndDistance, skyColor,
                  ambientLight);
}

}  // namespace velora

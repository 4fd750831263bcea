#include "game/run/LightSeetings.hpp"

#include "engine/core/Reflect.hpp"
#include "engine/graphics/Light.hpp"
#include "game/profile/PlayerPrefHandler.hpp"

namespace velora {

void LightSeetings::OnEnable() {
    const auto env = static_cast<std::size_t>(PlayerPrefHandler::enviroments);
    if (usedLight && env < intensity.size()) usedLight->intensity = intensity[env];
}

void LightSeetings::Describe(Reflector& r) {
    r.Field("usedLight", usedLight);
    r.Field("intensity", intensity);
}

}  // namespace velora

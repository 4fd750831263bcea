// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/ads/PlaceholderName.hpp"

namespace velora {

// The switch has one case for each enumerator and no default, so a compiler that warns about
// unhandled enumerators can point at a newly added one. Each text repeats its enumerator's
// spelling and has to be changed along with it.
std::string NameOf(PlaceholderName placement) {
    switch (placement) {
        case PlaceholderName::MainMenu:
            return "MainMenu";
        case PlaceholderName::ModeSelection:
            return "ModeSelection";
        case PlaceholderName::LevelSelection:
            return "LevelSelection";
        case PlaceholderName::PlayerSelection:
            return "PlayerSelection";
        case PlaceholderName::LoadingScreen1:
            return "LoadingScreen1";
        case PlaceholderName::Gameplay:
            return "Gameplay";
        case PlaceholderName::OnPause:
            return "OnPause";
        case PlaceholderName::OnComplete:
            return "OnComplete";
        case PlaceholderName::OnFailed:
            return "OnFailed";
        case PlaceholderName::onReward:
            return "onReward";
        case PlaceholderName::Native:
            return "Native";
        case PlaceholderName::envSelection:
            return "envSelection";
        case PlaceholderName::adaptiveBanner:
            return "adaptiveBanner";
        case PlaceholderName::openApp:
            return "openApp";
        case PlaceholderName::admobPriority:
            return "admobPriority";
        case PlaceholderName::notification:
            return "notification";
    }
    // Reached only by a number cast to the enum from outside the list: 4 gives "4" and -1 gives
    // "-1". The enum's fixed 32-bit type makes every such number a valid value to pass.
    return std::to_string(static_cast<std::int32_t>(placement));
}

}  // namespace velora

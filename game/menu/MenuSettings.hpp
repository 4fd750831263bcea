// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Authored values of the menu scene (assets/menu.json): the store pages, the labels of its
// panels, the daily reward cards and their looks, and the quality names of the settings.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"
#include "game/profile/Lumo_RewardItem.hpp"

namespace velora {

struct MenuSettings {
    std::string storeAddress;   // "https://play.google.com"
    std::string applicationId;  // the game's package identifier
    std::string developerId;    // the publisher's developer account number

    // Label texts by key ("play", "settings", ...); every key of kTextKeys is present.
    std::map<std::string, std::string, std::less<>> texts;
    std::vector<std::string> qualityNames;  // quality 0..2
    // The steering modes by controlsValue (buttons, wheel, tilt), as the settings and the
    // ride's pause options both name them.
    std::vector<std::string> controlModes;

    std::vector<Lumo_RewardItem> rewards;  // day order, card 6 of type PLAYER
    Color claimedColor{0.5f, 0.5f, 0.5f, 1};
    Color unclaimedAvailableColor{1, 0.8f, 0.2f, 1};

    // The text of `key`; the loader guarantees every listed key.
    const std::string& text(std::string_view key) const { return texts.find(key)->second; }
};

}  // namespace velora

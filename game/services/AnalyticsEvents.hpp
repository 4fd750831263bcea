// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The catalogue of every analytics event the game sends. Each event carries one text
// parameter whose name is the event's own name.
#include <optional>
#include <string>
#include <string_view>

#include "game/profile/PlayerPrefHandler.hpp"

namespace velora {

struct AnalyticsEvent {
    std::string name;
    std::string parameterName;
    std::string parameterValue;
    bool operator==(const AnalyticsEvent&) const = default;
};

class AnalyticsEvents {
  public:
    using Mode = PlayerPrefHandler::Mode;
    using env = PlayerPrefHandler::env;

    // Main menu.
    static AnalyticsEvent MainMenuStarted();  // "mainmenu": the menu scene has started
    static AnalyticsEvent ModeStarted();      // "mode": the mode panel is opened
    static AnalyticsEvent GarageStarted();    // "garage": the garage panel is opened
    static AnalyticsEvent GaragePanelExit();  // "garagepanel": back out of the garage
    // Career list: a challenge button is picked.
    static AnalyticsEvent LevelSelected(int buttonIndex);
    // Run controller: the next-level button, with the level after it was increased.
    static AnalyticsEvent NextLevelClicked(int level);
    static AnalyticsEvent CareerRunStarted(int level, env environment, int vehicle);
    static AnalyticsEvent EndlessRunStarted(env environment, int vehicle);
    // The run-start event of `mode`; none for a mode other than career and endless.
    static std::optional<AnalyticsEvent> RunStarted(Mode mode, int level, env environment,
                                                    int vehicle);
    // The same from the profile: `mode`, `levelSelected`, `enviroments`, `selectedVehicle`.
    static std::optional<AnalyticsEvent> RunStarted();
    // Results panel.
    static AnalyticsEvent CareerLevelComplete(int level);
    static AnalyticsEvent CareerLevelFail(int level);
    static AnalyticsEvent EndlessModeFailed();
    // Cross-promotion: an icon tapped while online.
    static AnalyticsEvent CrossPromotionClick(std::string_view gameName);

    // Through the analytics wrapper, as FirebaseAnalytics::Event(name, parameter, value).
    static void Send(const AnalyticsEvent& event);
    static void Send(const std::optional<AnalyticsEvent>& event);

    // "env1".."env4"; a value outside the four as its number.
    static std::string EnvironmentName(env environment);
};

}  // namespace velora

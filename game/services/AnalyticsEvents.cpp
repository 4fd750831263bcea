// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/services/AnalyticsEvents.hpp"

#include "game/services/FirebaseAnalytics.hpp"

namespace velora {

namespace {
// The parameter name is always the event name.
AnalyticsEvent Named(std::string name, std::string value) {
    // Copied first, because name is moved into the event's first field and could not supply the
    // second one afterwards.
    std::string parameter = name;
    return {std::move(name), std::move(parameter), std::move(value)};
}
}  // namespace

AnalyticsEvent AnalyticsEvents::MainMenuStarted() {
    return Named("mainmenu", "mainmenustarted");
}

AnalyticsEvent AnalyticsEvents::ModeStarted() {
    return Named("mode", "modestarted");
}

AnalyticsEvent AnalyticsEvents::GarageStarted() {
    return Named("garage", "garage_started");
}

AnalyticsEvent AnalyticsEvents::GaragePanelExit() {
    return Named("garagepanel", "garagepanelexit");
}

// The index goes into the event name, not the value, so each button has an event of its own: 3
// gives "career_level_selected_3".
AnalyticsEvent AnalyticsEvents::LevelSelected(int buttonIndex) {
    return Named("career_level_selected_" + std::to_string(buttonIndex), "level_selection");
}

// Shares its event name with LevelSelected for the same number; only the value
// "next_level_clicked" tells the two apart.
AnalyticsEvent AnalyticsEvents::NextLevelClicked(int level) {
    return Named("career_level_selected_" + std::to_string(level), "next_level_clicked");
}

// Level 5, the environment with value 1 and vehicle 2 give
// "career_mode_level_5_enviroment_selected_env2_selected_vehicle_2". The spelling is part of the
// name sent, so changing it would start a separate event.
AnalyticsEvent AnalyticsEvents::CareerRunStarted(int level, env environment, int vehicle) {
    return Named("career_mode_level_" + std::to_string(level) + "_enviroment_selected_" +
                     EnvironmentName(environment) + "_selected_vehicle_" + std::to_string(vehicle),
                 "started");
}

AnalyticsEvent AnalyticsEvents::EndlessRunStarted(env environment, int vehicle) {
    return Named("endless_mode_enviroment_selected_" + EnvironmentName(environment) +
                     "_selected_vehicle_" + std::to_string(vehicle),
                 "started");
}

// The level matters only for a career run; an endless run ignores it.
std::optional<AnalyticsEvent> AnalyticsEvents::RunStarted(Mode mode, int level, env environment,
                                                          int vehicle) {
    if (mode == Mode::Level) return CareerRunStarted(level, environment, vehicle);
    if (mode == Mode::Endless) return EndlessRunStarted(environment, vehicle);
    return std::nullopt;
}

// Reads the profile at the moment of the call, so the mode, level, environment and vehicle must be
// set before it.
std::optional<AnalyticsEvent> AnalyticsEvents::RunStarted() {
    return RunStarted(PlayerPrefHandler::mode, PlayerPrefHandler::levelSelected(),
                      PlayerPrefHandler::enviroments, PlayerPrefHandler::selectedVehicle());
}

AnalyticsEvent AnalyticsEvents::CareerLevelComplete(int level) {
    return Named("career_level_complete_" + std::to_string(level), "completed");
}

AnalyticsEvent AnalyticsEvents::CareerLevelFail(int level) {
    return Named("career_level_fail_" + std::to_string(level), "failed");
}

AnalyticsEvent AnalyticsEvents::EndlessModeFailed() {
    return Named("endless_mode_", "failed");
}

AnalyticsEvent AnalyticsEvents::CrossPromotionClick(std::string_view gameName) {
    return Named("cp_icon_click", "game_name" + std::string(gameName));
}

void AnalyticsEvents::Send(const AnalyticsEvent& event) {
    FirebaseAnalytics::Event(event.name, event.parameterName, event.parameterValue);
}

// An empty optional sends nothing, so the result of RunStarted can be passed straight in without a
// check.
void AnalyticsEvents::Send(const std::optional<AnalyticsEvent>& event) {
    if (event) Send(*event);
}

// Numbers in the names start at one while the enum values start at zero: 0 gives "env1", 3 gives
// "env4", and 4 falls through to plain "4".
std::string AnalyticsEvents::EnvironmentName(env environment) {
    const int value = static_cast<int>(environment);
    if (value >= 0 && value <= 3) return "env" + std::to_string(value + 1);
    return std::to_string(value);
}

}  // namespace velora

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// menu.json: store pages, panel labels, daily reward cards and quality names of the menu.
#include <string_view>

#include "game/menu/MenuSettings.hpp"

namespace velora {

// Fixes the shape the menu's file must have and offers the one call that reads it. The constants
// are the counts that Load checks the lists against, and the label keys are the exact set it
// requires. A key added to that list must therefore also get a text in menu.json, or loading fails
// with a ContentError.
class MenuLoader {
  public:
    static constexpr const char* kFile = "menu.json";
    // One card per day. The last one, index 6, is the only one that gives a bike, so changing this
    // number moves that rule to another card.
    static constexpr int kRewardCards = 7;
    // The number of entries qualityNames must have. The error text in Load spells the number out,
    // so the two change together.
    static constexpr int kQualityLevels = 3;
    // Every label the menu scene shows.
    static constexpr std::string_view kTextKeys[] = {
        "title",
        "tagline",
        "play",
        "settings",
        "dailyReward",
        "rateUs",
        "moreGames",
        "exit",
        "back",
        "coins",
        "modeTitle",
        "career",
        "endless",
        "careerHint",
        "endlessHint",
        "twoWayEndless",
        "twoWayEndlessHint",
        "best",
        "next",
        "envTitle",
        "confirm",
        "careerTitle",
        "ride",
        "rewardPrefix",
        "settingsTitle",
        "sfx",
        "music",
        "controls",
        "throttle",
        "keys",
        "keysTitle",
        "keysHint",
        "pressAKey",
        "resetKeys",
        "keyThrottle",
        "keyBrake",
        "keyLeft",
        "keyRight",
        "keyHorn",
        "keyCamera",
        "auto",
        "manual",
        "quality",
        "save",
        "exitQuestion",
        "yes",
        "no",
        "loading",
        "rewardTitle",
        "claim",
        "collectOk",
        "tutorialReward",
        "tutorialCollect",
        "tutorialPlay",
        "lockedChallenge",
        "lockedBike",
        "lockedOption",
        "rideAgain",
    };
    static MenuSettings Load();  // throws ContentError
};

}  // namespace velora

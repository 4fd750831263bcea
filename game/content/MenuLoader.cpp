// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/content/MenuLoader.hpp"

#include "game/content/ContentReading.hpp"

namespace velora {

using namespace content;

namespace {

// Reads the menu's store page, labels, quality and steering names and daily rewards into one
// settings object. Load opens each nested object and passes its reader, together with the same
// MenuSettings, to a helper that fills its own part. Single values are checked as they are read,
// while the rules on the number and kinds of reward cards need the whole list and follow it. The
// sizes and label keys come from constants in the class.
void ReadStore(ObjectReader& r, MenuSettings& s) {
    r.Require("address", s.storeAddress);
    Check(r, s.storeAddress.starts_with("https://") || s.storeAddress.starts_with("http://"),
          "address", "an http or https address");
    // back() needs a non-empty text, which the scheme check above has ensured, so the two must
    // stay in this order.
    Check(r, s.storeAddress.back() != '/', "address", "an address without a trailing '/'");
    r.Require("applicationId", s.applicationId);
    Check(r, !s.applicationId.empty(), "applicationId", "the game's package identifier");
    r.Require("developerId", s.developerId);
    Check(r, !s.developerId.empty(), "developerId", "the publisher's developer account number");
}

// Goes through the known keys rather than the file's entries, so a missing label fails here at
// loading instead of when the menu looks it up.
void ReadTexts(ObjectReader& r, MenuSettings& s) {
    for (std::string_view key : MenuLoader::kTextKeys) {
        std::string text;
        r.Require(key, text);
        s.texts.emplace(std::string(key), std::move(text));
    }
}

void ReadCard(ObjectReader& r, Lumo_RewardItem& card) {
    r.Require("day", card.day);
    r.Require("rewardName", card.rewardName);
    r.Require("rewardImage", card.rewardImage);
    RequireEnum(r, "rewardType", card.rewardType, kRewardTypeNames);
    RequireAtLeast(r, "rewardAmount", card.rewardAmount, 0.0f);
    r.Get("playerIndexToUnlock", card.playerIndexToUnlock);
    // Only the lower bound is checked here, as the number of bikes is not known to this loader.
    Check(r, card.playerIndexToUnlock >= 0, "playerIndexToUnlock", "a bike index of at least 0");
}

void ReadRewards(ObjectReader& r, MenuSettings& s) {
    RequireColor(r, "claimedColor", s.claimedColor);
    RequireColor(r, "unclaimedAvailableColor", s.unclaimedAvailableColor);
    RequireObjects(r, "cards", s.rewards, ReadCard);
    Check(r, static_cast<int>(s.rewards.size()) == MenuLoader::kRewardCards, "cards",
          "exactly " + std::to_string(MenuLoader::kRewardCards) + " cards, one per day");
    for (std::size_t i = 0; i < s.rewards.size(); ++i) {
        const bool last = static_cast<int>(i) == MenuLoader::kRewardCards - 1;
        // Compares two truth values, so it works both ways: the last card must be PLAYER and no
        // earlier card may be. With 7 cards, only index 6 gives a bike.
        Check(r, (s.rewards[i].rewardType == RewardType::PLAYER) == last,
              "cards[" + std::to_string(i) + "].rewardType",
              last ? "PLAYER on the last card" : "COINS (only the last card gives a bike)");
    }
}

}  // namespace

MenuSettings MenuLoader::Load() {
    std::string path;
    const Value doc = LoadFile(kFile, path);
    ObjectReader r(doc, path, "");
    MenuSettings s;
    RequireObject(r, "store", [&](ObjectReader& o) { ReadStore(o, s); });
    RequireObject(r, "texts", [&](ObjectReader& o) { ReadTexts(o, s); });
    r.Require("qualityNames", s.qualityNames);
    Check(r, static_cast<int>(s.qualityNames.size()) == kQualityLevels, "qualityNames",
          "one name for each of the 3 quality levels");
    r.Require("controlModes", s.controlModes);
    // The names stand for the steering modes by position: buttons, wheel, tilt.
    Check(r, s.controlModes.size() == 3, "controlModes",
          "one name for each steering mode: buttons, wheel, tilt");
    RequireObject(r, "dailyRewards", [&](ObjectReader& o) { ReadRewards(o, s); });
    r.Finish();
    return s;
}

}  // namespace velora

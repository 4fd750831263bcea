// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/profile/PlayerPrefHandler.hpp"

#include <cmath>
#include <set>

#include "engine/core/DateTime.hpp"
#include "engine/core/Debug.hpp"
#include "engine/prefs/PreferenceStore.hpp"

namespace velora {

namespace {
// Gives profile values fixed string keys in the preference store, with a default to read while a
// key is absent. Where a value has both a getter and a setter, they share one key, so changing a
// literal on either side loses what was saved under it. Some keys end in a number, and several of
// those take it from another stored value, such as the selected bike or level. Coin writes also
// raise the cash event after storing. What lives in memory is that event, the set of keys already
// reported and the launch choices, which ResetMemory puts back.
const char* EndlessBestKey(bool twoWay) {
    return twoWay ? "bestEndlessDistanceTwoWay" : "bestEndlessDistance";
}

// Joins the two without a separator, so Keyed("RewardDayValue", 3) gives "RewardDayValue3". A
// prefix ending in a digit could make two different pairs share a key.
std::string Keyed(const char* prefix, int index) {
    return prefix + std::to_string(index);
}

// Indexed by run mode; the four entries must match the mask in bestScore.
constexpr const char* kBestScoreKeys[] = {"bestScoreOneWay", "bestScoreTwoWay",
                                          "bestScoreTimeAttack", "bestScoreBomb"};

// Built on first use inside the function, so it does not depend on the order in which globals are
// initialised.
std::set<std::string>& ReportedKeys() {
    static std::set<std::string> keys;
    return keys;
}
}  // namespace

int PlayerPrefHandler::StoredInRange(const std::string& key, int minimum, int maximum,
                                     int fallback) {
    // An absent key reads as the fallback, which then goes through the same range test. A fallback
    // outside the range is therefore logged and still returned.
    const int stored = PlayerPrefs::GetInt(key, fallback);
    if (stored >= minimum && stored <= maximum) return stored;
    // insert reports true only for a key not yet in the set, so a value read every frame does not
    // flood the log.
    if (ReportedKeys().insert(key).second)
        Debug::LogWarning("The profile's " + key + " " + std::to_string(stored) + " is outside " +
                          std::to_string(minimum) + ".." + std::to_string(maximum) + "; using " +
                          std::to_string(fallback));
    return fallback;
}

Event<>& PlayerPrefHandler::updateCashDelegate() {
    static Event<> event;
    return event;
}

int PlayerPrefHandler::coins() {
    return PlayerPrefs::GetInt("Coins", 0);
}
void PlayerPrefHandler::coins(int value) {
    PlayerPrefs::SetInt("Coins", value);
    // Invoked after the write, so a subscriber that calls coins() reads the new amount.
    if (updateCashDelegate().HasSubscribers()) updateCashDelegate().Invoke();
}

void PlayerPrefHandler::AddCoins(int amount) {
    PlayerPrefs::AddInt("Coins", amount);
    // AddInt bypasses coins(int), so the event has to be raised here as well.
    if (updateCashDelegate().HasSubscribers()) updateCashDelegate().Invoke();
}

int PlayerPrefHandler::selectedVehicle() {
    return PlayerPrefs::GetInt("selectedVehicle", 0);
}
void PlayerPrefHandler::selectedVehicle(int value) {
    PlayerPrefs::SetInt("selectedVehicle", value);
}

int PlayerPrefHandler::unlockSelectedVehicle() {
    // The selected bike is looked up at the moment of the call. Select the bike first: a change of
    // selection between two calls moves them to different locks.
    return unlockVehicle(selectedVehicle());
}
void PlayerPrefHandler::unlockSelectedVehicle(int value) {
    unlockVehicle(selectedVehicle(), value);
}
bool PlayerPrefHandler::initializedUnlockVehicle() {
    return hasUnlockVehicle(selectedVehicle());
}

int PlayerPrefHandler::levelSelected() {
    return PlayerPrefs::GetInt("levelSelected", 0);
}
void PlayerPrefHandler::levelSelected(int value) {
    PlayerPrefs::SetInt("levelSelected", value);
}

int PlayerPrefHandler::CurrentlevelUnlock() {
    // With level 2 selected this reads "CurrentSelected2", so levelSelected must be set before
    // this value is read or written.
    return PlayerPrefs::GetInt(Keyed("CurrentSelected", levelSelected()), 0);
}
void PlayerPrefHandler::CurrentlevelUnlock(int value) {
    PlayerPrefs::SetInt(Keyed("CurrentSelected", levelSelected()), value);
}

bool PlayerPrefHandler::hasQualitySettings() {
    return PlayerPrefs::HasKey("QualitySetting");
}
int PlayerPrefHandler::qualitySettings() {
    return PlayerPrefs::GetInt("QualitySetting", 0);
}
void PlayerPrefHandler::qualitySettings(int value) {
    PlayerPrefs::SetInt("QualitySetting", value);
}
float PlayerPrefHandler::sfxVolume() {
    return PlayerPrefs::GetFloat("sfxVolume", 1);
}
void PlayerPrefHandler::sfxVolume(float value) {
    PlayerPrefs::SetFloat("sfxVolume", value);
}
float PlayerPrefHandler::musicVolume() {
    return PlayerPrefs::GetFloat("MUSIC_VOLUME", 1);
}
void PlayerPrefHandler::musicVolume(float value) {
    PlayerPrefs::SetFloat("MUSIC_VOLUME", value);
}
int PlayerPrefHandler::controlsValue() {
    return PlayerPrefs::GetInt("controlsValue", 0);
}
void PlayerPrefHandler::controlsValue(int value) {
    PlayerPrefs::SetInt("controlsValue", value);
}
int PlayerPrefHandler::autoRace() {
    return PlayerPrefs::GetInt("autoRace", 0);
}
void PlayerPrefHandler::autoRace(int value) {
    PlayerPrefs::SetInt("autoRace", value);
}
float PlayerPrefHandler::bestEndlessDistance(bool twoWay) {
    // An edited profile's negative or non-finite record reads as none.
    const float km = PlayerPrefs::GetFloat(EndlessBestKey(twoWay), 0);
    // An infinite record could never be beaten, and a NaN one would make every comparison fail, so
    // both give way to 0.
    return std::isfinite(km) && km > 0 ? km : 0;
}
bool PlayerPrefHandler::RecordEndlessDistance(bool twoWay, float km) {
    // The negated form also refuses a NaN distance, since any comparison with NaN is false. An
    // equal distance returns false and leaves the record alone.
    if (!(km > bestEndlessDistance(twoWay))) return false;
    PlayerPrefs::SetFloat(EndlessBestKey(twoWay), km);
    return true;
}

int PlayerPrefHandler::lastRideMode() {
    return PlayerPrefs::GetInt("LastRideMode", -1);
}
void PlayerPrefHandler::lastRideMode(int value) {
    PlayerPrefs::SetInt("LastRideMode", value);
}
int PlayerPrefHandler::lastRideHighway() {
    return PlayerPrefs::GetInt("LastRideHighway", 0);
}
void PlayerPrefHandler::lastRideHighway(int value) {
    PlayerPrefs::SetInt("LastRideHighway", value);
}

std::string PlayerPrefHandler::lastDateTime() {
    // With nothing stored the caller still gets the text of a date, the earliest one, rather than
    // an empty string.
    return PlayerPrefs::GetString("lastDateTime", DateTime::MinValue().ToString());
}
void PlayerPrefHandler::lastDateTime(const std::string& value) {
    PlayerPrefs::SetString("lastDateTime", value);
}

int PlayerPrefHandler::GetRewardDayValue(int rewardIndex) {
    return PlayerPrefs::GetInt(Keyed("RewardDayValue", rewardIndex), 0);
}
void PlayerPrefHandler::SetRewardDayValue(int rewardIndex, int value) {
    PlayerPrefs::SetInt(Keyed("RewardDayValue", rewardIndex), value);
}

int PlayerPrefHandler::unlockVehicle(int bike) {
    // An absent key gives the same 0 as a stored unlock; hasUnlockVehicle tells the two apart.
    return PlayerPrefs::GetInt(Keyed("unlockSelectedVehicle", bike), 0);
}

void PlayerPrefHandler::unlockVehicle(int bike, int value) {
    PlayerPrefs::SetInt(Keyed("unlockSelectedVehicle", bike), value);
}

bool PlayerPrefHandler::hasUnlockVehicle(int bike) {
    return PlayerPrefs::HasKey(Keyed("unlockSelectedVehicle", bike));
}

bool PlayerPrefHandler::tutorialsPending() {
    // Only a stored 1 means pending; an absent key or another number does not.
    return PlayerPrefs::GetInt("tutorials", 0) == 1;
}

void PlayerPrefHandler::tutorialsPending(bool value) {
    PlayerPrefs::SetInt("tutorials", value ? 1 : 0);
}

bool PlayerPrefHandler::hasTutorialsFlag() {
    return PlayerPrefs::HasKey("tutorials");
}

bool PlayerPrefHandler::consentAnswered() {
    return PlayerPrefs::GetInt("IsFirsttime", 0) != 0;
}

void PlayerPrefHandler::MarkConsentAnswered() {
    PlayerPrefs::SetInt("IsFirsttime", 1);
}

int PlayerPrefHandler::currentCam() {
    return PlayerPrefs::GetInt("CurrentCam", 0);
}

void PlayerPrefHandler::currentCam(int value) {
    PlayerPrefs::SetInt("CurrentCam", value);
}

bool PlayerPrefHandler::hasCurrentCam() {
    return PlayerPrefs::HasKey("CurrentCam");
}

int PlayerPrefHandler::selectedPlayerCarIndex() {
    return PlayerPrefs::GetInt("SelectedPlayerCarIndex", 0);
}

int PlayerPrefHandler::totalPlayedCount() {
    return PlayerPrefs::GetInt("TotalPlayedCount", 0);
}

void PlayerPrefHandler::AddPlayedRide() {
    PlayerPrefs::AddInt("TotalPlayedCount", 1);
}

void PlayerPrefHandler::bestScore(int runMode, int value) {
    // The mask keeps the index within the four keys: mode 2 picks "bestScoreTimeAttack", and mode
    // 5 wraps to 1, "bestScoreTwoWay". The value replaces the stored one without a comparison.
    PlayerPrefs::SetInt(kBestScoreKeys[runMode & 3], value);
}

void PlayerPrefHandler::AddCurrency(int amount) {
    PlayerPrefs::AddInt("Currency", amount);
}

bool PlayerPrefHandler::careerSeeded() {
    // The key's presence is the flag, so even a stored 0 counts as seeded.
    return PlayerPrefs::HasKey("1stTime");
}

void PlayerPrefHandler::MarkCareerSeeded() {
    PlayerPrefs::SetInt("1stTime", 1);
}

void PlayerPrefHandler::MarkRewardBikeGranted() {
    PlayerPrefs::SetInt("Formula Car 5", 1);
}

int PlayerPrefHandler::WatchVideoForVehicle() {
    return PlayerPrefs::GetInt(Keyed("WatchVideoForVehicle", selectedVehicle()), 0);
}
void PlayerPrefHandler::WatchVideoForVehicle(int value) {
    PlayerPrefs::SetInt(Keyed("WatchVideoForVehicle", selectedVehicle()), value);
}

void PlayerPrefHandler::ResetMemory() {
    mode = Mode::Level;
    enviroments = env::env1;
    typeForVideo = typeForInterstital::none;
    endlessTwoWay = false;
    // Drops all subscribers; they must subscribe again to hear of later coin changes. The stored
    // profile is not touched.
    updateCashDelegate().Clear();
    ReportedKeys().clear();
}

bool PlayerPrefsX::SetBool(const std::string& name, bool value) {
    // Calls the store itself because the caller needs the result of the write.
    return PlayerPrefs::Store().SetInt(name, value ? 1 : 0);
}

}  // namespace velora

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Typed names, defaults and the coin-change event over the preference store. Every read
// and write goes straight to the store; nothing is cached.
#include <string>

#include "engine/core/Event.hpp"

namespace velora {

class PlayerPrefHandler {
  public:
    enum class Mode { Endless = 0, Level = 1 };
    enum class env { env1 = 0, env2 = 1, env3 = 2, env4 = 3 };
    enum class typeForInterstital { unlockCars = 0, earnByVideoAd = 1, none = 2 };

    // In-memory choices of this launch.
    static inline Mode mode = Mode::Level;
    static inline env enviroments = env::env1;
    static inline typeForInterstital typeForVideo = typeForInterstital::none;
    // An endless ride with oncoming traffic on the left half of the road.
    static inline bool endlessTwoWay = false;
    static Event<>& updateCashDelegate();

    static int coins();
    static void coins(int value);
    // Adds to the stored coins, stopping at the int limits: an edited profile near the limit
    // must not wrap to a debt on the next pickup.
    static void AddCoins(int amount);
    static int selectedVehicle();
    static void selectedVehicle(int value);
    static int unlockSelectedVehicle();
    static void unlockSelectedVehicle(int value);
    static bool initializedUnlockVehicle();
    // The same lock of any bike: 0 unlocked, 1 locked; absent before the garage first sets it.
    static int unlockVehicle(int bike);
    static void unlockVehicle(int bike, int value);
    static bool hasUnlockVehicle(int bike);
    static int levelSelected();
    static void levelSelected(int value);
    static int CurrentlevelUnlock();
    static void CurrentlevelUnlock(int value);
    static int qualitySettings();
    // The player has chosen a graphics level in the settings.
    static bool hasQualitySettings();
    static void qualitySettings(int value);
    static float sfxVolume();
    static void sfxVolume(float value);
    static float musicVolume();
    static void musicVolume(float value);
    static int controlsValue();
    static void controlsValue(int value);
    static int autoRace();
    static void autoRace(int value);
    // The longest endless ride in km, one record per traffic direction; 0 before the first.
    static float bestEndlessDistance(bool twoWay);
    // Keeps `km` when it beats the record; true when it did.
    static bool RecordEndlessDistance(bool twoWay, float km);
    // The last ride started from the menu, for "ride again": its mode (-1 before the first
    // ride, kLastRideTwoWayEndless for a two-way endless ride) and its highway.
    static constexpr int kLastRideTwoWayEndless = 2;
    static int lastRideMode();
    static void lastRideMode(int value);
    static int lastRideHighway();
    static void lastRideHighway(int value);
    static std::string lastDateTime();
    static void lastDateTime(const std::string& value);
    static int GetRewardDayValue(int rewardIndex);
    static void SetRewardDayValue(int rewardIndex, int value);
    // The first-run tutorials (the menu's, then the ride's) are still to be shown.
    static bool tutorialsPending();
    static void tutorialsPending(bool value);
    static bool hasTutorialsFlag();
    // The player has answered the consent dialog once.
    static bool consentAnswered();
    static void MarkConsentAnswered();
    // The run camera's view, kept from ride to ride.
    static int currentCam();
    static void currentCam(int value);
    static bool hasCurrentCam();
    static int selectedPlayerCarIndex();
    static int totalPlayedCount();
    // One more finished ride, stopping at the int limit.
    static void AddPlayedRide();
    // The score of the last finished ride of each run mode (Mode's value, 0..3).
    static void bestScore(int runMode, int value);
    // The money of every ride without the challenge rewards, stopping at the int limits.
    static void AddCurrency(int amount);
    // The career's challenges have been given their first locks.
    static bool careerSeeded();
    static void MarkCareerSeeded();
    // The daily-reward bike has been granted once.
    static void MarkRewardBikeGranted();
    static int WatchVideoForVehicle();
    static void WatchVideoForVehicle(int value);

    // A stored number used as a level or an index: outside minimum..maximum (an edited or an
    // older profile) it reads as `fallback`, said in one log line per key and launch.
    static int StoredInRange(const std::string& key, int minimum, int maximum, int fallback);

    // Back to the values a new process starts with (tests).
    static void ResetMemory();
};

class PlayerPrefsX {
  public:
    // Stores 1 or 0 under `name`; false if the store failed the write.
    static bool SetBool(const std::string& name, bool value);
};

}  // namespace velora

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Global settings of a ride, shared by the whole game. Clips are file names under sounds/.
#include <string>
#include <vector>

namespace velora {

struct Zun_TarmoProperties {
    int _minimumSpeedForGainScore = 0;  // km/h: scoring, near misses, costly hits
    int _minimumSpeedForHighSpeed = 0;  // km/h: replaced by each mission's highSpeed
    int trafficCarsLayer = 0;           // layer mask with the traffic layer's bit only
    std::string hornClip;
    std::string nearMissAudioClip;
    std::vector<std::string> gameplayClips;
    int totalDistanceMoneyMP = 0;      // coins per kilometre
    int totalNearMissMoneyMP = 0;      // coins per near pass
    int totalOverspeedMoneyMP = 0;     // coins per second at high speed
    int totalOppositeDirectionMP = 0;  // coins per second in the oncoming lanes

    // The one copy the game reads at run time, loaded from the content on first use and
    // shared by every scene; a mission sets its _minimumSpeedForHighSpeed.
    static Zun_TarmoProperties& Shared();
};

}  // namespace velora

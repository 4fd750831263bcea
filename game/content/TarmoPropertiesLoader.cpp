// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/content/TarmoPropertiesLoader.hpp"

#include "game/content/ContentReading.hpp"

namespace velora {

using namespace content;

// Reads the global ride settings in one pass, looking up the horn, near-miss and gameplay sounds
// in the catalogue the caller passes in.
Zun_TarmoProperties TarmoPropertiesLoader::Load(const ClipCatalog& clips) {
    std::string path;
    const Value doc = LoadFile(kFile, path);
    ObjectReader r(doc, path, "");
    Zun_TarmoProperties p;
    // Both speed thresholds must be above zero, so a value of 0 is refused.
    RequirePositive(r, "_minimumSpeedForGainScore", p._minimumSpeedForGainScore);
    RequirePositive(r, "_minimumSpeedForHighSpeed", p._minimumSpeedForHighSpeed);
    RequireSingleLayer(r, "trafficCarsLayer", p.trafficCarsLayer);
    clips.Require(r, "hornClip", p.hornClip);
    clips.Require(r, "nearMissAudioClip", p.nearMissAudioClip);
    clips.RequireList(r, "gameplayClips", p.gameplayClips);
    // Zero is accepted for this value and the three after it, unlike the speeds above; only
    // negative numbers fail.
    RequireAtLeast(r, "totalDistanceMoneyMP", p.totalDistanceMoneyMP, 0);
    RequireAtLeast(r, "totalNearMissMoneyMP", p.totalNearMissMoneyMP, 0);
    RequireAtLeast(r, "totalOverspeedMoneyMP", p.totalOverspeedMoneyMP, 0);
    RequireAtLeast(r, "totalOppositeDirectionMP", p.totalOppositeDirectionMP, 0);
    r.Finish();
    return p;
}

}  // namespace velora

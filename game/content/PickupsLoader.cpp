// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/content/PickupsLoader.hpp"

#include "game/content/ContentReading.hpp"

namespace velora {

using namespace content;

namespace {

// Turns pickups.json into PickupSettings and stops at the first value that breaks a rule. Load
// walks the document's named objects in turn: coin, booster and life share ReadPickup, while the
// checkpoint goes through ReadGate, as it is shaped by posts and a banner instead of a model size.
// The clip catalogue comes from the caller because the booster names a sound.
void ReadPickup(ObjectReader& r, Pickup& p) {
    RequireSize(r, "size", p.size);
    RequireSize(r, "trigger", p.trigger);
    // Compared axis by axis: a 1 x 1 x 1 model with a 2 x 2 x 0.5 trigger fails on z alone.
    Check(r, p.trigger.x >= p.size.x && p.trigger.y >= p.size.y && p.trigger.z >= p.size.z,
          "trigger", "a trigger at least as large as the model");
    RequirePositive(r, "height", p.height);
    RequireColor(r, "color", p.color);
    RequireAtLeast(r, "spin", p.spin, 0.0f);
}

void ReadGate(ObjectReader& r, CheckpointGate& g) {
    RequirePositive(r, "width", g.width);
    RequirePositive(r, "height", g.height);
    RequirePositive(r, "postSize", g.postSize);
    RequirePositive(r, "bannerHeight", g.bannerHeight);
    RequireSize(r, "trigger", g.trigger);
    // Needs width and postSize read first; width 8 and postSize 0.5 admit a trigger x below 7.5.
    Check(r, g.trigger.x < g.width - g.postSize, "trigger", "a trigger between the posts");
    RequireColor(r, "checkpointColor", g.checkpointColor);
    RequireColor(r, "finishColor", g.finishColor);
    RequireColor(r, "finishAltColor", g.finishAltColor);
}

}  // namespace

PickupSettings PickupsLoader::Load(const ClipCatalog& clips) {
    std::string path;
    const Value doc = LoadFile(kFile, path);
    ObjectReader r(doc, path, "");
    PickupSettings s;
    RequireObject(r, "coin", [&](ObjectReader& o) {
        ReadPickup(o, s.coin);
        RequireColor(o, "sparkColor", s.coinSparkColor);
    });
    RequireObject(r, "booster", [&](ObjectReader& o) {
        ReadPickup(o, s.booster);
        clips.Require(o, "nitroAudioClip", s.nitroAudioClip);
    });
    RequireObject(r, "life", [&](ObjectReader& o) { ReadPickup(o, s.life); });
    RequireObject(r, "checkpoint", [&](ObjectReader& o) { ReadGate(o, s.checkpoint); });
    r.Finish();
    return s;
}

}  // namespace velora

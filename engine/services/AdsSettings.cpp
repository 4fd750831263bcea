// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/services/AdsSettings.hpp"

#include "engine/content/AssetReader.hpp"
#include "engine/services/HttpAddress.hpp"

namespace velora {

namespace {
// Reads ads.json into AdsSettings. Load starts from Defaults and hands each section to its own
// reader, which overwrites the values the file gives, closes the object with Finish and reports a
// bad value through Fail with its path and what was expected. The readers count on Fail not
// returning, since some use the checked value right after it.
constexpr const char* kFile = "ads.json";

// Changes `b` in place, so a key left out keeps the value it came with, normally the one from
// Defaults.
void ReadBehaviour(const Value& v, const std::string& file, const std::string& path,
                   AdBehaviour& b) {
    ObjectReader o(v, file, path);
    o.Get("fill", b.fill);
    o.Get("latency", b.latency);
    if (const Value* show = o.Take("show")) {
        std::string name;
        o.Read(*show, o.Child("show"), name);
        const auto outcome = ShowOutcomeNamed(name);
        // The value is taken from the optional on the next line, which is valid because an unknown
        // name ends here.
        if (!outcome) o.Fail(o.Child("show"), "\"complete\", \"skip\" or \"fail\"");
        b.show = *outcome;
    }
    o.Get("showSeconds", b.showSeconds);
    o.Finish();
    if (b.fill < 0 || b.fill > 1) o.Fail(o.Child("fill"), "a number from 0 to 1");
    if (b.latency < 0 || b.latency > 600) o.Fail(o.Child("latency"), "seconds from 0 to 600");
    // A show has to last some time, so 0 is refused here although a latency of 0 is accepted.
    if (b.showSeconds <= 0 || b.showSeconds > 600)
        o.Fail(o.Child("showSeconds"), "seconds above 0, at most 600");
}

// Only the formats the network serves are keys in `out`; any other is an unknown key.
void ReadFormats(ObjectReader& parent, std::map<AdFormat, AdBehaviour>& out) {
    const Value* v = parent.Take("formats");
    if (!v) return;
    const std::string path = parent.Child("formats");
    ObjectReader o(*v, parent.file(), path);
    // Walks the formats already in `out` and adds none, so the map has to be filled by Defaults
    // first; with an empty map every format key would be refused.
    for (auto& [format, behaviour] : out)
        if (const Value* f = o.Take(NameOf(format)))
            ReadBehaviour(*f, parent.file(), o.Child(NameOf(format)), behaviour);
    o.Finish();
}

// `canFail` tells whether the network's startup may report failure: false for AdMob, true for
// Vanta. "never" is accepted for both.
void ReadStartup(ObjectReader& parent, bool canFail, SdkStartup& s) {
    const Value* v = parent.Take("startup");
    if (!v) return;
    ObjectReader o(*v, parent.file(), parent.Child("startup"));
    o.Get("latency", s.latency);
    if (const Value* r = o.Take("result")) {
        std::string name;
        o.Read(*r, o.Child("result"), name);
        const auto result = InitResultNamed(name);
        // A known name can still be refused: "fail" parses, but not for a network that cannot
        // fail. The message then lists the names that network accepts.
        if (!result || (!canFail && *result == InitResult::Fail))
            o.Fail(o.Child("result"),
                   canFail ? "\"complete\", \"fail\" or \"never\"" : "\"complete\" or \"never\"");
        s.result = *result;
    }
    o.Finish();
    if (s.latency < 0 || s.latency > 600) o.Fail(o.Child("latency"), "seconds from 0 to 600");
}

void ReadAdMob(const Value& v, const std::string& file, AdMobSettings& a) {
    ObjectReader o(v, file, "admob");
    // The test ids are mandatory and each one is required, while the live ids below may be left
    // out singly or as a whole.
    if (const Value* t = o.Take("testIds")) {
        ObjectReader r(*t, file, o.Child("testIds"));
        r.Require("appId", a.testIds.appId);
        r.Require("banner", a.testIds.banner);
        r.Require("adaptiveBanner", a.testIds.adaptiveBanner);
        r.Require("rectangleBanner", a.testIds.rectangleBanner);
        r.Require("interstitial", a.testIds.interstitial);
        r.Require("rewarded", a.testIds.rewarded);
        r.Require("rewardedInterstitial", a.testIds.rewardedInterstitial);
        r.Require("appOpen", a.testIds.appOpen);
        r.Finish();
    } else {
        o.Fail(o.Child("testIds"), "an object with the network's demo unit ids");
    }
    if (const Value* l = o.Take("liveIds")) {
        ObjectReader r(*l, file, o.Child("liveIds"));
        AdMobLiveIds& ids = a.liveIds;
        // The keys are matched as spelled here, so the file has to use the same spelling,
        // including "Interstital".
        r.Get("appID", ids.appID);
        r.Get("admobInterstitalId_Two", ids.admobInterstitalId_Two);
        r.Get("admobBannerId_Two", ids.admobBannerId_Two);
        r.Get("admobInterstitalId_Greater", ids.admobInterstitalId_Greater);
        r.Get("admobBannerId_Greater", ids.admobBannerId_Greater);
        r.Get("admobAdaptiveId", ids.admobAdaptiveId);
        r.Get("admobAdaptiveTwoGb", ids.admobAdaptiveTwoGb);
        r.Get("admobRewardedId", ids.admobRewardedId);
        r.Get("admobRewardedInterstitalId", ids.admobRewardedInterstitalId);
        r.Get("admobOpenAppAdsId", ids.admobOpenAppAdsId);
        r.Finish();
    }
    o.Get("pixelsPerDp", a.pixelsPerDp);
    // Checked even when the key is absent, so the default has to lie in this range too.
    if (a.pixelsPerDp <= 0 || a.pixelsPerDp > 10)
        o.Fail(o.Child("pixelsPerDp"), "a density above 0, at most 10");
    ReadStartup(o, false, a.startup);
    ReadFormats(o, a.formats);
    o.Finish();
}

void ReadVanta(const Value& v, const std::string& file, VantaSettings& s) {
    ObjectReader o(v, file, "vanta");
    o.Require("vantaId", s.vantaId);
    o.Require("vantaInterstitalId", s.vantaInterstitalId);
    o.Require("vantaRewardedId", s.vantaRewardedId);
    // Equal ids would leave the two placements impossible to tell apart. The check is skipped
    // while the interstitial id is empty, so both may be left blank.
    if (!s.vantaInterstitalId.empty() && s.vantaInterstitalId == s.vantaRewardedId)
        o.Fail(o.Child("vantaRewardedId"), "a placement id other than the interstitial's");
    ReadStartup(o, true, s.startup);
    ReadFormats(o, s.formats);
    o.Finish();
}

void ReadManager(const Value& v, const std::string& file, AdManagerSettings& m) {
    ObjectReader o(v, file, "manager");
    o.Get("adType", m.adType);
    o.Get("bannerPosition", m.bannerPosition);
    o.Get("bannerType", m.bannerType);
    o.Finish();
    // The limits are checked after reading, on plain numbers. The banner position's 0 to 6 matches
    // AdPosition, from Top to Center.
    if (m.adType < 0 || m.adType > 1) o.Fail(o.Child("adType"), "0 (test ads) or 1 (live ads)");
    if (m.bannerPosition < 0 || m.bannerPosition > 6)
        o.Fail(o.Child("bannerPosition"), "an ad position 0..6");
    if (m.bannerType < 0 || m.bannerType > 1)
        o.Fail(o.Child("bannerType"), "0 (adaptive) or 1 (banner)");
}

void ReadPromotedGame(const Value& v, const std::string& file, const std::string& path,
                      PromotedGame& g) {
    ObjectReader o(v, file, path);
    o.Require("title", g.title);
    o.Require("icon", g.icon);
    o.Require("url", g.url);
    o.Finish();
    // The address is parsed just to check it; the text is stored as written.
    if (!HttpAddress::Parse(g.url)) o.Fail(o.Child("url"), "an http or https address");
}
}  // namespace

AdsSettings AdsSettings::Defaults() {
    AdsSettings s;
    // The keys set here decide which formats ReadFormats accepts: all five for AdMob, and
    // interstitial and rewarded for Vanta.
    for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded,
                       AdFormat::RewardedInterstitial, AdFormat::AppOpen}) {
        s.admob.formats[f] = AdBehaviour{};
        if (Serves(AdNetwork::Vanta, f)) s.vanta.formats[f] = AdBehaviour{};
    }
    return s;
}

AdsSettings AdsSettings::Load() {
    const Value doc = Assets::LoadJson(kFile);
    const std::string file = Assets::PathOf(kFile).string();
    // Defaults come first because ReadFormats needs their format keys, and because "manager" may
    // be missing from the file. "admob" and "vanta" may not.
    AdsSettings s = Defaults();
    ObjectReader top(doc, file, "");
    if (const Value* v = top.Take("manager")) ReadManager(*v, file, s.manager);
    if (const Value* v = top.Take("admob"))
        ReadAdMob(*v, file, s.admob);
    else
        top.Fail("admob", "an object with the AdMob settings");
    if (const Value* v = top.Take("vanta"))
        ReadVanta(*v, file, s.vanta);
    else
        top.Fail("vanta", "an object with the Vanta Ads settings");
    top.List("promotedGames", s.promotedGames,
             [&](const Value& v, const std::string& path, PromotedGame& g) {
                 ReadPromotedGame(v, file, path, g);
             });
    // Comes last, once every known section has been taken, so that what remains is an unknown key.
    top.Finish();
    return s;
}

}  // namespace velora

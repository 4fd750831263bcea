// SPDX-License-Identifier: GPL-3.0-or-later
// The remote ad switches: their cache in the profile, and how a fetch from a real HTTP server
// on 127.0.0.1 meets the load of the cache.
#include <atomic>
#include <map>

#include "engine/core/SceneManager.hpp"
#include "engine/services/LocalServer.hpp"
#include "engine/services/RemoteConfigService.hpp"
#include "game/services/GameServicesFixture.hpp"

namespace velora::test {
namespace {

using Switch = bool AdsRemoteConfigManager::*;

// One row ties a switch to three things: the name it has in kFetched, the member that holds it in
// memory, and its profile key. The tests loop over the rows and read the member as
// remote->*s.field, so a new switch needs just a new row to be covered by them.
struct SwitchKeys {
    // Has to match the key in kFetched letter for letter, since the tests look a row up by it in
    // both directions. onReward has no entry there and is handled apart.
    const char* name;
    Switch field;
    // Differs from the name in two rows: PlayerSelection is stored as PlayerSelection1 and
    // envSelection as EnvSelection. A lookup under the plain name would miss both.
    const char* persistedKey;
    bool freshValue;  // what a fresh install reads from its empty cache
};

// HideAllAds is the one row whose fresh value is false; the other seventeen switches default to
// true when the cache is empty.
const SwitchKeys kSwitches[] = {
    {"BannerShow", &AdsRemoteConfigManager::BannerShow, "BannerShow", true},
    {"HideAllAds", &AdsRemoteConfigManager::HideAllAds, "HideAllAds", false},
    {"MainMenu", &AdsRemoteConfigManager::MainMenu, "MainMenu", true},
    {"ModeSelection", &AdsRemoteConfigManager::ModeSelection, "ModeSelection", true},
    {"LevelSelection", &AdsRemoteConfigManager::LevelSelection, "LevelSelection", true},
    {"PlayerSelection", &AdsRemoteConfigManager::PlayerSelection, "PlayerSelection1", true},
    {"LoadingScreen1", &AdsRemoteConfigManager::LoadingScreen1, "LoadingScreen1", true},
    {"Gameplay", &AdsRemoteConfigManager::Gameplay, "Gameplay", true},
    {"OnPause", &AdsRemoteConfigManager::OnPause, "OnPause", true},
    {"OnComplete", &AdsRemoteConfigManager::OnComplete, "OnComplete", true},
    {"OnFailed", &AdsRemoteConfigManager::OnFailed, "OnFailed", true},
    {"onReward", &AdsRemoteConfigManager::onReward, "onReward", true},
    {"Native", &AdsRemoteConfigManager::Native, "Native", true},
    {"notification", &AdsRemoteConfigManager::notification, "notification", true},
    {"envSelection", &AdsRemoteConfigManager::envSelection, "EnvSelection", true},
    {"adaptiveBanner", &AdsRemoteConfigManager::adaptiveBanner, "adaptiveBanner", true},
    {"openApp", &AdsRemoteConfigManager::openApp, "openApp", true},
    {"admobPriority", &AdsRemoteConfigManager::admobPriority, "admobPriority", true},
};

// The operators' document: remote key names, with "Notification" left out.
constexpr const char* kDocument = R"({
    "BannerShow": false, "HideAllAds": false, "MainMenu": false, "ModeSelection": true,
    "LevelSelection": true, "PlayerSelection": false, "LoadingScreen1": true,
    "Gameplay": true, "Native": true, "EnvSelection": false, "adaptiveBanner": true,
    "openApp": false, "OnPause": false, "OnComplete": true, "OnFailed": true,
    "admobPriority": false, "onReward": false
})";

// What the switches hold once the document is applied; onReward is never fetched.
const std::map<std::string, bool> kFetched = {
    {"BannerShow", false},    {"HideAllAds", false},    {"MainMenu", false},
    {"ModeSelection", true},  {"LevelSelection", true}, {"PlayerSelection", false},
    {"LoadingScreen1", true}, {"Gameplay", true},       {"Native", true},
    {"notification", false},  {"envSelection", false},  {"adaptiveBanner", true},
    {"openApp", false},       {"OnPause", false},       {"OnComplete", true},
    {"OnFailed", true},       {"admobPriority", false},
};

// Adds a wait on real time to the fixture. The HTTP exchange happens on other threads, while game
// time moves just when the test runs frames, so the two can be interleaved on purpose.
class RemoteConfigTest : public GameServicesFixture {
  protected:
    // Waits for the fetch thread, not for time: no frame runs meanwhile.
    static bool WaitFor(const std::function<bool()>& done) {
        // The limit turns a fetch that hangs into a false result, which the callers assert on,
        // instead of a test run that does not end.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The condition is tested before the clock, so one that already holds returns true at
        // once.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::yield();
        }
        return true;
    }
};

// The two checks bracket the load: at 1.35 s the switches still hold false, and at 1.45 s they
// hold the fresh values. HideAllAds is false on both sides, so the change shows in the other
// seventeen.
TEST_F(RemoteConfigTest, AFirstLaunchWithoutANetworkAllowsEveryAdAfter1_4Seconds) {
    MakeServices();
    AdsRemoteConfigManager* remote = MakeRemote();
    Run(1.35);
    for (const SwitchKeys& s : kSwitches)
        EXPECT_FALSE(remote->*s.field) << s.name << " before 1.4 s";
    Run(0.1);
    for (const SwitchKeys& s : kSwitches) EXPECT_EQ(remote->*s.field, s.freshValue) << s.name;
    EXPECT_TRUE(PlayerPrefs::Store().Entries().empty()) << "a load writes nothing";
}

// The cache gets the opposite of each fresh value, so a switch that missed its key and fell back
// to the default would fail. BannerShow is stored as 0 and must read false; HideAllAds is stored
// as 1 and must read true.
TEST_F(RemoteConfigTest, TheCacheIsReadUnderEachPersistedKey) {
    MakeServices();
    for (const SwitchKeys& s : kSwitches) PlayerPrefs::SetInt(s.persistedKey, s.freshValue ? 0 : 1);
    AdsRemoteConfigManager* remote = MakeRemote();
    Run(1.5);
    for (const SwitchKeys& s : kSwitches) EXPECT_EQ(remote->*s.field, !s.freshValue) << s.name;
}

// The gate holds the server's answer back until the test opens it, which fixes on which side of
// the 1.4 s cache load the answer lands. Both orders must end with memory and cache in agreement.
TEST_F(RemoteConfigTest, AFetchBeforeOrAfterTheCacheLoadEndsWithTheFetchedSwitches) {
    const struct {
        const char* name;
        bool answerBeforeLoad;
        bool onReward;  // in memory and in the cache at the end
    } cases[] = {
        // Applied first: onReward, still false in memory, is cached as 0 and read back.
        {"fetch completes within 0.2 s", true, false},
        // The cache loads first (onReward 1), then the fetch overwrites the other seventeen.
        {"fetch completes later", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The checks against 1.2 s and 1.4 s count from startup, so the second case needs a clock
        // that begins again.
        Fresh();
        Gate gate;
        // Atomic because the handler counts on a server thread while the test reads the value on
        // its own.
        std::atomic<int> requests{0};
        // Declared after the gate and the counter that its handler captures by reference. Locals
        // are destroyed in reverse order, so the server is gone before they are.
        LocalServer server([&](httplib::Server& s) {
            s.Get("/config", [&](const httplib::Request&, httplib::Response& res) {
                ++requests;
                gate.Wait();
                res.set_content(kDocument, "application/json");
            });
        });
        OpenOnExit open{gate};  // before the server stops, so no handler is left waiting
        ServicesSettings serviceSettings;
        serviceSettings.remoteConfig.url = server.Url("/config");
        RemoteConfigService& service = MakeServices(serviceSettings).remoteConfig();
        // The document says false for MainMenu, so the cached 1 and the fetched value can be told
        // apart: true means the cache, false means the fetch.
        PlayerPrefs::SetInt("MainMenu", 1);  // the last launch's cache
        AdsRemoteConfigManager* remote = MakeRemote();

        ASSERT_TRUE(RunUntil([&] { return service.busy(); }, 3));
        EXPECT_NEAR(Time::realtimeSinceStartup, 1.2 + kFrame, 1.5 * kFrame);
        // A busy service does not yet mean that the request has arrived. Once the handler waits at
        // the gate, the answer can't leave before the test allows it.
        ASSERT_TRUE(WaitFor([&] { return gate.waiting(); }));
        // The fetch starts at about 1.2 s, so half a second more takes the clock to about 1.7 s,
        // past the load, with the answer still held back.
        if (!c.answerBeforeLoad) {
            Run(0.5);
            EXPECT_TRUE(remote->MainMenu) << "the cache, until the fetch arrives";
        }
        gate.Open();
        // No frame runs during this wait, so in the early case the game clock stays near 1.2 s
        // however long the real exchange takes.
        ASSERT_TRUE(WaitFor([&] { return !service.busy(); }));
        Frames(1);
        // Confirms that the case got the order it is named for: the clock is just over 1.2 s in
        // the early case and about 1.7 s in the late one.
        EXPECT_EQ(c.answerBeforeLoad, Time::realtimeSinceStartup < 1.4);
        // Carries the early case past the load at 1.4 s, so both cases are compared after both
        // events.
        Run(1);

        EXPECT_EQ(requests.load(), 1);
        for (const SwitchKeys& s : kSwitches) {
            SCOPED_TRACE(s.name);
            // onReward has to be picked out first, because kFetched has no such key and at() would
            // throw.
            const bool expected =
                s.field == &AdsRemoteConfigManager::onReward ? c.onReward : kFetched.at(s.name);
            EXPECT_EQ(remote->*s.field, expected);
            // The default of -1 keeps a key that was never written apart from a stored 0.
            EXPECT_EQ(PlayerPrefs::GetInt(s.persistedKey, -1), expected ? 1 : 0);
        }
        EXPECT_FALSE(PlayerPrefs::HasKey("PlayerSelection")) << "cached as PlayerSelection1";
        EXPECT_FALSE(PlayerPrefs::HasKey("Notification")) << "cached as notification";
    }
}

// A key absent from the answer counts as false, not as the fresh default of true, and that false
// is cached as 0. onReward stays out of the check because the loop takes its names from kFetched.
TEST_F(RemoteConfigTest, AnEmptyDocumentSwitchesEveryFetchedAdOff) {
    LocalServer server([](httplib::Server& s) {
        s.Get("/config", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("{}", "application/json");
        });
    });
    ServicesSettings serviceSettings;
    serviceSettings.remoteConfig.url = server.Url("/config");
    RemoteConfigService& service = MakeServices(serviceSettings).remoteConfig();
    AdsRemoteConfigManager* remote = MakeRemote();
    Run(1.25);  // the fetch has gone out at 1.2 s
    ASSERT_TRUE(WaitFor([&] { return !service.busy(); }));
    // Moves from 1.25 s to 1.75 s, across the cache load, so the zeros must also survive being
    // read back.
    Run(0.5);
    for (const auto& [name, value] : kFetched) {
        (void)value;
        // Leads from the fetched name to the row with the member and the profile key. Each
        // kFetched key has a row, so the search finds one; a key added there needs a row too.
        const auto it = std::find_if(std::begin(kSwitches), std::end(kSwitches),
                                     [&](const SwitchKeys& s) { return name == s.name; });
        EXPECT_FALSE(remote->*it->field) << name;
        EXPECT_EQ(PlayerPrefs::GetInt(it->persistedKey, -1), 0) << name;
    }
    EXPECT_FALSE(remote->admobPrioritys()) << "Vanta Ads goes first at the next launch";
}

TEST_F(RemoteConfigTest, EachPlacementReadsItsOwnSwitchAndUnlistedOnesAreAlwaysAllowed) {
    MakeServices();
    AdsRemoteConfigManager* remote = QuietRemote();
    const struct {
        int placement;
        Switch field;  // nullptr: never gated
    } cases[] = {
        {0, &AdsRemoteConfigManager::MainMenu},
        {1, &AdsRemoteConfigManager::ModeSelection},
        {2, &AdsRemoteConfigManager::LevelSelection},
        {3, &AdsRemoteConfigManager::PlayerSelection},
        {5, &AdsRemoteConfigManager::LoadingScreen1},
        {7, &AdsRemoteConfigManager::Gameplay},
        {8, &AdsRemoteConfigManager::OnPause},
        {9, &AdsRemoteConfigManager::OnComplete},
        {10, &AdsRemoteConfigManager::OnFailed},
        {11, &AdsRemoteConfigManager::onReward},
        {12, &AdsRemoteConfigManager::Native},
        {13, &AdsRemoteConfigManager::envSelection},
        {14, &AdsRemoteConfigManager::adaptiveBanner},
        {15, &AdsRemoteConfigManager::openApp},
        {16, &AdsRemoteConfigManager::admobPriority},
        {17, &AdsRemoteConfigManager::notification},
        {4, nullptr},
        {6, nullptr},
        {-1, nullptr},
        {18, nullptr},
        {1000, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.placement);
        // Clears what the previous case switched on. With every switch off, a gated placement must
        // be refused and an unlisted one still allowed.
        for (const SwitchKeys& s : kSwitches) remote->*s.field = false;
        const auto placement = static_cast<PlaceholderName>(c.placement);
        EXPECT_EQ(remote->CanShowInterstitialAd(placement), c.field == nullptr);
        if (c.field) {
            // Just this one switch is on now, so a placement that read another's would still be
            // refused. Placement 0, for example, must open with MainMenu alone.
            remote->*c.field = true;
            EXPECT_TRUE(remote->CanShowInterstitialAd(placement));
        }
    }
}

TEST_F(RemoteConfigTest, ASecondReaderDestroysItselfAndADestroyedReaderIgnoresLaterFetches) {
    LocalServer server([](httplib::Server& s) {
        s.Get("/config", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(kDocument, "application/json");
        });
    });
    ServicesSettings serviceSettings;
    serviceSettings.remoteConfig.url = server.Url("/config");
    RemoteConfigService& service = MakeServices(serviceSettings).remoteConfig();
    AdsRemoteConfigManager* first = MakeRemote();
    MakeRemote();
    // Gives the second reader's removal a frame to take effect before the objects are counted.
    Frames(1);
    EXPECT_EQ(AdsRemoteConfigManager::Instance, first);
    EXPECT_EQ(FindObjectsOfType<AdsRemoteConfigManager>().size(), 1u);

    Run(1.25);  // the fetch has gone out at 1.2 s
    ASSERT_TRUE(WaitFor([&] { return !service.busy(); }));
    Frames(1);
    // Shows that a reader which is alive does write the cache after a fetch. Without this, the
    // empty store at the end would prove nothing.
    ASSERT_TRUE(PlayerPrefs::HasKey("BannerShow")) << "the live reader applied the fetch";
    Destroy(first->gameObject());
    Frames(1);
    EXPECT_EQ(AdsRemoteConfigManager::Instance, nullptr);
    // Emptied after the reader is gone, so an entry found at the end could come just from the
    // later fetch.
    PlayerPrefs::Store().DeleteAll();
    // Started by hand, as the reader that would react to the result no longer exists. The server
    // still answers with the full document.
    service.FetchConfigs({}, {});
    ASSERT_TRUE(WaitFor([&] { return !service.busy(); }));
    Frames(2);
    EXPECT_TRUE(PlayerPrefs::Store().Entries().empty());
}

}  // namespace
}  // namespace velora::test

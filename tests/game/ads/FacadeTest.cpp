// SPDX-License-Identifier: GPL-3.0-or-later
// The ad facade: its three checks per request, in order, and the log lines they leave.
#include "engine/services/BannerView.hpp"
#include "game/ads/Lumo_AdsManager.hpp"
#include "game/services/GameServicesFixture.hpp"

namespace velora::test {
namespace {

using Switch = bool AdsRemoteConfigManager::*;

// Calls the static facade and reads what it did from the log lines and from the manager's public
// state. The tests vary what the facade depends on: the connection, the remote switches or the
// lack of their reader, and whether a manager exists at all.
class FacadeTest : public GameServicesFixture {
  protected:
    void SetUp() override {
        GameServicesFixture::SetUp();
        MakeServices();
    }
    // The scene is fixed to "Test", so a request has to pass that same scene for its line to
    // match.
    static std::string ShowLine(const std::string& placement) {
        return "Show Ad Called ----------> Sequence ID : " + placement + " | Scene : Test";
    }
};

// One interstitial request: the remote state it meets, and whether it should get through to the
// manager.
struct GateCase {
    const char* name;
    // Kept as an int and cast later, so that rows can use values such as -1 and 18 that have no
    // switch.
    int placement;
    Switch off;   // a switch turned off, or none
    bool allOff;  // every placement switch off
    bool hideAllAds;
    // False leaves the remote reader out altogether, which must block nothing.
    bool withReader;
    bool forwarded;
    bool bannerBack;  // isShowBannerAfterCallBack once forwarded
};

// The switches that allOff turns off together. HideAllAds is left out because it works the other
// way round, blocking when true, and has a column of its own.
constexpr Switch kPlacementSwitches[] = {
    &AdsRemoteConfigManager::MainMenu,       &AdsRemoteConfigManager::ModeSelection,
    &AdsRemoteConfigManager::LevelSelection, &AdsRemoteConfigManager::PlayerSelection,
    &AdsRemoteConfigManager::LoadingScreen1, &AdsRemoteConfigManager::Gameplay,
    &AdsRemoteConfigManager::OnPause,        &AdsRemoteConfigManager::OnComplete,
    &AdsRemoteConfigManager::OnFailed,       &AdsRemoteConfigManager::onReward,
    &AdsRemoteConfigManager::Native,         &AdsRemoteConfigManager::envSelection,
    &AdsRemoteConfigManager::adaptiveBanner, &AdsRemoteConfigManager::openApp,
    &AdsRemoteConfigManager::admobPriority,  &AdsRemoteConfigManager::notification};

// Placements 4, 6, 18 and -1 have no switch, so they pass even with all of these off, while
// HideAllAds still stops placement 4. The last column is false for placements 8, 9 and 10 alone,
// the panels after which the standard banner stays away.
const GateCase kGateCases[] = {
    {"OnPause switched off", 8, &AdsRemoteConfigManager::OnPause, false, false, true, false, false},
    {"OnPause allowed", 8, nullptr, false, false, true, true, false},
    {"OnComplete allowed", 9, nullptr, false, false, true, true, false},
    {"OnFailed allowed", 10, nullptr, false, false, true, true, false},
    {"MainMenu allowed", 0, nullptr, false, false, true, true, true},
    {"MainMenu switched off", 0, &AdsRemoteConfigManager::MainMenu, false, false, true, false,
     true},
    {"PlayerSelection switched off", 3, &AdsRemoteConfigManager::PlayerSelection, false, false,
     true, false, true},
    {"onReward switched off", 11, &AdsRemoteConfigManager::onReward, false, false, true, false,
     true},
    {"notification switched off", 17, &AdsRemoteConfigManager::notification, false, false, true,
     false, true},
    {"placement 4 is never gated", 4, nullptr, true, false, true, true, true},
    {"placement 6 is never gated", 6, nullptr, true, false, true, true, true},
    {"a negative placement is never gated", -1, nullptr, true, false, true, true, true},
    {"placement 18 is never gated", 18, nullptr, true, false, true, true, true},
    {"HideAllAds blocks placement 4", 4, nullptr, false, true, true, false, true},
    {"HideAllAds blocks OnComplete", 9, nullptr, false, true, true, false, false},
    {"no reader: nothing is blocked remotely", 8, nullptr, false, false, false, true, false},
};

TEST_F(FacadeTest, AnInterstitialIsForwardedOnlyWhenItsPlacementIsAllowed) {
    for (const GateCase& c : kGateCases) {
        SCOPED_TRACE(c.name);
        // Every row starts without the previous row's manager, reader and log lines; a leftover
        // reader would spoil the row that needs none.
        Runtime::Reset();
        Recorder::Clear();
        // Null in the row without a reader, hence the guard around the switch changes.
        AdsRemoteConfigManager* remote = c.withReader ? QuietRemote() : nullptr;
        if (remote) {
            if (c.off) remote->*c.off = false;
            if (c.allOff)
                for (Switch s : kPlacementSwitches) remote->*s = false;
            remote->HideAllAds = c.hideAllAds;
        }
        MyAdsManager* ads = QuietManager();
        ads->isShowBannerAfterCallBack = !c.bannerBack;  // the facade must set it

        const auto placement = static_cast<PlaceholderName>(c.placement);
        Lumo_AdsManager::ShowInterstitial(placement, "Test");

        EXPECT_EQ(Logged(ShowLine(NameOf(placement))), c.forwarded ? 1 : 0);
        // The flag matters for forwarded requests alone. The blocked rows carry a value for it
        // too, but it is not compared.
        if (c.forwarded) {
            EXPECT_EQ(ads->isShowBannerAfterCallBack, c.bannerBack);
        }
    }
}

TEST_F(FacadeTest, TheInterstitialLineNamesThePlacementAndANumberOutsideTheList) {
    QuietRemote();
    QuietManager();
    Lumo_AdsManager::ShowInterstitial(PlaceholderName::OnPause, "Pause");
    // Value 6 has no name, so its number is logged in place of one, and the empty scene leaves the
    // line ending in a space.
    Lumo_AdsManager::ShowInterstitial(static_cast<PlaceholderName>(6), "");
    EXPECT_EQ(Logged("Show Ad Called ----------> Sequence ID : OnPause | Scene : Pause"), 1);
    EXPECT_EQ(Logged("Show Ad Called ----------> Sequence ID : 6 | Scene : "), 1);
}

TEST_F(FacadeTest, OfflineEveryRequestIsDroppedWithoutALine) {
    QuietRemote();
    MyAdsManager* ads = QuietManager();
    // Put up while still online, so that the offline HideBanner below has a banner it could
    // wrongly take down.
    ads->ShowAdmobBanner();
    Run(1);
    Device::OverrideOnline(false);
    // Cleared after the setup, so the empty log expected below covers the offline requests and
    // nothing earlier.
    Recorder::Clear();

    Lumo_AdsManager::ShowInterstitial(PlaceholderName::MainMenu, "");
    Lumo_AdsManager::ShowBanner(0, "");
    Lumo_AdsManager::HideBanner();
    Lumo_AdsManager::showAdaptiveBanner();
    Lumo_AdsManager::hideAdaptiveBanner();
    // The callback fails the test if it is ever run, so a reward granted without a connection
    // cannot go unnoticed.
    Lumo_AdsManager::ShowRewardedVideo([] { FAIL() << "no reward offline"; });
    Run(1);

    EXPECT_TRUE(LogLines().empty());
    EXPECT_TRUE(ads->isBannerShowing) << "a hide offline leaves the banner up";
    EXPECT_EQ(ads->adaptiveBannerView, nullptr);
    EXPECT_FALSE(Lumo_AdsManager::IsVideoAvailable());
}

TEST_F(FacadeTest, WithoutTheAdManagerEachRequestWarnsWithItsOwnText) {
    // A reader with the ads allowed is present, which leaves the missing manager as the one thing
    // that can stop these calls.
    QuietRemote();
    struct Case {
        const char* name;
        std::function<void()> call;
        const char* warning;
    };
    // The texts are not uniform: the interstitial's has no "Ads", and HideBanner's begins with a
    // space. Sharing one message among the calls would break these expectations.
    const Case cases[] = {
        {"ShowInterstitial",
         [] { Lumo_AdsManager::ShowInterstitial(PlaceholderName::MainMenu, ""); },
         "Instance Not Found !"},
        {"ShowBanner", [] { Lumo_AdsManager::ShowBanner(0, ""); }, "Ads Instance Not Found !"},
        {"HideBanner", [] { Lumo_AdsManager::HideBanner(); }, " Ads Instance Not Found !"},
        {"showAdaptiveBanner", [] { Lumo_AdsManager::showAdaptiveBanner(); },
         "Ads Instance Not Found !"},
        {"hideAdaptiveBanner", [] { Lumo_AdsManager::hideAdaptiveBanner(); },
         "Ads Instance Not Found !"},
        {"ShowRewardedVideo", [] { Lumo_AdsManager::ShowRewardedVideo([] {}); },
         "Ads Instance Not Found !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder::Clear();
        c.call();
        EXPECT_EQ(LoggedAt("warning", c.warning), 1);
        // The warning must be the whole output, so no "Called" line may be written when there is
        // no manager to call.
        EXPECT_EQ(LogLines().size(), 1u);
    }
    EXPECT_FALSE(Lumo_AdsManager::IsVideoAvailable());
}

TEST_F(FacadeTest, AnInterstitialThatIsNotReadyIsOnlyLogged) {
    QuietRemote();
    MyAdsManager* ads = QuietManager();
    // AdMob's interstitial was not requested and Vanta counts as ready by its placement id, so
    // clearing the id leaves neither network able to serve.
    ads->vantaInterstitalId.clear();  // nothing counts as ready now
    Lumo_AdsManager::ShowInterstitial(PlaceholderName::MainMenu, "");
    EXPECT_EQ(Logged("interstitial not availabile"), 1);
    EXPECT_FALSE(LoggedStarting("Show Ad Called"));
}

// One request for a banner under a given remote state. Both banner tests use it, each with its own
// switch in the off field.
struct BannerGate {
    const char* name;
    Switch off;
    bool hideAllAds;
    bool withReader;
    bool shown;
};

TEST_F(FacadeTest, TheStandardBannerFollowsItsSwitchAndHideAllAds) {
    const BannerGate cases[] = {
        {"allowed", nullptr, false, true, true},
        {"BannerShow off", &AdsRemoteConfigManager::BannerShow, false, true, false},
        {"HideAllAds", nullptr, true, true, false},
        {"no reader", nullptr, false, false, true},
    };
    for (const BannerGate& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime::Reset();
        Recorder::Clear();
        if (c.withReader) {
            AdsRemoteConfigManager* remote = QuietRemote();
            if (c.off) remote->*c.off = false;
            remote->HideAllAds = c.hideAllAds;
        }
        MyAdsManager* ads = QuietManager();
        Lumo_AdsManager::ShowBanner(0, "");
        // Read straight after the call with no time run, so the view has to be created during
        // ShowBanner itself; loading does not matter here.
        EXPECT_EQ(ads->admobBannerView != nullptr, c.shown);
        EXPECT_EQ(Logged("Show Banner Called ----------> Sequence ID : 0 | Scene : "),
                  c.shown ? 1 : 0);
    }
}

TEST_F(FacadeTest, TheRectangleBannerFollowsItsSwitchAndHideAllAds) {
    const BannerGate cases[] = {
        {"allowed", nullptr, false, true, true},
        {"adaptiveBanner off", &AdsRemoteConfigManager::adaptiveBanner, false, true, false},
        {"HideAllAds", nullptr, true, true, false},
        {"no reader", nullptr, false, false, true},
    };
    for (const BannerGate& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder is not cleared as in the test above, since this one compares the manager's
        // state and counts no log lines.
        Runtime::Reset();
        if (c.withReader) {
            AdsRemoteConfigManager* remote = QuietRemote();
            if (c.off) remote->*c.off = false;
            remote->HideAllAds = c.hideAllAds;
        }
        MyAdsManager* ads = QuietManager();
        Lumo_AdsManager::showAdaptiveBanner();
        EXPECT_EQ(ads->adaptiveBannerView != nullptr, c.shown);
        // The view and the flag have to agree: a blocked request may neither build a view nor mark
        // the banner as showing.
        EXPECT_EQ(ads->isAdaptiveBannerShowing, c.shown);
    }
}

TEST_F(FacadeTest, HidesAreNotGatedRemotely) {
    AdsRemoteConfigManager* remote = QuietRemote();
    MyAdsManager* ads = QuietManager();
    // Both banners go up while the switches still allow them; they are turned off afterwards to
    // catch a hide that wrongly asks them. If hides were gated, a remote change could leave a
    // banner stuck on screen.
    Lumo_AdsManager::ShowBanner(0, "");
    Lumo_AdsManager::showAdaptiveBanner();
    Run(1);
    remote->HideAllAds = true;
    remote->BannerShow = false;
    remote->adaptiveBanner = false;

    Lumo_AdsManager::HideBanner();
    Lumo_AdsManager::hideAdaptiveBanner();

    EXPECT_EQ(Logged("Hide Banner Called ---------->"), 1);
    EXPECT_FALSE(ads->isBannerShowing);
    EXPECT_FALSE(ads->isAdaptiveBannerShowing);
}

TEST_F(FacadeTest, VideosIgnoreTheRemoteSwitchesButNotTheConnection) {
    AdsRemoteConfigManager* remote = QuietRemote();
    // Turns off both the switch for videos and ads as a whole, and a video must still be on offer;
    // the offline check at the end shows that the connection does count.
    remote->onReward = false;
    remote->HideAllAds = true;
    QuietManager();  // top tier: the Vanta placement id counts as a ready video
    EXPECT_TRUE(Lumo_AdsManager::IsVideoAvailable());
    Device::OverrideOnline(false);
    EXPECT_FALSE(Lumo_AdsManager::IsVideoAvailable());
}

}  // namespace
}  // namespace velora::test

// SPDX-License-Identifier: GPL-3.0-or-later
// Every screen of the game, played through headless on a fresh profile, read at the three
// window sizes a desktop player meets: no label leaves its rectangle, no two visible labels
// overlap, and online no ad sits over a screen's labels or buttons.
#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "game/ads/AdSpace.hpp"
#include "game/bike/Zun_PlayerHandler.hpp"
#include "game/content/GameContent.hpp"
#include "game/garage/VehicleCustomizationManager.hpp"
#include "game/garage/VehicleUpgradesHandler.hpp"
#include "game/hud/Zun_OptionsHandler.hpp"
#include "game/menu/MainMenuManager.hpp"
#include "game/menu/gameplayTutorial.hpp"
#include "game/missions/MissionManager.hpp"
#include "game/missions/MissionSelectionManager.hpp"
#include "game/profile/Lumo_DailyRewards.hpp"
#include "game/profile/PlayerPrefHandler.hpp"
#include "game/run/Zun_GamePlayHandler.hpp"
#include "game/scenes/Scenes.hpp"
#include "game/startup/Lumo_SplashScreen.hpp"
#include "game/startup/SceneLoader.hpp"
#include "game/uikit/UiKit.hpp"
#include "tests/game/services/GameServicesFixture.hpp"
#include "tests/layout/LayoutProbe.hpp"

namespace velora::test {
namespace {

constexpr std::array<std::pair<int, int>, 3> kWindows{{{1280, 720}, {1920, 1080}, {1024, 768}}};
constexpr int kCareerLength = 50;

class ScreenLayoutTest : public GameServicesFixture {
  protected:
    void SetUp() override {
        GameServicesFixture::SetUp();
        GameContent::Load();
        Lumo_SplashScreen::fromSplashScreen = false;
        RegisterScenes({});
        EventSystem::Reset();
        MakeServices();
        // Banners only: a full-screen ad would stand in front of the screen being read.
        for (AdFormat f : {AdFormat::Interstitial, AdFormat::AppOpen, AdFormat::Rewarded,
                           AdFormat::RewardedInterstitial})
            SetBehaviour(AdNetwork::AdMob, f, 0);
        for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded})
            SetBehaviour(AdNetwork::Vanta, f, 0);
    }

    static int Scene() {
        const velora::Scene* s = SceneManager::GetActiveScene();
        return s ? s->buildIndex : -1;
    }
    void ToScene(int index) {
        ASSERT_TRUE(RunUntil([index] { return Scene() == index; }, 20));
    }
    static void Click(const std::string& path) {
        std::string error;
        ASSERT_TRUE(EventSystem::Click(FindByPath(path), &error)) << path << ": " << error;
    }

    // The screen now, at every window size; online, nothing under `root` is under an ad.
    void Check(const std::string& screen, const std::string& root) {
        for (auto [w, h] : kWindows)
            for (const std::string& fault : probe_.TextFaults(w, h))
                ADD_FAILURE() << screen << ": " << fault;
        for (const std::string& fault : LayoutProbe::UnderAds(root))
            ADD_FAILURE() << screen << ": " << fault;
    }

    // From the first launch to the ride, through every screen on the way.
    void WalkTheMenus() {
        SceneManager::LoadScene(0);
        ASSERT_TRUE(RunUntil([] {
            const GameObject* yes = FindByPath("ConsentCanvas/Dialog/YesButton");
            return yes && yes->activeInHierarchy();
        }));
        Check("consent", "ConsentCanvas");
        Click("ConsentCanvas/Dialog/YesButton");
        PlayerPrefs::SetInt("tutorials", 0);  // the tutorial overlays have their own tests
        ToScene(1);
        Frames(10);
        Check("splash", "SplashCanvas");
        ToScene(2);
        Run(3.5);  // a fresh profile has its first reward due
        MainMenuManager* menu = MainMenuManager::Instance;
        ASSERT_NE(menu, nullptr);
        Check("daily reward", "MenuCanvas");
        FindObjectOfType<Lumo_DailyRewards>()->ClaimReward();
        Run(1);
        Check("reward claimed", "MenuCanvas");
        Click("MenuCanvas/DailyRewardPanel/RewardCollectPanel/OkButton");
        Run(0.5);
        Check("reward countdown", "MenuCanvas");

        const std::pair<const char*, void (MainMenuManager::*)()> panels[] = {
            {"main menu", &MainMenuManager::EnableMenuPanel},
            {"settings", &MainMenuManager::EnableSettings},
            {"exit question", &MainMenuManager::EnableExitPanel},
            {"mode", &MainMenuManager::EnableModePanel},
            {"highway", &MainMenuManager::Enable_Env},
            {"garage", &MainMenuManager::EnableGaragePanel},
        };
        for (const auto& [name, open] : panels) {
            (menu->*open)();
            Run(1.5);
            Check(name, "MenuCanvas");
        }
        auto* garage = FindObjectOfType<VehicleCustomizationManager>();
        for (int tab = 0; tab < static_cast<int>(garage->customizationPanels.size()); ++tab) {
            garage->ToggleChange(tab);
            Run(0.5);
            Check("garage tab " + std::to_string(tab), "MenuCanvas");
        }
        GaragePopUps(*garage);
        KeysPage(*menu);

        for (int i = 0; i < 6; ++i) {  // a few won, the next one open, the rest locked
            PlayerPrefHandler::levelSelected(i);
            PlayerPrefHandler::CurrentlevelUnlock(i < 5 ? 1 : 3);
        }
        PlayerPrefs::SetInt("1stTime", 1);
        menu->EnableMissionSelection();
        Run(1);
        Check("career list", "MenuCanvas");
        auto* list = FindObjectOfType<MissionSelectionManager>();
        for (int i = 0; i < kCareerLength; ++i) {
            list->SelectMission(i);
            for (auto [w, h] : kWindows)
                for (const std::string& fault : probe_.TextFaults(w, h))
                    ADD_FAILURE() << "challenge " << i + 1 << ": " << fault;
        }
        list->SelectMission(0);
    }

    // The garage's questions and refusals, over the upgrades tab.
    void GaragePopUps(VehicleCustomizationManager& garage) {
        garage.notEnoughCashPopup->SetActive(true);
        Run(0.5);
        Check("not enough coins", "MenuCanvas");
        garage.DisableNotEnoughCashPopup();
        const int coins = PlayerPrefHandler::coins();
        PlayerPrefHandler::coins(1000000);
        std::string error;
        ASSERT_TRUE(EventSystem::Click(
            FindObjectOfType<VehicleUpgradesHandler>()->handingButton->gameObject(), &error))
            << error;
        Run(0.5);
        Check("upgrade question", "MenuCanvas");
        Click("MenuCanvas/GaragePanel/ConfirmUpgradePopup/NoButton");
        PlayerPrefHandler::coins(coins);
    }

    // The riding keys over the settings, also while one waits for its new key.
    void KeysPage(MainMenuManager& menu) {
        menu.EnableSettings();
        Run(1.5);
        Click("MenuCanvas/SettingPanel/KeysButton");
        Run(0.5);
        Check("riding keys", "MenuCanvas");
        Click("MenuCanvas/SettingPanel/KeysPanel/Dialog/Key_throttle");
        Frames(2);
        Check("waiting for a key", "MenuCanvas");
        Click("MenuCanvas/SettingPanel/KeysPanel/Dialog/BackButton");
        menu.EnableGaragePanel();
        Run(1.5);
    }

    void Ride() {
        SceneLoader::Instance->LoadNewScene(3);
        ToScene(3);
        Run(7);  // past the start signal
    }

    LayoutProbe probe_;
};

class EveryScreenTest : public ScreenLayoutTest, public ::testing::WithParamInterface<bool> {};

TEST_P(EveryScreenTest, FitsItsTextAndKeepsItClearOfAds) {
    Device::OverrideOnline(GetParam());
    WalkTheMenus();
    Ride();
    Check("HUD", "GameplayCanvas");
    // Every challenge's objective fits the HUD's strip.
    Text* objective = MissionManager::instance->missionTypeText;
    const std::string shown = objective->text;
    for (const MissionInformation& m : GameContent::Get().missions) {
        objective->text = m.decription;
        for (auto [w, h] : kWindows)
            for (const std::string& fault : probe_.TextFaults(w, h))
                ADD_FAILURE() << "objective of challenge " << m.missionIndex + 1 << ": " << fault;
    }
    objective->text = shown;

    Zun_GamePlayHandler::Instance()->Paused();
    Run(1.5);
    Check("pause", "PauseCanvas");
    auto* pause = FindObjectOfType<Zun_OptionsHandler>();
    pause->OptionsMenu(true);
    Run(0.5);
    Check("pause options", "PauseCanvas");
    pause->OptionsMenu(false);
    pause->ResumeGame();
    Run(1);

    MissionManager::instance->MissionOver(false);
    Run(9);  // the results count up
    // The results' own card; the space kept for the banner is meant to be under it.
    Check("results", "ResultsCanvas/GameOverPanel/Content/Results");
}

INSTANTIATE_TEST_SUITE_P(OnlineAndOffline, EveryScreenTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Online" : "Offline"; });

// A new player's first session in each riding mode, with its tutorials: every step of the
// menu tutorial and the riding tutorial, the won challenge's results and the menu after it.
class TutorialScreensTest : public ScreenLayoutTest, public ::testing::WithParamInterface<int> {
  protected:
    static bool Shown(const std::string& path) {
        const GameObject* o = FindByPath(path);
        return o && o->activeInHierarchy();
    }
};

TEST_P(TutorialScreensTest, FitTheirText) {
    PlayerPrefHandler::controlsValue(GetParam());
    SceneManager::LoadScene(0);
    ASSERT_TRUE(RunUntil([] { return Shown("ConsentCanvas/Dialog/YesButton"); }));
    Click("ConsentCanvas/Dialog/YesButton");
    ToScene(2);
    for (const char* step : {"ClaimHighlight", "CollectHighlight", "PlayHighlight"}) {
        const std::string highlight = std::string("MenuCanvas/Tutorial/") + step;
        ASSERT_TRUE(RunUntil([&] {
            return Shown(highlight) && !Shown("MenuCanvas/Tutorial/DeactiveImage");
        })) << step;
        Check(step, "MenuCanvas");
        Click(highlight);
    }
    Run(1.5);
    Check("garage after the tutorial", "MenuCanvas");

    Ride();
    auto* tutorial = FindObjectOfType<gameplayTutorial>(true);
    ASSERT_NE(tutorial, nullptr);
    ASSERT_TRUE(RunUntil([&] { return tutorial->isActiveAndEnabled(); }));
    while (tutorial->isActiveAndEnabled()) {
        const auto step = static_cast<std::size_t>(tutorial->count);
        ASSERT_LT(step, tutorial->controls.size());
        GameObject* control = tutorial->controls[step];
        ASSERT_TRUE(RunUntil([&] { return control->activeInHierarchy(); }, 10)) << step;
        Check("riding tutorial: " + control->name, "GameplayCanvas");
        tutorial->nextButton();
        Frames(2);
    }
    Check("HUD after the tutorial", "GameplayCanvas");

    MissionManager::instance->MissionOver(true);
    Run(12);  // the finish, then the results count up
    Check("results of a won challenge", "ResultsCanvas/GameOverPanel/Content/Results");
    for (const auto& [path, rect] : LayoutProbe::Buttons("ResultsCanvas"))
        if (path.ends_with("/MenuButton")) Click(path);
    ToScene(2);
    Run(3);
    Check("main menu after a ride", "MenuCanvas");
}

constexpr const char* kRidingModes[] = {"Buttons", "Wheel", "Tilt"};
INSTANTIATE_TEST_SUITE_P(RidingModes, TutorialScreensTest, ::testing::Values(0, 1, 2),
                         [](const auto& info) { return std::string(kRidingModes[info.param]); });

// The rectangle banner the pause menu and the results ask for, on the top memory tier with
// the banners filling: none of their buttons is under it, nor under the standard banner.
// A lost ride and a won one (the video offer, then the results with NEXT): every half second
// of the results is read, so no moment of their counting up or their pop-ups goes unchecked.
class BannerBesideResultsTest : public ScreenLayoutTest,
                                public ::testing::WithParamInterface<bool> {};

TEST_P(BannerBesideResultsTest, PauseAndResultsButtonsAreNeverUnderABanner) {
    Device::OverrideMemoryMB(4096);
    WalkTheMenus();
    Ride();
    auto bannersOver = [](const std::string& root) {
        int shown = 0;
        for (const auto& [path, button] : LayoutProbe::Buttons(root)) {
            ++shown;
            for (const Rect& ad : AdSpace::Covered())
                EXPECT_FALSE(Overlap(button, ad)) << path << " is under an ad";
        }
        return shown;
    };
    auto rectangleShown = [] {
        const Rect spot = AdSpace::RectangleBanner();
        for (const Rect& r : AdSpace::Covered())
            if (Overlap(r, spot, 1)) return true;
        return false;
    };

    Zun_GamePlayHandler::Instance()->Paused();
    ASSERT_TRUE(RunUntil(rectangleShown, 5)) << "the pause menu shows the rectangle banner";
    Run(1);
    EXPECT_GE(bannersOver("PauseCanvas"), 4);
    FindObjectOfType<Zun_OptionsHandler>()->OptionsMenu(true);
    Run(0.5);
    EXPECT_GE(bannersOver("PauseCanvas"), 5);
    FindObjectOfType<Zun_OptionsHandler>()->OptionsMenu(false);
    FindObjectOfType<Zun_OptionsHandler>()->ResumeGame();
    Run(1);

    MissionManager::instance->MissionOver(GetParam());
    ASSERT_TRUE(RunUntil(rectangleShown, 15)) << "the results show the rectangle banner";
    int most = 0;
    for (int i = 0; i < 24; ++i) {
        Run(0.5);
        most = std::max(most, bannersOver("ResultsCanvas"));
    }
    EXPECT_GE(most, GetParam() ? 4 : 3) << "MENU, GARAGE, RESTART and NEXT after a win";
}

INSTANTIATE_TEST_SUITE_P(LostAndWon, BannerBesideResultsTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Won" : "Lost"; });

// The riding HUD with every part of it shown at once (the clock, the streak chips, the coin
// pop-up, the challenge number, then the bomb bar), in a one-way and a two-way ride, read at
// the desktop sizes and a phone held upright: no two of its widgets overlap, all stay inside
// the canvas, online none is in the banner's strip, and no label leaves its box.
class HudLayoutTest : public ScreenLayoutTest, public ::testing::WithParamInterface<bool> {
  protected:
    static constexpr std::array<std::pair<int, int>, 4> kHudWindows{
        {{1280, 720}, {1920, 1080}, {1024, 768}, {720, 1280}}};
    static constexpr float kEdge = 10;  // canvas units kept clear along every edge

    void RideTo(PlayerPrefHandler::Mode mode, int level) {
        SceneManager::LoadScene(0);
        ASSERT_TRUE(RunUntil([] {
            const GameObject* yes = FindByPath("ConsentCanvas/Dialog/YesButton");
            return yes && yes->activeInHierarchy();
        }));
        Click("ConsentCanvas/Dialog/YesButton");
        PlayerPrefs::SetInt("tutorials", 0);
        ToScene(2);
        PlayerPrefHandler::mode = mode;
        PlayerPrefHandler::levelSelected(level);
        Ride();
    }

    // Every number at its widest, and every part that shows only at times shown.
    void EverythingShown(Mode mode) {
        Zun_GamePlayHandler* run = Zun_GamePlayHandler::Instance();
        run->gameStarted = false;  // the bike keeps the numbers the test gives it
        run->mode = mode;
        auto* bike = FindObjectOfType<Zun_PlayerHandler>();
        bike->currentMissionType = MissionTypes::Distance;
        bike->score = 999999;
        bike->speed = 388;
        bike->distance = 88.88f;
        bike->timeLeft = 188.8f;
        bike->highSpeedCurrent = 88.8f;
        bike->opposideDirectionCurrent = 88.8f;
        bike->combo = 88;
        FindByPath("GameplayCanvas/CoinsPopup")->SetActive(true);
        FindByPath("GameplayCanvas/ChallengePanel")->SetActive(true);
        Frames(2);
    }

    // The HUD's widgets as a player sees them: the canvas's shown children with a picture or a
    // text, and each riding control on its own.
    static std::vector<std::pair<std::string, Rect>> Widgets() {
        std::vector<std::pair<std::string, Rect>> out;
        const GameObject* canvas = FindByPath("GameplayCanvas");
        std::vector<const GameObject*> parts;
        for (const Transform* t : canvas->transform()->children()) parts.push_back(t->gameObject());
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const GameObject* o = parts[i];
            if (!o->activeSelf()) continue;
            if (o->name == "Controls") {
                for (const Transform* t : o->transform()->children())
                    parts.push_back(t->gameObject());
                continue;
            }
            const bool drawn =
                o->GetComponent<Image>() || o->GetComponent<RawImage>() || o->GetComponent<Text>();
            const auto* rect = o->GetComponent<RectTransform>();
            if (drawn && rect && o->name != "BrokenScreen")
                out.emplace_back(PathOf(o), rect->CanvasRect());
        }
        return out;
    }

    void CheckHud(const std::string& ride) {
        const auto widgets = Widgets();
        EXPECT_GE(widgets.size(), 18u) << ride;
        const Rect inside{kEdge, kEdge, 1920 - 2 * kEdge, 1080 - 2 * kEdge};
        const Rect band{0, 1080 - UiKit::kBannerBand, 1920, UiKit::kBannerBand};
        if (GetParam()) {
            EXPECT_TRUE(AdSpace::TopBandTaken()) << ride << ": a banner shows";
        }
        for (std::size_t a = 0; a < widgets.size(); ++a) {
            const auto& [path, r] = widgets[a];
            EXPECT_TRUE(r.x >= inside.x && r.y >= inside.y &&
                        r.x + r.width <= inside.x + inside.width &&
                        r.y + r.height <= inside.y + inside.height)
                << ride << ": " << path << " leaves the canvas";
            EXPECT_FALSE(GetParam() && Overlap(r, band))
                << ride << ": " << path << " is in the banner's strip";
            for (std::size_t b = a + 1; b < widgets.size(); ++b)
                EXPECT_FALSE(Overlap(r, widgets[b].second))
                    << ride << ": " << path << " overlaps " << widgets[b].first;
        }
        for (auto [w, h] : kHudWindows)
            for (const std::string& fault : probe_.TextFaults(w, h))
                ADD_FAILURE() << ride << ": " << fault;
        for (const std::string& fault : LayoutProbe::UnderAds("GameplayCanvas"))
            ADD_FAILURE() << ride << ": " << fault;
    }
};

TEST_P(HudLayoutTest, EveryPartOfTheRideHudHasItsOwnPlaceClearOfTheBanner) {
    const struct {
        const char* name;
        PlayerPrefHandler::Mode mode;
        int level;
        Mode shown;
    } rides[] = {
        {"endless one-way", PlayerPrefHandler::Mode::Endless, 0, Mode::OneWay},
        {"two-way challenge", PlayerPrefHandler::Mode::Level, 13, Mode::TwoWay},
        {"bomb bar", PlayerPrefHandler::Mode::Endless, 0, Mode::Bomb},
    };
    for (const auto& ride : rides) {
        SCOPED_TRACE(ride.name);
        Device::OverrideOnline(GetParam());
        RideTo(ride.mode, ride.level);
        Check(std::string(ride.name) + " as it starts", "GameplayCanvas");
        EverythingShown(ride.shown);
        CheckHud(ride.name);
        Fresh();
    }
}

INSTANTIATE_TEST_SUITE_P(OnlineAndOffline, HudLayoutTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Online" : "Offline"; });

}  // namespace
}  // namespace velora::test

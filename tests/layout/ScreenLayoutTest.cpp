// SPDX-License-Identifier: GPL-3.0-or-later
// Every screen of the game, played through headless on a fresh profile, read at the three
// window sizes a desktop player meets: no label leaves its rectangle, no two visible labels
// overlap, and online no ad sits over a screen's labels or buttons.
#include <array>
#include <string>
#include <utility>

#include "engine/core/GameObject.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Text.hpp"
#include "game/ads/AdSpace.hpp"
#include "game/content/GameContent.hpp"
#include "game/garage/VehicleCustomizationManager.hpp"
#include "game/menu/MainMenuManager.hpp"
#include "game/missions/MissionManager.hpp"
#include "game/missions/MissionSelectionManager.hpp"
#include "game/profile/Lumo_DailyRewards.hpp"
#include "game/run/Zun_GamePlayHandler.hpp"
#include "game/run/Zun_OptionsHandler.hpp"
#include "game/scenes/Scenes.hpp"
#include "game/startup/Lumo_SplashScreen.hpp"
#include "game/startup/SceneLoader.hpp"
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

// The rectangle banner the pause menu and the results ask for, on the top memory tier with
// the banners filling: none of their buttons is under it, nor under the standard banner.
TEST_F(ScreenLayoutTest, PauseAndResultsButtonsAreNeverUnderABanner) {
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

    MissionManager::instance->MissionOver(false);
    ASSERT_TRUE(RunUntil(rectangleShown, 10)) << "the results show the rectangle banner";
    Run(6);
    EXPECT_GE(bannersOver("ResultsCanvas"), 3);
}

}  // namespace
}  // namespace velora::test

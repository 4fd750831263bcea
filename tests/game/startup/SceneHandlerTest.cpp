// SPDX-License-Identifier: GPL-3.0-or-later
// The additive scene tool: its keys, its single instance and its group progress bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "StartupFixture.hpp"
#include "engine/ui/Image.hpp"
#include "game/menu/MainMenuManager.hpp"
#include "game/startup/SceneHandler.hpp"
#include "game/startup/SceneLoader.hpp"

namespace velora::test {
namespace {

SceneHandler* MakeHandler(GameObject* o) {
    auto* h = o->AddComponent<SceneHandler>();
    h->LoadSceneIndex = 3;
    h->UnloadSceneIndex = 3;
    h->scenesIndexes = {1, 2};
    return h;
}

// Small scenes that count how often they are built; scene 1 may carry a second handler.
class SceneHandlerTest : public StartupFixture {
  protected:
    void SetUp() override {
        StartupFixture::SetUp();
        for (int i = 0; i < 4; ++i)
            SceneManager::Register(i, "Scene" + std::to_string(i), [this, i](Scene&) {
                ++builds[i];
                GameObject* marker = GameObject::Create("Marker" + std::to_string(i));
                if (i == 1 && secondHandlerInScene1) MakeHandler(marker);
            });
        SceneManager::LoadScene(0);
        Frames(1);
        GameObject* o = GameObject::Create("SceneHandler");
        fill = o->AddComponent<Image>();
        fill->fillAmount = 0;
        handler = MakeHandler(o);
        handler->spriteFillAmount = fill;
        Frames(1);
    }

    static std::vector<int> Loaded() {
        std::vector<int> loaded = SceneManager::LoadedBuildIndices();
        std::sort(loaded.begin(), loaded.end());
        return loaded;
    }
    static void Settle() { Frames(2 * SceneManager::loadFrames); }

    std::array<int, 4> builds{};
    bool secondHandlerInScene1 = false;
    SceneHandler* handler = nullptr;
    Image* fill = nullptr;
};

TEST_F(SceneHandlerTest, KeysLoadAndUnloadEachSceneOnce) {
    struct Step {
        const char* keys;  // one press per frame
        std::vector<int> loaded;
    };
    const Step steps[] = {
        {"QQ", {0, 3}},     // the second press finds the load in flight
        {"Q", {0, 3}},      // already loaded
        {"E", {0}},         //
        {"EE", {0}},        // nothing left to unload
        {"AA", {0, 1, 2}},  //
        {"D", {0}},         //
        {"W", {0}},         // back to the consent scene, single
    };
    for (const Step& step : steps) {
        for (const char* k = step.keys; *k; ++k) PressKey(std::string(1, *k).c_str());
        Settle();
        EXPECT_EQ(Loaded(), step.loaded) << "after " << step.keys;
    }
    EXPECT_EQ(builds, (std::array<int, 4>{2, 1, 1, 1}));
    EXPECT_EQ(SceneHandler::Instance, handler) << "the handler outlives the single load";
}

TEST_F(SceneHandlerTest, ASecondHandlerDestroysItselfBeforeItCanAct) {
    secondHandlerInScene1 = true;
    SceneManager::LoadScene(1);
    Frames(1);
    PressKey("Q");  // the first frame the new scene runs
    Settle();
    EXPECT_EQ(builds[3], 1);
    EXPECT_EQ(FindObjectsOfType<SceneHandler>(true).size(), 1u);
    EXPECT_EQ(SceneHandler::Instance, handler);
}

TEST_F(SceneHandlerTest, GroupProgressStaysWithin0And1AndEndsFull) {
    PressKey("A");
    for (int frame = 0; frame < 120; ++frame) {
        EXPECT_GE(fill->fillAmount, 0) << "frame " << frame;
        EXPECT_LE(fill->fillAmount, 1) << "frame " << frame;
        Frames(1);
    }
    EXPECT_EQ(fill->fillAmount, 1);
    EXPECT_EQ(Loaded(), (std::vector<int>{0, 1, 2}));
}

TEST_F(SceneHandlerTest, GroupLoadOfLoadedScenesCompletesTheBarFromItsFill) {
    PressKey("A");
    Frames(120);
    fill->fillAmount = 0.4f;
    PressKey("A");
    Frames(30);  // half of the one second the finish takes
    EXPECT_NEAR(fill->fillAmount, 0.7f, 1e-3);
    Frames(31);
    EXPECT_EQ(fill->fillAmount, 1);
    EXPECT_EQ(builds, (std::array<int, 4>{1, 1, 1, 0}));
}

// The handler outlives every load; a bar in a scene that unloads while the group loads reads
// null, and the loads finish without it instead of filling a freed image.
TEST_F(SceneHandlerTest, ABarInASceneThatUnloadsDuringTheGroupLoadIsLetGo) {
    handler->spriteFillAmount = FindByPath("Marker0")->AddComponent<Image>();
    PressKey("A");
    Frames(2);
    SceneManager::UnloadSceneAsync(0);
    Frames(120);
    EXPECT_EQ(handler->spriteFillAmount, nullptr);
    EXPECT_EQ(Loaded(), (std::vector<int>{1, 2}));
}

// With the real scenes: unloading an additive scene must not leave the menu without its loader.
using SceneHandlerLoaderTest = StartupFixture;

TEST_F(SceneHandlerLoaderTest, UnloadingAnAdditiveSceneKeepsTheMenusLoader) {
    SceneManager::LoadScene(2);
    Frames(1);
    SceneLoader* menuLoader = SceneLoader::Instance;
    ASSERT_NE(menuLoader, nullptr);
    MakeHandler(GameObject::Create("SceneHandler"));
    PressKey("Q");
    Frames(2 * SceneManager::loadFrames);
    ASSERT_TRUE(SceneManager::IsLoaded(3));
    PressKey("E");
    Frames(2);
    ASSERT_FALSE(SceneManager::IsLoaded(3));
    EXPECT_EQ(SceneLoader::Instance, menuLoader);

    PlayerPrefHandler::mode = PlayerPrefHandler::Mode::Endless;
    MainMenuManager::Instance->Enable_Env();
    Click("MenuCanvas/EnvSelectionPanel/ConfirmButton");
    EXPECT_GT(RunUntil([] { return ActiveScene() == 3; }), 0);
    EXPECT_FALSE(SceneManager::IsLoaded(2));
}

}  // namespace
}  // namespace velora::test

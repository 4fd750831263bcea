// SPDX-License-Identifier: GPL-3.0-or-later
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/SceneManager.hpp"
#include "tests/engine/core/CoreFixture.hpp"
#include "tests/engine/core/Probe.hpp"

namespace velora::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsSupersetOf;
using ::testing::Not;

// Loads and unloads small scenes and checks when objects come and go, which scene they belong to
// and how load progress is reported. Registered builders create each scene's root and probe, then
// run an optional hook that a test fills in beforehand. Load and unload requests only take effect
// at the end of a frame, so tests request, advance frames and then compare. One trace collects the
// probes of all scenes, which makes the order between an outgoing and an incoming scene visible.
class Marker : public Component {
    VELORA_COMPONENT(Marker)
};

// Four scenes, 0..3, each building a root "Root<i>" with a probe labelled "S<i>".
class SceneManagerTest : public CoreFixture {
  protected:
    void SetUp() override {
        CoreFixture::SetUp();
        for (int i = 0; i < 4; ++i) {
            // The builder keeps the fixture pointer and its own copy of i. It reads extra[i] when
            // the scene is built and not here, so a test can set the hook any time before loading.
            SceneManager::Register(i, "Scene" + std::to_string(i), [this, i](Scene&) {
                GameObject* root = GameObject::Create("Root" + std::to_string(i));
                // Overwritten on every build. Once a scene is unloaded its entry points to a
                // destroyed probe and must not be used until the scene is loaded again.
                probes[i] = root->AddComponent<Probe>(&trace, "S" + std::to_string(i));
                if (extra[i]) extra[i](root);
            });
        }
    }

    // Returns with the scene awake but not yet started, since loading happens at the end of the
    // frame. The scene's Start therefore appears in the trace of the next frame.
    void LoadNow(int index, LoadSceneMode mode = LoadSceneMode::Single) {
        SceneManager::LoadScene(index, mode);
        Frames(1);
        trace.clear();
    }

    Trace trace;
    std::array<Probe*, 4> probes{};
    std::array<std::function<void(GameObject*)>, 4> extra;  // more building per scene
};

TEST_F(SceneManagerTest, BuildIndicesZeroToThreeAreRegistered) {
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 4);
    LoadNow(3);
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex, 3);
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "Scene3");
}

TEST_F(SceneManagerTest, SingleLoadReplacesObjectsAtTheEndOfTheFrame) {
    GameObject::Create("Loose");  // made before any load, in the start-up scene
    LoadNow(1);
    EXPECT_EQ(FindByName("Loose"), nullptr);
    EXPECT_THAT(SceneManager::LoadedBuildIndices(), ElementsAre(1));

    // Only a request: scene 1 stays in place and gets one more complete frame.
    SceneManager::LoadScene(2);
    EXPECT_NE(FindByName("Root1"), nullptr);
    EXPECT_FALSE(SceneManager::IsLoaded(2));
    Frames(1);
    // The old scene runs its whole frame, is torn down, and only then does the new one wake, so
    // objects of the two are not awake together.
    EXPECT_THAT(trace, ElementsAre("S1.Start", "S1.Update", "S1.LateUpdate", "S1.OnDisable",
                                   "S1.OnDestroy", "S2.Awake", "S2.OnEnable"));
    EXPECT_EQ(FindByName("Root1"), nullptr);
    EXPECT_NE(FindByName("Root2"), nullptr);
    EXPECT_THAT(SceneManager::LoadedBuildIndices(), ElementsAre(2));
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex, 2);
    EXPECT_EQ(FindByName("Root2")->scene(), SceneManager::GetActiveScene());
}

TEST_F(SceneManagerTest, DontDestroyOnLoadObjectsSurviveSingleLoads) {
    extra[1] = [](GameObject*) {
        GameObject* keeper = GameObject::Create("Keeper");
        keeper->AddComponent<Marker>();
        GameObject* child = GameObject::Create("Child", keeper);
        DontDestroyOnLoad(child);  // marks the whole hierarchy from its root
    };
    LoadNow(1);
    GameObject* keeper = FindByName("Keeper");
    ASSERT_NE(keeper, nullptr);

    LoadNow(2);
    LoadNow(3);
    // The same pointer shows that the object was kept and not rebuilt. Loading scenes 2 and 3 does
    // not run the hook of scene 1.
    EXPECT_EQ(FindByName("Keeper"), keeper);
    EXPECT_NE(FindByPath("Keeper/Child"), nullptr);
    EXPECT_EQ(keeper->scene()->name, "DontDestroyOnLoad");
    EXPECT_EQ(FindObjectOfType<Marker>(), keeper->GetComponent<Marker>());
}

TEST_F(SceneManagerTest, SceneLoadedFiresAfterTheNewObjectsAreAwake) {
    std::vector<std::string> seen;
    // Copies the trace at the moment of the event, so whatever seen contains had happened before
    // the handler ran.
    SceneManager::sceneLoaded().Add([&](Scene& scene, LoadSceneMode mode) {
        seen.push_back(std::to_string(scene.buildIndex) +
                       (mode == LoadSceneMode::Single ? "S" : "A"));
        seen.insert(seen.end(), trace.begin(), trace.end());
    });
    SceneManager::LoadScene(1);
    Frames(1);
    EXPECT_THAT(seen, ElementsAre("1S", "S1.Awake", "S1.OnEnable"));

    seen.clear();
    trace.clear();
    SceneManager::LoadScene(2, LoadSceneMode::Additive);
    Frames(1);
    // Scene 1 was loaded without a frame after it, so its Start falls into this one. No OnDisable
    // follows, because the additive load leaves it in place.
    EXPECT_THAT(seen, ElementsAre("2A", "S1.Start", "S1.Update", "S1.LateUpdate", "S2.Awake",
                                  "S2.OnEnable"));
}

TEST_F(SceneManagerTest, ObjectsCreatedInAwakeDuringABuildJoinTheNewScene) {
    extra[2] = [this](GameObject*) {
        // The hook runs during the build, before the probe's Awake, so this assignment is in time.
        // Spawned is then created from Awake and must still be placed in scene 2, not in the scene
        // being replaced.
        probes[2]->onAwake = [] { GameObject::Create("Spawned")->AddComponent<Marker>(); };
    };
    LoadNow(1);
    LoadNow(2);
    GameObject* spawned = FindByName("Spawned");
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->scene(), SceneManager::GetSceneByBuildIndex(2));

    // Being replaced together with scene 2 confirms that Spawned really belonged to it.
    LoadNow(3);
    EXPECT_EQ(FindByName("Spawned"), nullptr);
}

TEST_F(SceneManagerTest, HeldAsyncLoadStopsAtNinetyPercentUntilAllowed) {
    LoadNow(1);
    AsyncOperation* op = SceneManager::LoadSceneAsync(2);
    ASSERT_NE(op, nullptr);
    // Set before any frame runs, so the load cannot complete first.
    op->allowSceneActivation = false;

    float last = -1;
    // Progress may stand still but not fall, and it must not pass 0.9 while activation is
    // withheld.
    for (int frame = 0; frame < 30; ++frame) {
        Frames(1);
        EXPECT_GE(op->progress, last);
        EXPECT_LE(op->progress, 0.9f);
        last = op->progress;
    }
    EXPECT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_FALSE(SceneManager::IsLoaded(2));
    EXPECT_NE(FindByName("Root1"), nullptr);
    EXPECT_THAT(trace, Not(Contains("S2.Awake")));

    // Starts as true so that the check below fails if the hook is never called.
    bool loadedDuringFrame = true;
    // LateUpdate of the old scene sees scene 2 still absent, which places the activation later in
    // the same frame.
    probes[1]->onLateUpdate = [&] { loadedDuringFrame = SceneManager::IsLoaded(2); };
    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_FALSE(loadedDuringFrame);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(op->progress, 1.0f);
    EXPECT_TRUE(SceneManager::IsLoaded(2));
    EXPECT_EQ(FindByName("Root1"), nullptr);
}

TEST_F(SceneManagerTest, AsyncLoadProgressRisesThenCompletesOnItsOwn) {
    AsyncOperation* op = SceneManager::LoadSceneAsync(1);
    std::vector<float> progress;
    // The limit of 20 frames turns a load that never completes into a failed assertion instead of
    // an endless loop.
    while (!op->isDone && progress.size() < 20) {
        Frames(1);
        progress.push_back(op->progress);
    }
    ASSERT_TRUE(op->isDone);
    ASSERT_GE(progress.size(), 2u);
    // Leaves out the last entry, the jump to 1.0, which is checked on its own. The size assertion
    // above also keeps the size() - 2 index valid.
    for (std::size_t i = 1; i + 1 < progress.size(); ++i) EXPECT_GT(progress[i], progress[i - 1]);
    EXPECT_LT(progress[progress.size() - 2], 0.9f);
    EXPECT_EQ(progress.back(), 1.0f);
}

TEST_F(SceneManagerTest, AdditiveLoadAndUnloadLeaveTheOtherSceneAlone) {
    LoadNow(2);
    LoadNow(3, LoadSceneMode::Additive);
    EXPECT_THAT(SceneManager::LoadedBuildIndices(), ElementsAre(2, 3));
    // An additive load does not take over as the active scene.
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex, 2);
    EXPECT_NE(FindByName("Root2"), nullptr);
    EXPECT_EQ(FindByName("Root3")->scene(), SceneManager::GetSceneByBuildIndex(3));

    AsyncOperation* unload = SceneManager::UnloadSceneAsync(3);
    ASSERT_NE(unload, nullptr);
    EXPECT_TRUE(SceneManager::IsLoaded(3));
    Frames(1);
    EXPECT_TRUE(unload->isDone);
    EXPECT_THAT(SceneManager::LoadedBuildIndices(), ElementsAre(2));
    EXPECT_EQ(FindByName("Root3"), nullptr);
    EXPECT_NE(FindByName("Root2"), nullptr);
    // The scene being unloaded still gets its full frame, Update included, before it is disabled
    // and destroyed.
    EXPECT_THAT(trace, IsSupersetOf({"S3.Update", "S3.OnDisable", "S3.OnDestroy"}));
    EXPECT_THAT(trace, Not(Contains("S2.OnDisable")));
    EXPECT_EQ(trace.back(), "S3.OnDestroy");

    // Shows that an unloaded scene can be loaded again, and that a single load then clears both
    // loaded scenes.
    LoadNow(3, LoadSceneMode::Additive);
    LoadNow(1);
    EXPECT_THAT(SceneManager::LoadedBuildIndices(), ElementsAre(1));
}

TEST_F(SceneManagerTest, AdditiveAsyncLoadsActivateInTheOrderRequested) {
    std::vector<int> order;
    SceneManager::sceneLoaded().Add(
        [&](Scene& scene, LoadSceneMode) { order.push_back(scene.buildIndex); });
    LoadNow(0);
    AsyncOperation* first = SceneManager::LoadSceneAsync(3, LoadSceneMode::Additive);
    // Index 1 is requested after index 3, so neither the events nor the loaded list can pass by
    // being sorted by index.
    AsyncOperation* second = SceneManager::LoadSceneAsync(1, LoadSceneMode::Additive);
    for (int i = 0; i < 20 && !(first->isDone && second->isDone); ++i) Frames(1);
    // The leading 0 comes from LoadNow, which runs after the handler was added.
    EXPECT_THAT(order, ElementsAre(0, 3, 1));
    EXPECT_THAT(SceneManager::LoadedBuildIndices(), ElementsAre(0, 3, 1));
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex, 0);
}

TEST_F(SceneManagerTest, UnknownIndicesLoadNothing) {
    LoadNow(1);
    // Only 0 to 3 are registered. The synchronous call ignores the bad index, while the
    // asynchronous ones report it with a null operation.
    SceneManager::LoadScene(7);
    EXPECT_EQ(SceneManager::LoadSceneAsync(-1), nullptr);
    EXPECT_EQ(SceneManager::UnloadSceneAsync(2), nullptr);  // registered, but not loaded
    Frames(1);
    EXPECT_THAT(SceneManager::LoadedBuildIndices(), ElementsAre(1));
    EXPECT_NE(FindByName("Root1"), nullptr);
}

TEST_F(SceneManagerTest, FindObjectOfTypeSearchesEveryLoadedScene) {
    extra[1] = [](GameObject*) {
        GameObject* keeper = GameObject::Create("Keeper");
        keeper->AddComponent<Marker>();
        DontDestroyOnLoad(keeper);
    };
    extra[3] = [](GameObject* root) {
        root->AddComponent<Marker>();
        GameObject* hidden = GameObject::Create("Hidden", root);
        hidden->AddComponent<Marker>();
        hidden->SetActive(false);
    };
    LoadNow(1);
    // Replaces scene 1, so Keeper's marker is the only one left.
    LoadNow(2);
    EXPECT_EQ(FindObjectOfType<Marker>(), FindByName("Keeper")->GetComponent<Marker>());

    LoadNow(3, LoadSceneMode::Additive);
    // Counts Keeper and Root3; passing true adds the inactive Hidden and makes it three.
    EXPECT_EQ(FindObjectsOfType<Marker>().size(), 2u);
    EXPECT_EQ(FindObjectsOfType<Marker>(true).size(), 3u);

    SceneManager::UnloadSceneAsync(3);
    Frames(1);
    // Unloading scene 3 takes away both the active and the hidden marker, leaving Keeper's.
    EXPECT_EQ(FindObjectsOfType<Marker>(true).size(), 1u);
    EXPECT_EQ(FindObjectOfType<Marker>(), FindByName("Keeper")->GetComponent<Marker>());
}

}  // namespace
}  // namespace velora::test

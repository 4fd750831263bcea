// SPDX-License-Identifier: GPL-3.0-or-later
// The sun's strength follows the environment ridden, in the real gameplay scene.
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/graphics/Light.hpp"
#include "game/content/GameContent.hpp"
#include "game/run/LightSeetings.hpp"
#include "tests/game/GameplaySceneFixture.hpp"

namespace velora::test {
namespace {

// Checks that a light takes its intensity from a list indexed by the environment ridden, first in
// the full scene built from the content, then on a bare object with a list of three. Both tests
// set the static PlayerPrefHandler::enviroments before the component becomes active, since
// enabling is what applies the value.
class LightSeetingsTest : public GameplaySceneFixture {};

TEST_F(LightSeetingsTest, TheShownSunTakesTheStrengthOfTheEnvironmentRidden) {
    const auto& environments = GameContent::Get().environments;
    ASSERT_EQ(environments.size(), 4u);
    for (int e = 0; e < 4; ++e) {
        SCOPED_TRACE(environments[static_cast<std::size_t>(e)].name);
        // The fixture has already set up once for this test, so each pass clears that and starts
        // afresh; the last pass is left to the fixture's own TearDown.
        TearDown();
        SetUp();
        PlayerPrefHandler::enviroments = static_cast<PlayerPrefHandler::env>(e);
        Ride(PlayerPrefHandler::Mode::Endless, 0, 0.5);
        std::vector<LightSeetings*> shown;
        for (LightSeetings* s : FindObjectsOfType<LightSeetings>(false))
            if (s->gameObject()->activeInHierarchy()) shown.push_back(s);
        ASSERT_EQ(shown.size(), 1u) << "one environment's sun";
        EXPECT_EQ(shown[0]->intensity.size(), environments.size());
        EXPECT_FLOAT_EQ(shown[0]->usedLight->intensity,
                        shown[0]->intensity[static_cast<std::size_t>(e)]);
    }
}

TEST_F(LightSeetingsTest, EnablingSetsTheChosenValueAndAnEnvironmentPastTheListLeavesTheLight) {
    const struct {
        int environment;
        float expected;
    } cases[] = {{0, 1.5f}, {2, 0.25f}, {3, 0.8f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.environment);
        PlayerPrefHandler::enviroments = static_cast<PlayerPrefHandler::env>(c.environment);
        GameObject* o = GameObject::Create("Sun");
        // Off while the fields are filled, so the enable at the end already finds both the light
        // and the list.
        o->SetActive(false);
        auto* light = o->AddComponent<Light>();
        light->intensity = 0.8f;
        auto* strength = o->AddComponent<LightSeetings>();
        strength->usedLight = light;
        strength->intensity = {1.5f, 1, 0.25f};
        o->SetActive(true);
        EXPECT_FLOAT_EQ(light->intensity, c.expected);
    }
}

}  // namespace
}  // namespace velora::test

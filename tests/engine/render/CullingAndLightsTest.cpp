// SPDX-License-Identifier: GPL-3.0-or-later
// What a camera draws and which lights it uses; no display needed.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/graphics/Light.hpp"
#include "engine/render/Frustum.hpp"
#include "engine/render/LightSelection.hpp"
#include "engine/render/RenderQuality.hpp"

namespace velora {
namespace {

// A camera at the origin looking down +z, 90 degrees wide, 1..100 m.
Frustum AheadView() {
    // Left-handed, so +z is ahead. With 90 degrees and an aspect of 1 the side planes lie where
    // |x| or |y| equals z, which lets the cases below be worked out by hand.
    return Frustum(glm::perspectiveLH_NO(glm::radians(90.0f), 1.0f, 1.0f, 100.0f));
}

TEST(FrustumTest, KeepsWhatIsInViewAndDropsTheRest) {
    const Frustum f = AheadView();
    struct Case {
        Bounds box;
        bool visible;
    };
    // At z = 10 the right plane is at x = 10. A box centred at x = 30 is well outside it, while
    // the one centred at 11.5 counts only because its near side reaches back across the plane.
    // Testing centres alone would drop it.
    const Case cases[] = {
        {{{0, 0, 10}, {1, 1, 1}}, true},
        {{{0, 0, -10}, {1, 1, 1}}, false},            // behind
        {{{30, 0, 10}, {1, 1, 1}}, false},            // off to the right
        {{{11.5f, 0, 10}, {2, 1, 1}}, true},          // straddles the right edge
        {{{0, 0, 150}, {1, 1, 1}}, false},            // past the far plane
        {{{0, 0, 101}, {0.5f, 0.5f, 2}}, true},       // reaches back over it
        {{{0, 0, 0.2f}, {0.1f, 0.1f, 0.1f}}, false},  // nearer than the near plane
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.Intersects(c.box), c.visible) << c.box.center.x << "," << c.box.center.z;
    // The sphere reaches from z = -3 forward to z = 2, past the near plane at 1. The next one,
    // centred at -10, gets only to -5.
    EXPECT_TRUE(f.Intersects(Vector3(0, 0, -3), 5)) << "a light behind can still reach ahead";
    EXPECT_FALSE(f.Intersects(Vector3(0, 0, -10), 5));
}

class LightSelectionTest : public ::testing::Test {
  protected:
    // The tests pick from the shared list Light::enabledLights(), so a light left over from
    // another test would change the result.
    void SetUp() override { Runtime::Reset(); }
    void TearDown() override { Runtime::Reset(); }
    Light* Make(LightType type, Vector3 at, float intensity = 1, float range = 10) {
        Light* l = GameObject::Create("Light")->AddComponent<Light>();
        l->type = type;
        l->intensity = intensity;
        l->range = range;
        l->transform()->localPosition = at;
        return l;
    }
};

TEST_F(LightSelectionTest, TheNearestLocalLightsFitTheBudgetAndTheStrongestSunLeads) {
    // Made before the stronger one, so taking the first directional light found would fail.
    Light* dim = Make(LightType::Directional, {}, 0.4f);
    Light* sun = Make(LightType::Directional, {}, 1.2f);
    // The local lights are made far, near, mid, so creation order cannot pass for distance order.
    Light* far = Make(LightType::Point, {0, 0, 60});
    Light* near = Make(LightType::Spot, {0, 0, 5});
    Light* mid = Make(LightType::Point, {0, 0, 20});
    Make(LightType::Point, {0, 0, -40});                 // behind, out of reach
    // This light and the next sit at z = 8, closer than mid at 20. If either were let in, it would
    // push mid out of the budget of two.
    Make(LightType::Point, {0, 0, 8}, 0);                // switched off
    Make(LightType::Point, {0, 0, 8})->cullingMask = 0;  // lights nothing

    // The distances are 5, 20 and 60, so a budget of 2 leaves out the last. The sun is returned
    // apart and takes no local place.
    const auto pick = LightSelection::Pick(Light::enabledLights(), {0, 0, 0}, AheadView(), 2);
    EXPECT_EQ(pick.sun, sun);
    EXPECT_EQ(pick.local, (std::vector<const Light*>{near, mid}));
    // A budget larger than the number of usable lights returns just those, still nearest first.
    const auto all = LightSelection::Pick(Light::enabledLights(), {0, 0, 0}, AheadView(), 8);
    EXPECT_EQ(all.local, (std::vector<const Light*>{near, mid, far}));
    EXPECT_TRUE(
        LightSelection::Pick(Light::enabledLights(), {0, 0, 0}, AheadView(), 0).local.empty());
    (void)dim;
}

TEST(RenderQualityTest, HigherLevelsNeverDrawLess) {
    for (int level = 0; level < 2; ++level) {
        const RenderQuality lo = RenderQuality::ForLevel(level),
                            hi = RenderQuality::ForLevel(level + 1);
        EXPECT_LE(lo.maxLocalLights, hi.maxLocalLights);
        EXPECT_LE(lo.particleRate, hi.particleRate);
        EXPECT_LE(lo.drawDistance, hi.drawDistance);
        EXPECT_LE(lo.projectors, hi.projectors);
        EXPECT_LE(lo.renderTargets, hi.renderTargets);
        // The interval matters only where targets are drawn. The check above already ensures that
        // the higher level draws them too.
        if (lo.renderTargets) {
            EXPECT_GE(lo.targetInterval, hi.targetInterval) << "a mirror redrawn no more often";
        }
    }
    // Medium differs from both ends, so choosing it changes what is drawn.
    const RenderQuality low = RenderQuality::ForLevel(0), medium = RenderQuality::ForLevel(1),
                        high = RenderQuality::ForLevel(2);
    EXPECT_LT(low.maxLocalLights, medium.maxLocalLights);
    EXPECT_LT(medium.maxLocalLights, high.maxLocalLights);
    EXPECT_LT(low.drawDistance, medium.drawDistance);
    EXPECT_LT(medium.drawDistance, high.drawDistance);
    EXPECT_GT(medium.targetInterval, high.targetInterval);
    // Levels outside 0 to 2 take the nearest end: -3 acts as 0 and 9 as 2.
    EXPECT_EQ(RenderQuality::ForLevel(-3).maxLocalLights,
              RenderQuality::ForLevel(0).maxLocalLights);
    EXPECT_EQ(RenderQuality::ForLevel(9).maxLocalLights, RenderQuality::ForLevel(2).maxLocalLights);
}

}  // namespace
}  // namespace velora

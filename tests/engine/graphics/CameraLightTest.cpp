// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "GraphicsFixture.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/graphics/Camera.hpp"
#include "engine/graphics/Light.hpp"
#include "engine/graphics/RenderSettings.hpp"

namespace velora::test {
namespace {

// Checks what the camera, light and render settings components report: projection and aspect,
// which instances count as enabled or active, layer masks and fog. The tests build objects in the
// world the fixture has emptied, switch them off by object or by component, and read the static
// lists and lookups again. Those lookups are shared by the whole world, so the order of creation
// matters: the main camera is the first match, the render settings the last. The fog tests need no
// world and call a settings object directly.
class CameraTest : public GraphicsFixture {
  protected:
    Camera* MakeCamera(const char* name, const char* tag = "Untagged") {
        GameObject* o = GameObject::Create(name);
        o->tag = tag;
        return o->AddComponent<Camera>();
    }
};

TEST_F(CameraTest, ProjectsAheadToTheCentreAndRightToTheRight) {
    Camera* cam = MakeCamera("Cam");
    cam->transform()->localPosition = {0, 2, -10};
    // The camera looks along +Z from z = -10, so the third value is the distance ahead: 10 - (-10)
    // = 20.
    const Vector3 ahead = cam->WorldToViewportPoint({0, 2, 10});
    EXPECT_NEAR(ahead.x, 0.5f, 1e-5f);
    EXPECT_NEAR(ahead.y, 0.5f, 1e-5f);
    EXPECT_NEAR(ahead.z, 20, 1e-4f);
    EXPECT_GT(cam->WorldToViewportPoint({3, 2, 10}).x, 0.5f);
    EXPECT_GT(cam->WorldToViewportPoint({0, 5, 10}).y, 0.5f);
    EXPECT_LT(cam->WorldToViewportPoint({0, 2, -20}).z, 0) << "behind the camera";

    // A point at the top edge of a 60 degree view, 20 m out.
    const Vector3 edge = cam->WorldToViewportPoint({0, 2 + 20 * std::tan(glm::radians(30.0f)), 10});
    // Half of the 60 degree view is 30, and 20 * tan(30) is about 11.55 above the axis, which is
    // viewport y = 1. This relies on the camera's default field of view.
    EXPECT_NEAR(edge.y, 1, 1e-4f);

    cam->mirrored = true;
    EXPECT_LT(cam->WorldToViewportPoint({3, 2, 10}).x, 0.5f) << "a mirror swaps left and right";

    cam->transform()->SetLocalEulerAngles({0, 180, 0});
    EXPECT_NEAR(cam->WorldToViewportPoint({0, 2, -30}).z, 20, 1e-4f)
        << "turned round it looks back";
}

// The screen's picture is letterboxed to the 16:9 canvas, so a square window draws 16:9 too.
TEST_F(CameraTest, AspectIsTheCanvasOnScreenOrTheRenderTargets) {
    Camera* cam = MakeCamera("Cam");
    Screen::SetSize(1280, 720);
    EXPECT_NEAR(cam->aspect(), 16.0f / 9.0f, 1e-5f);
    Screen::SetSize(1000, 1000);
    EXPECT_NEAR(cam->aspect(), 16.0f / 9.0f, 1e-5f);
    // With a target texture set, the ratio comes from its own size, 400 / 100 = 4, and the screen
    // no longer counts.
    cam->targetTexture = 1;
    cam->targetTextureSize = {400, 100};
    EXPECT_NEAR(cam->aspect(), 4, 1e-5f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    // Made first but untagged, so it shows that the tag is checked and not just the order.
    Camera* mirror = MakeCamera("Mirror");
    Camera* first = MakeCamera("Back", "MainCamera");
    Camera* second = MakeCamera("Orbit", "MainCamera");
    EXPECT_EQ(Camera::main(), first);
    // The two ways of dropping out are both tried: an inactive object here, a disabled component
    // for the second camera.
    first->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), second);
    second->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{mirror});
}

TEST_F(CameraTest, LightsListOnlyWhileLitAndMasksPickTheirLayers) {
    GameObject* car = GameObject::Create("Car");
    Light* head = GameObject::Create("Head", car)->AddComponent<Light>();
    Light* brake = GameObject::Create("Brake", car)->AddComponent<Light>();
    EXPECT_EQ(Light::enabledLights().size(), 2u);
    // Switching off the parent takes both child lights off the list, though neither was disabled
    // itself.
    car->SetActive(false);
    EXPECT_TRUE(Light::enabledLights().empty());
    car->SetActive(true);
    brake->SetEnabled(false);
    EXPECT_EQ(Light::enabledLights(), std::vector<Light*>{head});
    Runtime::Reset();
    EXPECT_TRUE(Light::enabledLights().empty()) << "a cleared world leaves no stale lights";

    // Stands alone without a game object, as the layer check needs nothing but the mask. Bit n of
    // the mask stands for layer n, so 1 << 9 lights layer 9 and not 8.
    Light l;
    EXPECT_TRUE(l.Lights(0));
    l.cullingMask = 0;
    EXPECT_FALSE(l.Lights(0)) << "the traffic cars' lamps light no layers";
    l.cullingMask = 1 << 9;
    EXPECT_TRUE(l.Lights(9));
    EXPECT_FALSE(l.Lights(8));
}

TEST_F(CameraTest, TheLastEnabledRenderSettingsApplyAndDefaultsOtherwise) {
    // Taken while no component exists. The address is kept to show that the same fallback object
    // comes back after the reset.
    const RenderSettings& defaults = RenderSettings::active();
    auto* menu = GameObject::Create("MenuLook")->AddComponent<RenderSettings>();
    menu->fogColor = Color::Red();
    auto* ride = GameObject::Create("RideLook")->AddComponent<RenderSettings>();
    ride->fogColor = Color::Black();
    EXPECT_EQ(&RenderSettings::active(), ride);
    ride->gameObject()->SetActive(false);
    EXPECT_EQ(&RenderSettings::active(), menu);
    Runtime::Reset();
    EXPECT_EQ(&RenderSettings::active(), &defaults);
}

struct FogCase {
    FogMode mode;
    float distance;
    float visibility;
};

class FogTest : public ::testing::TestWithParam<FogCase> {};

TEST_P(FogTest, VisibilityFallsWithDistance) {
    RenderSettings s;
    s.fogMode = GetParam().mode;
    s.fogStartDistance = 100;
    s.fogEndDistance = 300;
    s.fogDensity = 0.01f;
    // Linear fog at 200 gives (300 - 200) / (300 - 100) = 0.5, held at 1 before the start and 0
    // past the end. At 200 with density 0.01 the exponent is 2, and the squared mode makes it 4,
    // hence exp(-4).
    EXPECT_NEAR(s.FogVisibility(GetParam().distance), GetParam().visibility, 1e-4f);
    // Switching fog off must give full visibility in each mode and at each distance tried.
    s.fog = false;
    EXPECT_EQ(s.FogVisibility(GetParam().distance), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, FogTest,
    ::testing::Values(FogCase{FogMode::Linear, 50, 1}, FogCase{FogMode::Linear, 200, 0.5f},
                      FogCase{FogMode::Linear, 400, 0},
                      FogCase{FogMode::Exponential, 100, std::exp(-1.0f)},
                      FogCase{FogMode::ExponentialSquared, 100, std::exp(-1.0f)},
                      FogCase{FogMode::ExponentialSquared, 200, std::exp(-4.0f)}));

}  // namespace
}  // namespace velora::test

// SPDX-License-Identifier: GPL-3.0-or-later
// The 3D picture in a real window: lit boxes where the camera says, the screenshot, the
// quality levels, the light pool and the mirror camera.
#include <cstdio>
#include <fstream>
#include <set>

#include "WindowedFixture.hpp"
#include "engine/graphics/Light.hpp"
#include "engine/graphics/MeshBuilder.hpp"
#include "engine/graphics/MeshFilter.hpp"
#include "engine/graphics/MeshRenderer.hpp"
#include "engine/graphics/ParticleSystem.hpp"
#include "engine/graphics/Projector.hpp"
#include "engine/graphics/RenderSettings.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"

// Mesa, LLVM, X and fontconfig keep caches for the life of the process; they are not ours.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer looks this function up by its exact C name and reads one pattern per line. A
    // leak is left out of the report when a pattern matches a function, source file or module in
    // its allocation stack. The adjacent literals join into one string.
    return "leak:libGLX_mesa\nleak:libLLVM\nleak:libgallium\nleak:swrast_dri\nleak:libX11\nleak:"
           "libxcb\n"
           "leak:libfontconfig\nleak:libdbus\nleak:libSDL2\nleak:libEGL_mesa\n";
}

namespace velora::test {
namespace {

// The tests place boxes, lamps and cameras in an empty world, draw, and read the pixel where a
// world point lands. Looking points up through the camera keeps the checks free of hand-computed
// screen positions. The renderer's stats are read after a frame and describe that frame.
class WindowedSceneTest : public WindowedFixture {
  protected:
    static MeshRenderer* Box(const char* name, Vector3 at, Vector3 size, Color color,
                             int layer = 0) {
        GameObject* o = GameObject::Create(name);
        o->layer = layer;
        o->transform()->localPosition = at;
        // All boxes share one unit mesh, built on first use, and take their size from the
        // transform's scale. The position is the box's centre: one unit high at y -0.5 puts the
        // top face at y 0, where the tests sample floors and roads.
        static const auto unit = MeshBuilder().Box({0, 0, 0}, {1, 1, 1}).Build("Unit box");
        o->transform()->localScale = size;
        return MeshRenderer::Attach(o, unit, {Material(color)});
    }
    static Light* Sun(float intensity = 1) {
        GameObject* o = GameObject::Create("Sun");
        // A positive x angle tips the light downwards, so it shines on top faces.
        o->transform()->SetLocalEulerAngles({50, -30, 0});
        Light* l = o->AddComponent<Light>();
        l->type = LightType::Directional;
        l->intensity = intensity;
        return l;
    }
};

TEST_F(WindowedSceneTest, ALitBoxShowsWhereTheCameraProjectsItAndTheScreenshotKeepsTheFrame) {
    Camera* cam = MainCamera({0, 2, -8});
    Sun();
    Box("Floor", {0, -0.5f, 20}, {40, 1, 60}, {0.45f, 0.45f, 0.45f, 1});
    Box("Red box", {2.5f, 1, 4}, {1.5f, 1.5f, 1.5f}, {0.9f, 0.08f, 0.08f, 1});
    Draw();
    ASSERT_EQ(width_, kWidth);
    ASSERT_EQ(height_, kHeight);

    EXPECT_TRUE(PixelAt(*cam, {2.5f, 1, 4}).Mostly('r')) << "the box, right of centre";
    EXPECT_FALSE(PixelAt(*cam, {-2.5f, 1, 4}).Mostly('r')) << "nothing red on the left";
    const Rgb sky = Pixel(kWidth / 2, 2);
    EXPECT_GT(sky.b, sky.r) << "the sky overhead";
    const Rgb floor = PixelAt(*cam, {-3, 0, 6});
    // Red and blue only have to be close, because the light may tint the grey a little.
    EXPECT_NEAR(floor.r, floor.b, 20) << "a grey floor stays grey";
    // Every seventh pixel in both directions gives 92 x 52 = 4784 samples, enough to tell a shaded
    // scene from a cleared window.
    std::set<int> colours;
    for (int y = 0; y < height_; y += 7)
        for (int x = 0; x < width_; x += 7) {
            const Rgb p = Pixel(x, y);
            // Packs the three 8-bit channels into one number, so that the set counts distinct
            // colours.
            colours.insert(p.r << 16 | p.g << 8 | p.b);
        }
    EXPECT_GT(colours.size(), 20u) << "not a blank picture";

    const std::string file = ::testing::TempDir() + "velora-render-test.png";
    std::string error;
    ASSERT_TRUE(host_->Screenshot(file, &error)) << error;
    std::ifstream png(file, std::ios::binary);
    // A PNG starts with an 8-byte signature, then the header chunk's length and type at 4 bytes
    // each, so the width is at byte 16 and the height at byte 20.
    unsigned char header[24] = {};
    png.read(reinterpret_cast<char*>(header), sizeof header);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(header + 1), 3), "PNG");
    // PNG stores numbers with the high byte first: 640 is 00 00 02 80, or 2 * 256 + 128.
    const auto be32 = [&](int at) {
        return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
    };
    EXPECT_EQ(be32(16), kWidth);
    EXPECT_EQ(be32(20), kHeight);
    std::remove(file.c_str());

    // A failed write must return false and name the path in its message.
    EXPECT_FALSE(host_->Screenshot("/no/such/folder/shot.png", &error));
    EXPECT_NE(error.find("/no/such/folder"), std::string::npos) << error;
    host_->Present();
}

TEST_F(WindowedSceneTest, LocalLightsAreDrawnOnlyAtHigherQuality) {
    Camera* cam = MainCamera({0, 4, 0}, {30, 0, 0});
    auto* look = GameObject::Create("Night")->AddComponent<RenderSettings>();
    // With hardly any ambient light, no sun and no fog, the brightness of the road comes almost
    // entirely from the lamp.
    look->ambientLight = {0.05f, 0.05f, 0.05f, 1};
    look->fog = false;
    Box("Road", {0, -0.5f, 20}, {30, 1, 60}, {0.6f, 0.6f, 0.6f, 1});
    GameObject* lamp = GameObject::Create("Street lamp");
    lamp->transform()->localPosition = {0, 1.5f, 9};
    Light* l = lamp->AddComponent<Light>();
    l->range = 8;
    l->intensity = 2;

    Device::SetQualityLevel(2);
    Draw();
    const Rgb lit = PixelAt(*cam, {0, 0, 9});
    // Nothing but the quality level changes between the two frames, so the difference in
    // brightness is the lamp's doing.
    Device::SetQualityLevel(0);
    Draw();
    const Rgb dark = PixelAt(*cam, {0, 0, 9});
    EXPECT_GT(lit.brightness(), dark.brightness() + 150) << lit.r << " vs " << dark.r;
    // These stats belong to the second frame, the one at the lowest quality.
    EXPECT_EQ(host_->renderer().stats().localLights, 0);
}

// A backdrop around the camera (the horizon's far ground) is left to the sun and drawn after
// what stands on it; a mesh that takes lamps is lit by the same lamp.
TEST_F(WindowedSceneTest, ABackdropTakesNoLampAndStillLiesBehindWhatStandsOnIt) {
    Camera* cam = MainCamera({0, 4, 0}, {30, 0, 0});
    auto* look = GameObject::Create("Night")->AddComponent<RenderSettings>();
    look->ambientLight = {0.05f, 0.05f, 0.05f, 1};
    look->fog = false;
    MeshRenderer* backdrop = Box("Far ground", {0, -0.5f, 0}, {400, 1, 400}, {0.6f, 0.6f, 0.6f, 1});
    backdrop->receiveLights = false;
    // Places the ground after the meshes of the default order, so only the depth test can keep it
    // from covering the red box.
    backdrop->sortingOrder = 1;
    // This block's top is at y 1, not 0, which is why it is sampled at that height below.
    Box("Road", {4, 0.5f, 9}, {3, 1, 3}, {0.6f, 0.6f, 0.6f, 1});
    Box("Red box", {-2, 1, 12}, {1, 2, 1}, {0.9f, 0.08f, 0.08f, 1});
    // The two lamps are alike and mirror each other, one over bare backdrop and one over the
    // block, so the backdrop's darkness cannot come from a missing lamp.
    for (float x : {-4.0f, 4.0f}) {
        GameObject* lamp = GameObject::Create("Lamp");
        lamp->transform()->localPosition = {x, 2.5f, 9};
        Light* l = lamp->AddComponent<Light>();
        l->range = 8;
        l->intensity = 2;
    }
    Draw();
    EXPECT_LT(PixelAt(*cam, {-4, 0, 9}).brightness(), 60) << "the backdrop under a lamp";
    EXPECT_GT(PixelAt(*cam, {4, 1, 9}).brightness(), 200) << "a mesh under a lamp";
    EXPECT_TRUE(PixelAt(*cam, {-2, 1, 12}).Mostly('r')) << "drawn last, yet behind the box";
}

// Particles out of view are not drawn: a mirror looking back skips the snow ahead.
TEST_F(WindowedSceneTest, OnlyTheParticlesInViewAreDrawn) {
    MainCamera({0, 0, 0});
    auto* snow = GameObject::Create("Snow")->AddComponent<ParticleSystem>();
    snow->transform()->localPosition = {0, 0, 20};
    // At 60 frames a second this is two particles a frame, about 60 after the first 30 frames.
    // With a life of 2 seconds no more than about 240 exist at once, so the limit of 500 never
    // cuts in.
    snow->emissionRate = 120;
    snow->startLifetime = 2;
    snow->startSpeed = 0;
    snow->maxParticles = 500;
    for (int i = 0; i < 30; ++i) Draw();
    const int ahead = host_->renderer().stats().particles;
    EXPECT_GT(ahead, 20);
    snow->transform()->localPosition = {0, 0, -20};
    // 150 frames are 2.5 seconds, longer than a particle's life, so those left ahead of the camera
    // are gone by the end.
    for (int i = 0; i < 150; ++i) Draw();  // the ones ahead have gone, new ones are behind
    EXPECT_EQ(host_->renderer().stats().particles, 0);
}

TEST_F(WindowedSceneTest, TheLightPoolTintsTheRoadUnderItAndFollowsItsSharedMaterial) {
    Camera* cam = MainCamera({0, 5, 0}, {35, 0, 0});
    Sun();
    Box("Road", {0, -0.5f, 20}, {30, 1, 60}, {0.5f, 0.5f, 0.5f, 1});
    GameObject* pool = GameObject::Create("Light pool");
    pool->transform()->localPosition = {0, 2, 10};
    pool->transform()->SetLocalEulerAngles({90, 0, 0});  // facing down
    auto* projector = pool->AddComponent<Projector>();
    // The test and the projector hold the same material, so the colour change further down needs
    // no new assignment.
    auto tint = std::make_shared<Material>(Color{0, 1, 1, 1});
    projector->material = tint;
    projector->orthographicSize = 1.5f;

    Draw();
    const Rgb under = PixelAt(*cam, {0, 0, 10});
    // The tint has no red, so green must stand out clearly over the grey road.
    EXPECT_GT(under.g, under.r * 2) << "cyan under the projector";
    // Four units to the side is well beyond the projector's size of 1.5.
    const Rgb beside = PixelAt(*cam, {4, 0, 10});
    EXPECT_NEAR(beside.g, beside.r, 15) << "plain road outside the pool";

    tint->color = {1, 0, 0, 1};
    Draw();
    EXPECT_TRUE(PixelAt(*cam, {0, 0, 10}).Mostly('r'))
        << "tinting the shared material shows at once";
}

TEST_F(WindowedSceneTest, AMirrorCameraFeedsItsRenderTargetToARawImage) {
    constexpr int kMirrorLayer = 8;
    Camera* main = MainCamera({0, 2, -8});
    // Every layer except the mirror's, so the main camera cannot see the plate directly.
    main->cullingMask = ~(1 << kMirrorLayer);
    // A plain grey background keeps the blue of the sky out of the checks below.
    main->clearFlags = CameraClearFlags::SolidColor;
    main->backgroundColor = {0.1f, 0.1f, 0.1f, 1};
    Sun();
    // Only the mirror sees this one-sided plate; it shows only if culling follows the flip.
    GameObject* plate = GameObject::Create("Plate");
    plate->layer = kMirrorLayer;
    plate->transform()->localPosition = {0, 0, 40};
    MeshRenderer::Attach(plate, MeshBuilder().Quad({0, 0, 0}, {6, 6}).Build("Plate"),
                         {Material({0.1f, 0.2f, 1, 1})});

    GameObject* mirror = GameObject::Create("Mirror Camera");
    mirror->transform()->localPosition = {0, 6, 40};
    mirror->transform()->SetLocalEulerAngles({90, 0, 0});
    Camera* mc = mirror->AddComponent<Camera>();
    // This number links the camera to the RawImage below, which shows the target with the same
    // number.
    mc->targetTexture = 1;
    mc->targetTextureSize = {256, 128};
    mc->cullingMask = 1 << kMirrorLayer;
    mc->clearFlags = CameraClearFlags::SolidColor;
    mc->backgroundColor = Color::Black();
    // Flipping the picture reverses the winding of each triangle, so face culling has to be
    // reversed too or the plate would vanish.
    mc->mirrored = true;

    GameObject* canvas = GameObject::Create("HUD");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    GameObject* view = GameObject::Create("Mirror", canvas);
    // The anchor puts the centre at 0.5 * 1920 = 960 and 0.85 * 1080 = 918, the canvas point
    // sampled below. The 2:1 shape matches the 256x128 target.
    view->AddComponent<RectTransform>()->Place({0.5f, 0.85f}, {0, 0}, {480, 240});
    view->AddComponent<RawImage>()->renderTarget = 1;

    Draw();
    EXPECT_TRUE(PixelAtCanvas({960, 918}).Mostly('b')) << "the plate, seen in the mirror";
    EXPECT_FALSE(PixelAt(*main, {0, 0, 40}).Mostly('b'))
        << "the main camera skips the mirror's layer";

    Device::SetQualityLevel(0);
    Draw();
    EXPECT_FALSE(PixelAtCanvas({960, 918}).Mostly('b')) << "low quality draws no mirror";
}

// A mesh of several opaque materials goes in one draw, each submesh still in its own colour,
// even where two submeshes share vertices.
TEST_F(WindowedSceneTest, AMeshOfTwoMaterialsIsOneDrawInBothColours) {
    Camera* cam = MainCamera({0, 0, 0});
    Sun();
    // Turned by -90 degrees about x so that its one visible side faces the camera at the origin.
    const auto quad = MeshBuilder().Quad({0, 0, 10}, {6, 6}, 0, {-90, 0, 0}).Build("Quad");
    GameObject* o = GameObject::Create("Two colours");
    auto* r = MeshRenderer::Attach(o, quad, {Material({0.9f, 0.1f, 0.1f, 1})});
    Draw();
    // The count for a single material is the baseline, since the frame may contain draws besides
    // the quad.
    const int oneMaterial = host_->renderer().stats().drawCalls;

    const std::vector<std::uint32_t> t = quad->GetTriangles(0);
    ASSERT_EQ(t.size(), 6u);
    // Works on a copy, which keeps the original's vertices. The two triangles then become separate
    // submeshes that still share the corners on the diagonal.
    auto split = std::make_shared<Mesh>(*quad);
    split->SetTriangles({t[0], t[1], t[2]}, 0);
    split->SetTriangles({t[3], t[4], t[5]}, 1);
    o->GetComponent<MeshFilter>()->mesh = split;
    r->materials = {Material({0.9f, 0.1f, 0.1f, 1}), Material({0.1f, 0.1f, 0.9f, 1})};
    Draw();
    EXPECT_EQ(host_->renderer().stats().drawCalls, oneMaterial);
    int red = 0, blue = 0;
    // The corners lie 2.2 from the centre of a quad reaching 3. Which triangle covers which corner
    // depends on the diagonal, so the test asks for at least one corner of each colour.
    for (Vector2 corner :
         {Vector2(-2.2f, -2.2f), Vector2(2.2f, -2.2f), Vector2(2.2f, 2.2f), Vector2(-2.2f, 2.2f)}) {
        const Rgb p = PixelAt(*cam, {corner.x, corner.y, 10});
        red += p.Mostly('r');
        blue += p.Mostly('b');
    }
    EXPECT_GE(red, 1);
    EXPECT_GE(blue, 1);
}

// A shader compiled in the middle of a ride is a visible hitch on a software renderer: the
// frames before it (a garage with its fog off) build every variant the ride can need.
TEST_F(WindowedSceneTest, AFoggyLitSceneAfterTheWarmUpFramesBuildsNoProgram) {
    Device::SetQualityLevel(1);
    Camera* cam = MainCamera({0, 4, 0}, {30, 0, 0});
    auto* look = GameObject::Create("Look")->AddComponent<RenderSettings>();
    // The fog is off but its mode is already the one used later, as in a scene about to be left
    // for a foggy one.
    look->fog = false;
    look->fogMode = FogMode::Linear;
    int frames = 0;
    // Runs at least three frames and then on until one builds no program. The limit of 2000 turns
    // an endless warm-up into a failure instead of a hang.
    do {
        Runtime::Frame(1.0 / 60);
    } while ((++frames < 3 || host_->renderer().stats().programsBuilt > 0) && frames < 2000);
    ASSERT_LT(frames, 2000) << "the warm-up never ends";

    look->fog = true;
    // Linear fog from 10 to 80 would be half strength at distance 45.
    look->fogStartDistance = 10;
    look->fogEndDistance = 80;
    Box("Road", {0, -0.5f, 20}, {30, 1, 60}, {0.6f, 0.6f, 0.6f, 1});
    // Three lamps near each other along the road, so that the scene needs lighting by several
    // local lights at once.
    for (float z : {6.0f, 9.0f, 12.0f}) {
        GameObject* lamp = GameObject::Create("Lamp");
        lamp->transform()->localPosition = {0, 1.5f, z};
        Light* l = lamp->AddComponent<Light>();
        l->range = 8;
    }
    GameObject* pool = GameObject::Create("Light pool");
    pool->transform()->localPosition = {0, 2, 10};
    pool->transform()->SetLocalEulerAngles({90, 0, 0});
    // The projector adds its own kind of drawing to the fog and the lamps, all in the same first
    // frame.
    pool->AddComponent<Projector>()->material = std::make_shared<Material>(Color{0, 1, 1, 1});
    Draw();
    EXPECT_EQ(host_->renderer().stats().localLights, 3);
    // The count covers the last frame only, which is also what lets the warm-up loop wait for it
    // to reach zero.
    EXPECT_EQ(host_->renderer().stats().programsBuilt, 0);
    // Without this check, a frame that drew nothing could also pass with no program built.
    EXPECT_GT(PixelAt(*cam, {0, 0, 10}).g, 0) << "the scene is drawn";
}

}  // namespace
}  // namespace velora::test

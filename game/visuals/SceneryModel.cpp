// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/visuals/SceneryModel.hpp"

#include <algorithm>
#include <random>

#include "engine/core/GameObject.hpp"
#include "engine/graphics/Light.hpp"
#include "engine/graphics/MeshBuilder.hpp"
#include "engine/graphics/MeshRenderer.hpp"
#include "engine/graphics/ParticleSystem.hpp"
#include "engine/graphics/RenderSettings.hpp"
#include "game/visuals/VisualKit.hpp"

namespace velora {

namespace {
using namespace VisualKit;

// Slots after the environment's own scenery colours.
struct Slots {
    int colors;  // sceneryColors occupy 0 .. colors-1
    // These offsets follow the order in which SceneryMaterials adds its materials, so a change in
    // one needs the same in the other. With three scenery colours the trunk is slot 3 and the
    // field slot 9.
    int trunk() const { return colors; }
    int snow() const { return colors + 1; }
    int window() const { return colors + 2; }
    int neon() const { return colors + 3; }
    int pole() const { return colors + 4; }
    int lamp() const { return colors + 5; }
    int field() const { return colors + 6; }
};

// One seeded generator serves a whole piece of roadside, so the same seed and settings repeat the
// same layout. Adding, dropping or moving a draw shifts all that is placed after it.
class Placer {
  public:
    explicit Placer(std::uint32_t seed) : random_(seed) {}
    float Range(float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(random_);
    }
    // Gives 0 to n - 1. For n of 1 or less it returns 0 without a draw, since the distribution
    // needs its upper bound not to lie below its lower one.
    int Pick(int n) { return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(random_); }

  private:
    std::minstd_rand random_;
};

void Tree(MeshBuilder& b, Placer& p, const Slots& s, Vector3 at) {
    // At h = 5 the trunk ends at 2, the lower cone widens up to 3.5 and the upper one narrows to
    // the top at 5.
    const float h = p.Range(4, 7.5f), r = h * p.Range(0.3f, 0.4f);
    b.Cylinder(at + Vector3(0, h * 0.2f, 0), 0.22f, h * 0.4f, 6, s.trunk());
    const int leaf = p.Pick(s.colors);
    // Two cones base to base make a low-poly crown.
    b.Cylinder(at + Vector3(0, h * 0.55f, 0), 0.15f, h * 0.3f, 7, leaf, {}, r);
    b.Cylinder(at + Vector3(0, h * 0.85f, 0), r, h * 0.3f, 7, leaf, {}, 0.1f);
}

void Pine(MeshBuilder& b, Placer& p, const Slots& s, Vector3 at) {
    const float h = p.Range(6, 11);
    b.Cylinder(at + Vector3(0, h * 0.1f, 0), 0.2f, h * 0.2f, 6, s.trunk());
    const int leaf = p.Pick(s.colors);
    for (int tier = 0; tier < 3; ++tier) {
        // Tiers start at 0.15, 0.4 and 0.65 of the height and are each 0.34 tall, so they overlap
        // and the last ends at 0.99.
        const float base = h * (0.15f + 0.25f * static_cast<float>(tier));
        const float r = h * (0.28f - 0.07f * static_cast<float>(tier));
        b.Cylinder(at + Vector3(0, base + h * 0.17f, 0), r, h * 0.34f, 7, leaf, {}, 0);
        // The cap's base is wider than the cone at that level, and its tip just clears the cone's,
        // so the snow shows all round.
        b.Cylinder(at + Vector3(0, base + h * 0.3f, 0), r * 0.42f, h * 0.09f, 7, s.snow(), {}, 0);
    }
}

// Windows face the road: `side` is -1 for blocks left of it, 1 for the right.
void Block(MeshBuilder& b, Placer& p, const Slots& s, Vector3 at, float side, float depthAlong) {
    const float w = p.Range(9, 14), d = std::min(depthAlong, p.Range(10, 16)), h = p.Range(12, 42);
    b.Box(at + Vector3(0, h / 2, 0), {w, h, d}, p.Pick(s.colors));
    b.Box(at + Vector3(0, h + 0.6f, 0), {w * 0.5f, 1.2f, d * 0.4f}, s.pole());  // roof plant
    // The wall nearest the road, plus half a pane's thickness: a right-hand block 10 wide at x =
    // 20 has its windows centred at 14.97.
    const float face = at.x - side * (w / 2 + 0.03f);
    // Rows start 3 m up and stop short of the roof; each place draws once, and about seven in ten
    // get a window.
    for (float y = 3; y < h - 2; y += 3.2f)
        for (float z = -d / 2 + 1.5f; z < d / 2 - 1.2f; z += 2.6f)
            if (p.Range(0, 1) < 0.7f)
                b.Box({face, at.y + y, at.z + z}, {0.06f, 1.5f, 1.4f}, s.window());
}

void Warehouse(MeshBuilder& b, Placer& p, const Slots& s, Vector3 at, float side,
               float depthAlong) {
    const float w = p.Range(14, 22), d = std::min(depthAlong, p.Range(16, 26)), h = p.Range(8, 12);
    b.Box(at + Vector3(0, h / 2, 0), {w, h, d}, p.Pick(s.colors));
    // Two high and centred one above the walls, so the roof starts exactly at their top.
    b.TaperedBox(at + Vector3(0, h + 1, 0), {w, 2, d}, {0.3f, 1}, s.pole());  // pitched roof
    const float face = at.x - side * (w / 2 + 0.05f);
    b.Box({face, at.y + h - 0.6f, at.z}, {0.1f, 0.3f, d * 0.9f}, s.neon());
    // A container stack in front.
    for (int level = 0; level < 1 + p.Pick(3); ++level)
        b.Box({face - side * 4, at.y + 1.3f + 2.6f * static_cast<float>(level),
               at.z + p.Range(-4, 4)},
              {2.4f, 2.6f, 6}, p.Pick(s.colors));
}

void Field(MeshBuilder& b, Placer& p, const Slots& s, Vector3 at, float length) {
    // The sheet's top is at 0.02, above the ground's -0.05, so the field shows instead of being
    // buried.
    b.Box(at + Vector3(0, -0.02f, 0), {p.Range(30, 60), 0.08f, length * p.Range(0.4f, 0.9f)},
          s.field());
}

std::vector<Material> SceneryMaterials(const Environment& e) {
    const bool dark = IsDark(e.dayOrNight);
    std::vector<Material> m;
    for (const Color& c : e.sceneryColors) m.push_back(Matte(c));
    // Without scenery colours a single grey fills slot 0, matching the minimum of one that
    // BuildSceneryModel counts, so the later slots still line up.
    if (m.empty()) m.push_back(Matte({0.4f, 0.4f, 0.4f, 1}));
    m.push_back(Matte({0.36f, 0.25f, 0.16f, 1}));                             // trunk
    m.push_back(Matte({0.95f, 0.96f, 1, 1}));                                 // snow
    // Windows and lamp heads follow the hour, while the neon glows the same by day and night.
    m.push_back(Glowing({1, 0.86f, 0.55f, 1}, dark ? 0.9f : 0.15f));          // windows
    m.push_back(Glowing({0.2f, 0.95f, 1, 1}, 1.4f));                          // neon
    m.push_back(Matte({0.3f, 0.31f, 0.33f, 1}));                              // poles, roofs
    m.push_back(Glowing({1, 0.9f, 0.7f, 1}, dark ? 1.5f : 0.1f));             // lamp heads
    m.push_back(Matte(Mix(e.groundColor, {0.75f, 0.65f, 0.25f, 1}, 0.35f)));  // fields
    return m;
}

void StreetLights(GameObject* root, MeshBuilder& b, const Slots& s, const Environment& e,
                  float length, float half) {
    // Zero or less means no lamps, and it would also keep the loop below from ever reaching the
    // end.
    if (e.streetLightSpacing <= 0) return;
    int n = 0;
    // Starting at half the spacing keeps it even across pieces: 60 on a length of 120 gives lamps
    // at 30 and 90.
    for (float z = e.streetLightSpacing / 2; z < length; z += e.streetLightSpacing, ++n) {
        const float side = n % 2 == 0 ? -1.0f : 1.0f;
        // The pole stands 1.2 outside the half width and its arm reaches 2.2 back, so the lamp
        // hangs 1 m inside the edge.
        const float x = side * (half + 1.2f);
        b.Cylinder({x, 4, z}, 0.12f, 8, 6, s.pole());
        b.Beam({x, 7.9f, z}, {x - side * 2.2f, 7.9f, z}, {0.12f, 0.12f}, s.pole());
        b.Box({x - side * 2.2f, 7.75f, z}, {0.7f, 0.18f, 0.35f}, s.lamp());
        if (!IsDark(e.dayOrNight)) continue;  // street lamps are off by day
        // Pitched by 90 degrees to shine straight down, from a little below the lamp head.
        GameObject* lamp = Empty("Street Light", root, {x - side * 2.2f, 7.5f, z}, {90, 0, 0});
        Light* l = lamp->AddComponent<Light>();
        l->type = LightType::Spot;
        l->spotAngle = 110;
        l->range = 16;
        l->intensity = 1.3f;
        l->color = {1, 0.85f, 0.6f, 1};
        l->drawHalo = true;
    }
}
}  // namespace

GameObject* BuildSceneryModel(GameObject* parent, const Environment& e, float length, float half,
                              std::uint32_t seed) {
    GameObject* root = Empty("Scenery", parent);
    Placer p(seed);
    const Slots s{static_cast<int>(std::max<std::size_t>(e.sceneryColors.size(), 1))};
    MeshBuilder b;
    // The floor keeps the walk along the road moving, as a step can shrink to 0.8 of the spacing,
    // 3.2 at the least.
    const float spacing = std::max(e.scenerySpacing, 4.0f);
    // However small the setback asked for, placing starts at least 3 m outside the half width.
    const float setback = std::max(e.scenerySetback, half + 3);
    for (float side : {-1.0f, 1.0f}) {
        for (float z = p.Range(0, spacing / 2); z < length; z += spacing * p.Range(0.8f, 1.2f)) {
            const float x = side * (setback + p.Range(0, 4));
            if (e.scenery == "buildings") {
                // The centre moves 6 further out because a block can be 14 wide and would
                // otherwise reach well towards the road.
                Block(b, p, s, {x + side * 6, 0, z}, side, spacing * 0.9f);
            } else if (e.scenery == "warehouses") {
                Warehouse(b, p, s, {x + side * 10, 0, z}, side, spacing * 0.9f);
            } else if (e.scenery == "pines") {
                Pine(b, p, s, {x, 0, z});
                Pine(b, p, s, {x + side * p.Range(8, 20), 0, z + p.Range(-4, 4)});
            } else {
                // Any other scenery name ends up here, so trees are the default.
                Tree(b, p, s, {x, 0, z});
                if (p.Range(0, 1) < 0.5f)
                    Tree(b, p, s, {x + side * p.Range(10, 25), 0, z + p.Range(-5, 5)});
                if (p.Range(0, 1) < 0.4f) Field(b, p, s, {x + side * 35, 0, z}, length);
            }
        }
    }
    // Makes no random draws, so lamps leave the layout as it is; the poles join the same mesh.
    StreetLights(root, b, s, e, length, half);
    if (!b.empty())
        MeshObject("Roadside", root, b.Build("Scenery " + e.name), SceneryMaterials(e))
            ->receiveProjectors = false;
    return root;
}

Light* BuildEnvironmentLighting(GameObject* parent, const Environment& e) {
    GameObject* o = Empty("Environment Look", parent);
    auto* settings = o->AddComponent<RenderSettings>();
    settings->skyColor = e.skyColor;
    settings->fogColor = e.fogColor;
    // Fog needs an end beyond its start; equal distances switch it off.
    settings->fog = e.fogEnd > e.fogStart;
    settings->fogMode = FogMode::Linear;
    settings->fogStartDistance = e.fogStart;
    settings->fogEndDistance = e.fogEnd;
    settings->ambientLight = e.ambientColor;
    const bool night = e.dayOrNight == DayOrNight::Night;
    GameObject* sunObject = Empty(night ? "Moon" : "Sun", o, {}, {night ? 35.0f : 50.0f, -30, 0});
    Light* sun = sunObject->AddComponent<Light>();
    sun->type = LightType::Directional;
    sun->color = e.sunColor;
    sun->intensity = e.lightIntensity;
    return sun;
}

Environment AtNight(Environment e) {
    // An environment already at night comes back unchanged, so a second call does not darken it
    // again. The argument is a copy, and the caller's own stays as it was.
    if (e.dayOrNight == DayOrNight::Night) return e;
    const auto dusk = [](Color c, float f) { return Color{c.r * f, c.g * f, c.b * f, c.a}; };
    e.dayOrNight = DayOrNight::Night;
    e.lightIntensity *= 0.25f;
    e.sunColor = {0.55f, 0.62f, 0.85f, 1};  // moonlight
    e.ambientColor = dusk(e.ambientColor, 0.3f);
    e.skyColor = {0.03f, 0.04f, 0.09f, 1};
    e.fogColor = {0.05f, 0.06f, 0.11f, 1};
    e.groundColor = dusk(e.groundColor, 0.45f);
    e.shoulderColor = dusk(e.shoulderColor, 0.6f);
    // Only an environment without lamps gets this spacing; one that has its own keeps it.
    if (e.streetLightSpacing <= 0) e.streetLightSpacing = 60;
    return e;
}

ParticleSystem* BuildSnowfall(GameObject* parent) {
    GameObject* o = Empty("Snow", parent, {0, 14, 20}, {90, 0, 0});  // high up, falling
    auto* p = o->AddComponent<ParticleSystem>();
    // 260 a second living 4 s make about 1040 flakes at once, under the cap of 1200. At 3.5 m/s
    // they fall about 14 m in that time, the height they start from.
    p->emissionRate = 260;
    p->startLifetime = 4;
    p->startSpeed = 3.5f;
    p->startSize = 0.22f;
    p->shapeAngle = 12;
    p->shapeRadius = 26;
    p->maxParticles = 1200;
    p->startColor = {1, 1, 1, 0.95f};
    p->endColor = {1, 1, 1, 0.6f};
    p->sprite = "circle";
    return p;
}

}  // namespace velora

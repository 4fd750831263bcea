// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/visuals/Horizon.hpp"

#include <cmath>
#include <random>

#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/graphics/MeshBuilder.hpp"
#include "engine/graphics/MeshRenderer.hpp"
#include "game/road/RoadSettings.hpp"
#include "game/run/Environment.hpp"
#include "game/visuals/VisualKit.hpp"

namespace velora {

namespace {
using namespace VisualKit;

enum Slot { kGround, kAsphalt, kRail, kHills };

// Each layer sits inside the one the road pieces draw over it, so where pieces lie only they
// show: the disc under their ground, the strip inside their asphalt, the rails in theirs.
constexpr float kDiscTop = -0.3f;
constexpr float kStripTop = -0.12f;
constexpr float kRoadClear = 14;  // degrees either side of the road kept free of hills
constexpr int kHillCount = 46;

void Hills(MeshBuilder& b, float ringRadius) {
    std::minstd_rand random(7);
    const auto range = [&random](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(random);
    };
    for (int i = 0; i < kHillCount; ++i) {
        const float deg = 360.0f * (static_cast<float>(i) + range(0, 0.8f)) / kHillCount;
        const float fromRoad = std::fmod(deg, 180.0f);
        if (fromRoad < kRoadClear || fromRoad > 180 - kRoadClear) continue;
        const float a = deg * Mathf::Deg2Rad, r = ringRadius * range(0.9f, 1.15f);
        const float h = range(14, 42), base = h * range(1.8f, 3);
        b.Cylinder({r * std::sin(a), kDiscTop + h / 2, r * std::cos(a)}, base, h, 7, kHills, {},
                   base * 0.15f);
    }
}

std::shared_ptr<Mesh> HorizonMesh(const Environment& e, const RoadSettings& road) {
    MeshBuilder b;
    b.Cylinder({0, kDiscTop - 0.05f, 0}, Horizon::kRadius, 0.1f, 32, kGround);
    const float length = 2 * Horizon::kRadius;
    b.Box({0, kStripTop - 0.02f, 0}, {road.surfaceWidth * 0.98f, 0.04f, length}, kAsphalt);
    // The rails' top bars, a little smaller than the pieces' own.
    for (float side : {-1.0f, 1.0f})
        b.Box({side * road.barrierX, road.barrierHeight * 0.72f, 0},
              {road.barrierThickness * 0.45f, road.barrierHeight * 0.3f, length}, kRail);
    // Far enough to sit in the haze, near enough that the fog still shows their shape.
    Hills(b, e.fogEnd > 0 ? std::min(e.fogEnd * 0.8f, Horizon::kRadius * 0.8f) : 500);
    return b.Build("Horizon");
}
}  // namespace

Horizon* Horizon::Build(const Environment& look, const RoadSettings& road, Transform* camera) {
    GameObject* o = GameObject::Create("Horizon");
    const Color hills = Mix(look.groundColor, look.fogColor, 0.35f);
    MeshRenderer* far = MeshObject("Far World", o, HorizonMesh(look, road),
                                   {Matte(look.groundColor), Matte(look.asphaltColor),
                                    Matte(look.barrierColor), Matte(hills)});
    // It shows only beyond the road pieces, out of every lamp's reach, and around the camera it
    // lies under them: drawn after them and by the sun alone.
    far->receiveProjectors = false;
    far->receiveLights = false;
    far->sortingOrder = 1;
    auto* h = o->AddComponent<Horizon>();
    h->follow = camera;
    h->LateUpdate();
    return h;
}

void Horizon::LateUpdate() {
    if (follow) transform()->SetPosition({0, 0, follow->position().z});
}

void Horizon::Describe(Reflector& r) {
    VELORA_FIELDS(r, follow);
}

}  // namespace velora

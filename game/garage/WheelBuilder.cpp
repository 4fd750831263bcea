// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/garage/WheelBuilder.hpp"

#include <map>
#include <string>

#include "engine/core/Debug.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/graphics/MeshBuilder.hpp"
#include "engine/graphics/MeshRenderer.hpp"
#include "game/content/GameContent.hpp"
#include "game/garage/WheelModel.hpp"
#include "game/visuals/VisualKit.hpp"

namespace velora {

namespace {
// Builds wheel meshes in code and hands them out as cached prefabs, by wheel option or by bike.
// WheelPrefab and FactoryWheelPrefab give Cached a build function, which it stores in a recipe;
// when run, the recipe looks up the content and ends in BuildWheel. The slot values follow the
// order of the material list there: tyre, then rim.
enum Slot { kTyre, kRim };
constexpr int kSegments = 16;

// Templates outlive the wheels made from them.
const Prefab& Cached(std::map<int, Prefab>& cache, int index, std::string name,
                     GameObject* (*build)(int)) {
    // Map entries do not move when others are added, so references handed out earlier stay valid.
    auto it = cache.find(index);
    if (it != cache.end()) return it->second;
    Prefab p{std::move(name), [index, build] { return build(index); }};
    return cache.emplace(index, std::move(p)).first->second;
}

GameObject* BuildOption(int option) {
    const auto& wheels = GameContent::Get().garage.Wheels;
    // The range is checked when the recipe runs, so a prefab for a bad index exists but yields
    // null.
    if (option < 0 || option >= static_cast<int>(wheels.size())) {
        Debug::LogError("WheelPrefab: no wheel option " + std::to_string(option));
        return nullptr;
    }
    return BuildWheel(wheels[static_cast<std::size_t>(option)].model);
}

GameObject* BuildFactory(int bike) {
    const auto& cars = GameContent::Get().playerCars.cars;
    if (bike < 0 || bike >= static_cast<int>(cars.size())) {
        Debug::LogError("FactoryWheelPrefab: no bike " + std::to_string(bike));
        return nullptr;
    }
    WheelModel factory;
    factory.name = "Factory";
    // Only the radius comes from the bike; width, spokes and colours keep the WheelModel defaults.
    factory.radius = cars[static_cast<std::size_t>(bike)].playerCar.wheelRadius;
    return BuildWheel(factory);
}
}  // namespace

GameObject* BuildWheel(const WheelModel& m) {
    MeshBuilder b;
    b.Cylinder({0, 0, 0}, m.radius, m.width, kSegments, kTyre, {0, 0, 90});
    // Wider than the tyre, so the rim stands out 0.01 on each side instead of being hidden inside
    // it.
    b.Cylinder({0, 0, 0}, m.radius * 0.62f, m.width + 0.02f, kSegments, kRim, {0, 0, 90});
    // Each box crosses the whole wheel, so half a turn is enough: 5 spokes lie at 0, 36, 72, 108
    // and 144 degrees. With 0 spokes the division is never reached.
    for (int i = 0; i < m.spokes; ++i)
        b.Box({0, 0, 0}, {m.width + 0.03f, m.radius * 1.25f, 0.035f}, kRim,
              {180.0f * static_cast<float>(i) / static_cast<float>(m.spokes), 0, 0});
    GameObject* wheel = GameObject::Create("Wheel " + m.name);
    MeshRenderer* look =
        MeshRenderer::Attach(wheel, b.Build("Wheel " + m.name),
                             {VisualKit::Matte(m.tyreColor), VisualKit::Matte(m.rimColor)});
    look->receiveProjectors = false;  // the light pool lies on the road, not on the tyres
    return wheel;
}

const Prefab& WheelPrefab(int option) {
    static std::map<int, Prefab> cache;
    return Cached(cache, option, "Wheel" + std::to_string(option), BuildOption);
}

const Prefab& FactoryWheelPrefab(int bike) {
    // Separate from the option cache, since option 2 and bike 2 would share a key.
    static std::map<int, Prefab> cache;
    return Cached(cache, bike, "FactoryWheel" + std::to_string(bike), BuildFactory);
}

}  // namespace velora

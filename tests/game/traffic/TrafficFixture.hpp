// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A headless world for the road and traffic tests: shipped content loaded, the ride's layers
// named, a camera to move and helpers that advance the engine's clocks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestPaths.hpp"
#include "engine/content/AssetReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"
#include "engine/graphics/Camera.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/content/GameContent.hpp"
#include "game/profile/PlayerPrefHandler.hpp"
#include "game/run/RunLayers.hpp"
#include "game/run/Zun_TarmoProperties.hpp"
#include "game/traffic/Zun_TrafficCar.hpp"
#include "game/traffic/Zun_TrafficPooling.hpp"

namespace velora::test {

class TrafficFixture : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 60;

    void SetUp() override {
        Runtime::Reset();
        Time::timeScale = 1;
        Random::InitState(1234);
        PlayerPrefHandler::enviroments = PlayerPrefHandler::env::env1;
        Assets::SetRoot(AssetsDir());
        GameContent::Load();
        RunLayers::Setup(Zun_TarmoProperties::Shared(), content().road);
        camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
        camera->gameObject()->tag = "MainCamera";
    }
    void TearDown() override {
        Runtime::Reset();
        Time::timeScale = 1;
    }

    static const GameContent& content() { return GameContent::Get(); }
    static int TrafficLayer() {
        return RunLayers::LayerOf(Zun_TarmoProperties::Shared().trafficCarsLayer);
    }

    // Frames of 1/60 s of real time until `seconds` have passed.
    static void Advance(double seconds) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5);
        for (int i = 0; i < frames; ++i) Runtime::Frame(kFrame);
    }

    void CameraAt(float z) { camera->transform()->SetPosition({0, 3, z}); }
    float CameraZ() const { return camera->transform()->position().z; }

    // A lane set with markers at these x (height 0).
    static GameObject* LaneSet(const std::vector<float>& xs) {
        GameObject* set = GameObject::Create("Lanes");
        for (std::size_t i = 0; i < xs.size(); ++i)
            GameObject::Create("Lane " + std::to_string(i), set)->transform()->localPosition = {
                xs[i], 0, 0};
        return set;
    }

    // A plain car: a 2 x 1.5 x `length` body and its Zun_TrafficCar.
    static Prefab PlainCar(float length = 4, float speed = 0) {
        return {"Plain Car", [length, speed] {
                    GameObject* root = GameObject::Create("Plain Car");
                    root->tag = "trafficCars";
                    root->AddComponent<Rigidbody>()->useGravity = false;
                    auto* body = root->AddComponent<BoxCollider>();
                    body->center = {0, 0.75f, 0};
                    body->size = {2, 1.5f, length};
                    root->AddComponent<Zun_TrafficCar>()->speedMultiply = speed;
                    return root;
                }};
    }

    // A pool of `count` plain cars on these lanes, not yet started: its cars exist at once.
    Zun_TrafficPooling* Pool(int count, const std::vector<float>& lanes, float length = 4) {
        auto* pool = GameObject::Create("Traffic Pooling")->AddComponent<Zun_TrafficPooling>();
        pool->main = camera;
        pool->linesSet = {LaneSet(lanes)};
        TrafficCars type;
        type.name = "Plain Car";
        type.frequence = count;
        type.trafficCar = PlainCar(length);
        pool->trafficCars.push_back(std::move(type));
        return pool;
    }
    // Does by hand what the pool's start-up does after its wait.
    void Fill(Zun_TrafficPooling* pool) {
        pool->reference = camera->transform();
        pool->Assign_Lines();
        pool->CreateTraffic();
    }

    static std::vector<Zun_TrafficCar*> Active(const Zun_TrafficPooling& pool) {
        std::vector<Zun_TrafficCar*> out;
        for (Zun_TrafficCar* car : pool._trafficCars)
            if (car->gameObject()->activeSelf()) out.push_back(car);
        return out;
    }
    static float Z(const Component* c) { return c->transform()->position().z; }

    Camera* camera = nullptr;
};

}  // namespace velora::test

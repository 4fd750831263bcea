// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A ride in a headless world: the shipped content, the null audio backend, an empty profile,
// fresh clocks, a fixed seed. The run controller is either the real one (its start sequence
// runs) or a quiet one that only says whether the ride has started, for tests of the bike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/NullAudioBackend.hpp"
#include "engine/content/AssetReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Recorder.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Collision.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "engine/vehicle/VehicleController.hpp"
#include "engine/vehicle/VehicleInput.hpp"
#include "game/bike/BikeBuilder.hpp"
#include "game/bike/VehicleBoosterHandler.hpp"
#include "game/bike/Zun_PlayerHandler.hpp"
#include "game/content/GameContent.hpp"
#include "game/profile/PlayerPrefHandler.hpp"
#include "game/run/Zun_GamePlayHandler.hpp"
#include "game/run/Zun_TarmoProperties.hpp"
#include "game/traffic/Zun_TrafficCar.hpp"
#include "tests/game/ContentFixture.hpp"

namespace velora::test {

class RunFixture : public ContentFixture {
  protected:
    void SetUp() override {
        SilentAudio();
        Restore();
    }
    void TearDown() override { Restore(); }

    // Real seconds with the game clock stopped, as the pause panel stops it.
    static void PausedSeconds(double s) {
        const float scale = Time::timeScale;
        Time::timeScale = 0;
        Seconds(s);
        Time::timeScale = scale;
    }
    // Game time until `done`, at most `limit` seconds; the game time it took, or -1.
    template <class F>
    static double Until(F done, double limit = 20) {
        const double begin = Time::time;
        while (Time::time - begin < limit) {
            if (done()) return Time::time - begin;
            Runtime::Frame(kFrame);
        }
        return -1;
    }

    static const Zun_TarmoProperties& Settings() { return Zun_TarmoProperties::Shared(); }
    static float MinGainSpeed() { return static_cast<float>(Settings()._minimumSpeedForGainScore); }

    // A run controller that never runs its start sequence: the ride has started in `mode`.
    static Zun_GamePlayHandler* QuietRun(Mode mode = Mode::OneWay) {
        auto* run = GameObject::Create("Run")->AddComponent<Zun_GamePlayHandler>();
        run->SetEnabled(false);
        run->gameStarted = true;
        run->mode = mode;
        return run;
    }

    // The first bike of the list at `x`, flying level at `kmh` along +z with no gravity, so its
    // speed holds exactly (no road: no drive, no recovery).
    static Zun_PlayerHandler* FlyingBike(float kmh, float x = 0) {
        VehicleController* vc =
            VehicleController::Spawn(BikePrefab(0), {x, 0, 0}, {1, 0, 0, 0}, true, false, true);
        vc->rigid()->useGravity = false;
        vc->rigid()->SetVelocity({0, 0, kmh / 3.6f});
        return vc->GetComponent<Zun_PlayerHandler>();
    }

    // A traffic car standing at (x, 0.8, z): a 1.8 x 1.4 x 4.2 body on the traffic layer.
    static Zun_TrafficCar* Car(float x, float z) {
        ConstructionScope scope;
        GameObject* o = GameObject::Create("Car");
        o->tag = "trafficCars";
        o->transform()->SetPosition({x, 0.8f, z});
        o->AddComponent<BoxCollider>()->size = {1.8f, 1.4f, 4.2f};
        auto* rb = o->AddComponent<Rigidbody>();
        rb->mass = 1200;
        rb->useGravity = false;
        return o->AddComponent<Zun_TrafficCar>();
    }

    // What the physics step hands the bike when it touches `other`.
    static Collision Touch(GameObject* other, Vector3 relativeVelocity = {0, 0, -10}) {
        Collision c;
        c.collider = other->GetComponent<Collider>();
        c.rigidbody = other->GetComponent<Rigidbody>();
        c.gameObject = other;
        c.transform = other->transform();
        c.relativeVelocity = relativeVelocity;
        return c;
    }

    static std::vector<std::string> UiSounds() {
        std::vector<std::string> out;
        for (const Value& e : Recorder::Since("audio", 0, nullptr))
            if (e.find("source")->asString().find("UISFX") != std::string::npos ||
                e.find("action")->asString() == "oneshot")
                out.push_back(e.find("clip")->asString());
        return out;
    }

  private:
    static void Restore() {
        Runtime::Reset();
        PlayerPrefs::Bind(nullptr);
        PlayerPrefs::Store().DeleteAll();
        PlayerPrefHandler::autoRace(1);  // no coasting drag: a bike keeps the speed it is given
        PlayerPrefHandler::ResetMemory();
        VehicleInput::Reset();
        Random::InitState(1234);
        Recorder::Clear();
        Physics::SetGravity({0, -9.81f, 0});
        AudioListener::SetVolume(1);
        AudioListener::SetPause(false);
        Zun_TarmoProperties::Shared() = GameContent::Get().tarmoProperties;
        VehicleBoosterHandler::isBoosterEnabled = false;
        Time::timeScale = 1;
    }
};

}  // namespace velora::test

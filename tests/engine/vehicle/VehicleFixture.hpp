// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A flat road of boxes along +z (its top at y = 0) and a bike template: a body box, a lean
// model and two ray-cast wheels that hold the bike's origin on the road. Every test starts
// from an empty world, fresh clocks and no input.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Collision.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/vehicle/VehicleController.hpp"
#include "engine/vehicle/VehicleInput.hpp"
#include "engine/vehicle/VehicleWheel.hpp"

namespace velora::test {

// Counts what touched the bike.
class ContactProbe final : public Component {
    VELORA_COMPONENT(ContactProbe)
  public:
    int carHits = 0;
    int triggers = 0;
    void OnCollisionEnter(const Collision& c) override {
        // A search allowed to match only at position 0 is a prefix test: "Car" and "Car2" count,
        // while "Road" does not.
        if (c.gameObject->name.rfind("Car", 0) == 0) ++carHits;
    }
    void OnTriggerEnter(Collider&) override { ++triggers; }
};

// A test lays a Road, spawns a Bike on it and then advances time with Frames or Seconds. The
// helpers hold no state of their own, so calling SetUp again in the middle of a test is enough to
// start over.
class VehicleFixture : public ::testing::Test {
  protected:
    // Seconds multiplies by 60 on its own, so the two must change together.
    static constexpr double kFrame = 1.0 / 60;
    static constexpr int kTrafficLayer = 8;
    static constexpr int kPickupLayer = 9;
    static constexpr float kMaxSpeed = 160;  // km/h
    static constexpr float kSteerSpeed = 6;  // m/s

    void SetUp() override { Restore(); }
    void TearDown() override { Restore(); }

    static void Frames(int count) {
        for (int i = 0; i < count; ++i) Runtime::Frame(kFrame);
    }
    // Adding 0.5 before the cast rounds to the nearest frame: half a second gives 30.5, cut to 30
    // frames.
    static void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }

    // Boxes 100 m long start at z = -50 and join end to end until the length is covered. A length
    // of 50 lays a single box ending at 50; the default of 2000 lays 21, ending at 2050.
    static void Road(float length = 2000) {
        for (float z = -50; z < length; z += 100) {
            GameObject* o = GameObject::Create("Road");
            // Half of the 1 m thickness lies below this centre, which puts the top at y = 0.
            o->transform()->SetPosition({0, -0.5f, z + 50});
            o->AddComponent<BoxCollider>()->size = {20, 1, 100};
        }
    }

    static GameObject* BuildBike() {
        GameObject* root = GameObject::Create("Bike");
        auto* rb = root->AddComponent<Rigidbody>();
        rb->mass = 200;
        auto* box = root->AddComponent<BoxCollider>();
        box->center = {0, 0.9f, 0};
        box->size = {0.6f, 0.9f, 1.9f};
        auto* vc = root->AddComponent<VehicleController>();
        vc->maxSpeed = kMaxSpeed;
        vc->acceleration = 8;
        vc->steerSpeed = kSteerSpeed;
        vc->brakeTorque = 6500;
        root->AddComponent<ContactProbe>();
        GameObject* model = GameObject::Create("Model", root);
        vc->model = model->transform();
        for (const bool front : {true, false}) {
            GameObject* w = GameObject::Create(front ? "FrontWheel" : "RearWheel", model);
            // 0.36 is the radius of 0.3 plus half the travel of 0.12, so at half compression the
            // bike's origin sits exactly on the road. Changing any of the three shifts the ride
            // heights tests expect.
            w->transform()->localPosition = {0, 0.36f, front ? 0.7f : -0.7f};
            auto* wheel = w->AddComponent<VehicleWheel>();
            wheel->front = front;
            wheel->radius = 0.3f;
            wheel->suspensionDistance = 0.12f;
            wheel->model = GameObject::Create("Tyre", w);
        }
        return root;
    }

    // A bike on the road at `kmh` along +z.
    VehicleController* Bike(float x, float kmh, bool player = true, bool controllable = true,
                            bool engine = true) {
        VehicleController* vc = VehicleController::Spawn(bikeTemplate_, {x, 0.02f, 0}, {1, 0, 0, 0},
                                                         player, controllable, engine);
        // Set after the spawn, so the bike is already moving when its first frame runs; 3.6 turns
        // km/h into m/s.
        vc->rigid()->SetVelocity({0, 0, kmh / 3.6f});
        return vc;
    }

    // A car at constant speed, clear of the road (nothing but the bike touches it).
    static Rigidbody* Car(const std::string& name, float x, float z, float kmh) {
        GameObject* o = GameObject::Create(name);
        o->layer = kTrafficLayer;
        // With a height of 1.4 the underside is at 0.1 m, just above the road, and without gravity
        // it stays there.
        o->transform()->SetPosition({x, 0.8f, z});
        o->AddComponent<BoxCollider>()->size = {1.8f, 1.4f, 4.2f};
        auto* rb = o->AddComponent<Rigidbody>();
        rb->mass = 1200;
        rb->useGravity = false;
        rb->angularDrag = 0;
        rb->SetVelocity({0, 0, kmh / 3.6f});
        return rb;
    }

    static GameObject* PickupAt(float x, float z) {
        GameObject* o = GameObject::Create("Pickup");
        o->layer = kPickupLayer;
        o->transform()->SetPosition({x, 1, z});
        auto* box = o->AddComponent<BoxCollider>();
        box->size = {1, 1, 1};
        // A trigger reports the overlap without pushing back, so the bike rides through it and
        // ContactProbe counts it.
        box->isTrigger = true;
        return o;
    }

    // The length of the whole velocity, so sideways and falling motion count too and the result is
    // never negative.
    static float Kmh(const VehicleController* vc) {
        return glm::length(vc->rigid()->velocity()) * 3.6f;
    }

    Prefab bikeTemplate_{"Bike", [] { return BuildBike(); }};

  private:
    // Runs before and after each test, and whenever a test calls SetUp itself. Input and gravity
    // are global, so a value left here would leak into the next case.
    static void Restore() {
        Runtime::Reset();
        Input::Reset();
        VehicleInput::Reset();
        Physics::SetGravity({0, -9.81f, 0});
    }
};

}  // namespace velora::test

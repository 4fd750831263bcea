// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every physics test starts from an empty world, fresh clocks and default settings, and
// advances in frames of exactly one fixed step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace velora::test {

class PhysicsFixture : public ::testing::Test {
  public:
    static constexpr float kStep = 0.02f;

    // One frame of one fixed step each.
    static void Steps(int count) {
        for (int i = 0; i < count; ++i) Runtime::Frame(kStep);
    }

    static GameObject* Box(const std::string& name, const Vector3& position,
                           const Vector3& size = {1, 1, 1}, GameObject* parent = nullptr) {
        GameObject* o = GameObject::Create(name, parent);
        o->transform()->SetPosition(position);
        o->AddComponent<BoxCollider>()->size = size;
        return o;
    }

    // A dynamic box without gravity unless asked.
    static Rigidbody* Body(const std::string& name, const Vector3& position,
                           const Vector3& size = {1, 1, 1}, bool gravity = false) {
        GameObject* o = Box(name, position, size);
        auto* rb = o->AddComponent<Rigidbody>();
        rb->useGravity = gravity;
        rb->angularDrag = 0;
        return rb;
    }

  protected:
    void SetUp() override { Restore(); }
    void TearDown() override { Restore(); }

  private:
    static void Restore() {
        Runtime::Reset();
        Physics::SetGravity({0, -9.81f, 0});
        Physics::queriesHitTriggers = true;
        for (int a = 0; a < 32; ++a)
            for (int b = 0; b < 32; ++b) Physics::IgnoreLayerCollision(a, b, false);
    }
};

}  // namespace velora::test

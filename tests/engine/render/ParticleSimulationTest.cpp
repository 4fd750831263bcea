// SPDX-License-Identifier: GPL-3.0-or-later
// The renderer's particle motion, fed by a ParticleSystem's state; no display needed.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/graphics/ParticleSystem.hpp"
#include "engine/render/ParticleSimulation.hpp"
#include "engine/render/SpriteLook.hpp"

namespace velora {
namespace {

class ParticleSimulationTest : public ::testing::Test {
  protected:
    // 30 per second living 0.5 s settle at 15 particles, far below the cap of 1000, so the cap
    // plays no part until a test lowers it.
    void SetUp() override {
        Runtime::Reset();
        system = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
        system->emissionRate = 30;
        system->startLifetime = 0.5f;
        system->startSpeed = 4;
        system->shapeAngle = 20;
        system->maxParticles = 1000;
    }
    void TearDown() override { Runtime::Reset(); }

    // Steps at a fixed 60 per second, so 0.25 s is 15 steps. Rounding keeps a product just under a
    // whole number from losing a step. Repeated calls carry on with the same particles.
    void Run(float seconds, float rateScale = 1, const glm::mat4& at = glm::mat4(1)) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i)
            sim.Step(*system, at, 1.0f / 60, rateScale);
    }

    ParticleSystem* system = nullptr;
    ParticleSimulation sim;
};

TEST_F(ParticleSimulationTest, EmitsAtItsRateAndRetiresAtTheEndOfLife) {
    Run(0.25f);
    // 30 x 0.25 is 7.5, hence the tolerance of one.
    EXPECT_NEAR(static_cast<int>(sim.particles().size()), 7, 1)
        << "30 per second for a quarter second";
    Run(2);
    EXPECT_NEAR(static_cast<int>(sim.particles().size()), 15, 1)
        << "a steady state of rate x lifetime";
    system->Stop();
    Run(0.25f);
    EXPECT_FALSE(sim.particles().empty()) << "stopping lets the live ones run out";
    // With the earlier 0.25 s this makes 0.55 s since the stop, longer than the 0.5 s lifetime, so
    // even the last particle emitted has expired.
    Run(0.3f);
    EXPECT_TRUE(sim.particles().empty());
}

TEST_F(ParticleSimulationTest, QualityThinsTheEmissionAndTheCapHolds) {
    // Half of 30 per second for 0.5 s again gives 7.5 alive.
    Run(2, 0.5f);
    EXPECT_NEAR(static_cast<int>(sim.particles().size()), 7, 1);
    // A fresh simulation, because the fixture's one already holds live particles that would hide a
    // zero rate.
    ParticleSimulation none;
    for (int i = 0; i < 60; ++i) none.Step(*system, glm::mat4(1), 1.0f / 60, 0);
    EXPECT_TRUE(none.particles().empty());
    system->maxParticles = 3;
    // The cap drops while about 7 are alive. One second is two lifetimes, so those expire and the
    // count reflects emission under the new cap.
    Run(1);
    EXPECT_LE(sim.particles().size(), 3u);
}

TEST_F(ParticleSimulationTest, ParticlesLeaveThroughTheConeAlongTheEmittersForward) {
    // The emitter turned to face +x.
    const glm::mat4 facingX = glm::mat4_cast(EulerToQuaternion({0, 90, 0}));
    Run(1, 1, facingX);
    ASSERT_FALSE(sim.particles().empty());
    for (const auto& p : sim.particles()) {
        // The dot product of two unit vectors is the cosine of the angle between them. The limit
        // below allows 0.01 degrees for float rounding.
        const float angle =
            glm::degrees(std::acos(glm::dot(glm::normalize(p.velocity), Vector3(1, 0, 0))));
        EXPECT_LE(angle, 20.01f);
        EXPECT_NEAR(glm::length(p.velocity), 4, 1e-3f);
    }
}

TEST_F(ParticleSimulationTest, PauseFreezesAndClearEmpties) {
    Run(0.5f);
    // Held by plain auto rather than by reference, so the later checks compare against the state
    // before the pause.
    const auto frozen = sim.particles();
    system->Pause();
    // A full lifetime passes, so if ageing went on, none of the frozen particles would be left.
    Run(0.5f);
    ASSERT_EQ(sim.particles().size(), frozen.size());
    EXPECT_EQ(sim.particles().front().position, frozen.front().position);
    system->Play();
    system->Clear();
    // The simulation meets the system only in Step, so one step must run before the clear shows.
    // At 30 per second, 1 ms adds just 0.03 of a particle.
    sim.Step(*system, glm::mat4(1), 0.001f, 1);
    EXPECT_TRUE(sim.particles().empty());
}

TEST_F(ParticleSimulationTest, FadesFromTheStartColourToTheEndColour) {
    system->startColor = {1, 0, 0, 1};
    system->endColor = {0, 0, 1, 0};
    // 0.25 s of a 0.5 s life is half way, so red, blue and alpha all meet at 0.5.
    const ParticleSimulation::Particle half{{}, {}, 0.25f, 0.5f};
    const Color c = sim.ColorOf(*system, half);
    EXPECT_FLOAT_EQ(c.r, 0.5f);
    EXPECT_FLOAT_EQ(c.b, 0.5f);
    EXPECT_FLOAT_EQ(c.a, 0.5f);
}

TEST(SpriteLookTest, ShapesAreCutIntoTheAlpha) {
    auto alphaAt = [](const std::vector<std::uint8_t>& px, int x, int y) {
        // Four bytes per pixel, row by row, with alpha last: x = 1, y = 0 reads byte 7.
        return px[static_cast<std::size_t>((y * SpriteLook::kSize + x) * 4 + 3)];
    };
    const int mid = SpriteLook::kSize / 2, last = SpriteLook::kSize - 1;
    const auto circle = SpriteLook::Pixels("circle");
    EXPECT_EQ(alphaAt(circle, mid, mid), 255);
    EXPECT_EQ(alphaAt(circle, 0, 0), 0);
    const auto glow = SpriteLook::Pixels("glow");
    EXPECT_GT(alphaAt(glow, mid, mid), 240);
    // Both samples share a column. Row 4 must stay further from the centre than row mid / 2, so
    // this needs a kSize of at least 20.
    EXPECT_LT(alphaAt(glow, mid, 4), alphaAt(glow, mid, mid / 2)) << "fades towards the edge";
    EXPECT_EQ(alphaAt(glow, last, last), 0);
    const auto ring = SpriteLook::Pixels("ring");
    EXPECT_EQ(alphaAt(ring, mid, mid), 0);
    // An unknown name yields an opaque square, solid even in the corner that the circle cuts away.
    const auto plain = SpriteLook::Pixels("no such look");
    EXPECT_EQ(alphaAt(plain, 0, 0), 255);
    EXPECT_EQ(alphaAt(plain, last, mid), 255);
}

}  // namespace
}  // namespace velora

// SPDX-License-Identifier: GPL-3.0-or-later
#include <vector>

#include "ContactLog.hpp"
#include "PhysicsFixture.hpp"

namespace velora::test {
namespace {

using WorldTest = PhysicsFixture;

// A road of boxes with a crowd of bodies dropped, thrown and spun onto it.
std::vector<Rigidbody*> BuildPileUp() {
    // Each piece is 10 long and they are 10 apart, so they join end to end from z = -5 to 55.
    for (int i = 0; i < 6; ++i)
        PhysicsFixture::Box("Road" + std::to_string(i), {0, 0, i * 10.0f}, {8, 1, 10});
    std::vector<Rigidbody*> bodies;
    // Place, turn, drag and speed all follow from the index, with nothing random, so a second
    // build is identical.
    for (int i = 0; i < 12; ++i) {
        Rigidbody* rb = PhysicsFixture::Body(
            "Car" + std::to_string(i), {-3.0f + (i % 4) * 2.0f, 1.5f + i * 0.7f, 5.0f + i * 3.0f},
            {1.5f, 1, 3}, true);
        rb->transform()->SetEulerAngles({i * 7.0f, i * 13.0f, 0});
        rb->drag = 0.1f * static_cast<float>(i % 3);
        // Runs from 4 down to -7, so later cars drive back towards the earlier ones.
        rb->SetVelocity({0, 0, 4.0f - static_cast<float>(i)});
        rb->SetAngularVelocity({0, 0.3f * static_cast<float>(i), 0});
        bodies.push_back(rb);
    }
    return bodies;
}

struct Snapshot {
    std::vector<Vector3> positions;
    std::vector<Quaternion> rotations;
    Trace contacts;
};

Snapshot RunPileUp() {
    // Has to come before the build: a second run must start without the bodies and clocks of the
    // first.
    Runtime::Reset();
    Snapshot s;
    std::vector<Rigidbody*> bodies = BuildPileUp();
    bodies[0]->gameObject()->AddComponent<ContactLog>(&s.contacts, "Car0");
    PhysicsFixture::Steps(150);
    for (Rigidbody* rb : bodies) {
        s.positions.push_back(rb->transform()->position());
        s.rotations.push_back(rb->transform()->rotation());
    }
    return s;
}

TEST_F(WorldTest, SameInputsAfterAResetGiveTheSameWorld) {
    const Snapshot first = RunPileUp();
    const Snapshot second = RunPileUp();
    // Two runs without a single contact would also be equal, so make sure something was recorded.
    ASSERT_FALSE(first.contacts.empty());
    EXPECT_EQ(first.contacts, second.contacts);
    for (std::size_t i = 0; i < first.positions.size(); ++i) {
        SCOPED_TRACE(i);
        // Exact equality on purpose. A tolerance would hide state left over from the first run or
        // a processing order that varies between runs.
        EXPECT_EQ(first.positions[i], second.positions[i]);
        EXPECT_EQ(first.rotations[i], second.rotations[i]);
    }
}

TEST_F(WorldTest, NothingStepsWhileTimeScaleIsZero) {
    Trace trace;
    Box("Floor", {0, 0, 0}, {10, 1, 10})->AddComponent<ContactLog>(&trace, "Floor");
    // The floor's top and the crate's underside are both at 0.5, so they touch from the start.
    Rigidbody* crate = Body("Crate", {0, 1, 0}, {1, 1, 1}, true);
    crate->SetVelocity({1, 0, 0});
    Steps(5);
    ASSERT_FALSE(trace.empty());
    const Vector3 held = crate->transform()->position();
    const Vector3 speed = crate->velocity();

    Time::timeScale = 0;
    // Drops the contacts of the first five steps, so whatever appears below was logged while time
    // stood still.
    trace.clear();
    Steps(30);
    EXPECT_EQ(crate->transform()->position(), held);
    EXPECT_EQ(crate->velocity(), speed);
    EXPECT_TRUE(trace.empty()) << "no step, so no contact callbacks";

    Time::timeScale = 1;
    Steps(1);
    EXPECT_NE(crate->transform()->position(), held);
    EXPECT_FALSE(trace.empty());
}

TEST_F(WorldTest, ResetClearsBodiesAndContacts) {
    BuildPileUp();
    Steps(20);
    Runtime::Reset();
    Trace trace;
    Box("Floor", {0, 0, 0}, {10, 1, 10})->AddComponent<ContactLog>(&trace, "Floor");
    Steps(5);
    EXPECT_TRUE(trace.empty()) << "nothing of the old world touches the new floor";
    // The ray comes down at z = 30, where the old road was. The new floor ends at z = 5 and cannot
    // be what it meets.
    EXPECT_FALSE(Physics::Raycast({0, 50, 30}, {0, -1, 0})) << "the old road is gone";
}

}  // namespace
}  // namespace velora::test

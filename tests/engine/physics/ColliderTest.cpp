// SPDX-License-Identifier: GPL-3.0-or-later
#include "PhysicsFixture.hpp"

namespace velora::test {
namespace {

using ColliderTest = PhysicsFixture;

// Compares axis by axis, so a failure names the component that is off, and the other axes are
// still checked.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(ColliderTest, BoundsCoverTheTurnedScaledBoxWhereItIsNow) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->localScale = {2, 2, 2};
    parent->transform()->SetPosition({10, 0, 0});
    // The position is in world space: read as local, 10 under a parent at 10 with scale 2 would
    // land at 30, not at the parent's own position.
    GameObject* o = Box("Car", {10, 0, 0}, {2, 1, 1}, parent);
    auto* box = o->GetComponent<BoxCollider>();
    box->center = {0, 0, 1};
    o->transform()->localRotation = EulerToQuaternion({0, 90, 0});

    Bounds b = box->bounds();
    ExpectNear(b.center, {12, 0, 0});  // local centre (0,0,1) turned onto +x, doubled
    // The size (2, 1, 1) doubled by the parent is (4, 2, 2). The quarter turn swaps x and z to
    // give (2, 2, 4), and half of that is (1, 1, 2).
    ExpectNear(b.extents, {1, 1, 2});
    ExpectNear(b.min(), {11, -1, -2});
    ExpectNear(b.max(), {13, 1, 2});
    // The turned box ends at x = 13. Extents of 0.6 around 13.5 reach back to 12.9 and overlap,
    // while 0.4 stops at 13.1 and leaves a gap.
    EXPECT_TRUE(b.Intersects(Bounds{{13.5f, 0, 0}, {0.6f, 0.1f, 0.1f}}));
    EXPECT_FALSE(b.Intersects(Bounds{{13.5f, 0, 0}, {0.4f, 0.1f, 0.1f}}));

    parent->transform()->SetPosition({0, 5, 0});
    ExpectNear(box->bounds().center, {2, 5, 0});  // no step needed
}

TEST_F(ColliderTest, StaticColliderFollowsItsTransform) {
    GameObject* floor = Box("Floor", {0, 0, 0}, {10, 1, 10});
    // The floor's top is at 0.5 and the crate's half height is 0.5, so a centre at 1 starts the
    // crate just touching.
    Rigidbody* crate = Body("Crate", {0, 1, 0}, {1, 1, 1}, true);
    Steps(20);
    ASSERT_NEAR(crate->transform()->position().y, 1, 0.05f) << "resting on the floor";

    floor->transform()->SetPosition({0, 0.8f, 0});
    Steps(30);
    // The raised floor has its top at 0.8 + 0.5 = 1.3, and half the crate on top of that gives
    // 1.8.
    EXPECT_NEAR(crate->transform()->position().y, 1.8f, 0.05f)
        << "lifted by the floor that rose under it";

    floor->transform()->SetPosition({100, 0, 0});
    Steps(30);
    EXPECT_LT(crate->transform()->position().y, 0) << "falls once the floor has gone";
}

TEST_F(ColliderTest, ChildCollidersMoveWithTheirBody) {
    GameObject* car = GameObject::Create("Car");
    GameObject* shell = Box("Shell", {0, 0, 2}, {1, 1, 1}, car);
    auto* rb = car->AddComponent<Rigidbody>();
    rb->useGravity = false;
    // The collider sits on a child and existed before the body did, yet it must still be claimed.
    EXPECT_EQ(shell->GetComponent<BoxCollider>()->attachedRigidbody(), rb);
    rb->SetVelocity({0, 0, 10});
    Steps(10);
    // Ten steps of 0.02 s at speed 10 cover 2 units; the shell keeps its offset of 2 and so ends
    // at 4.
    ExpectNear(car->transform()->position(), {0, 0, 2});
    ExpectNear(shell->GetComponent<BoxCollider>()->bounds().center, {0, 0, 4});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 4}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.rigidbody(), rb);
    // The ray strikes the child's box, but the hit reports the transform of the body that owns it.
    EXPECT_EQ(hit.transform(), car->transform());
}

TEST_F(ColliderTest, AttachmentFollowsBodiesThatComeAndGo) {
    GameObject* car = Box("Car", {0, 0, 0});
    auto* box = car->GetComponent<BoxCollider>();
    EXPECT_EQ(box->attachedRigidbody(), nullptr);

    auto* rb = car->AddComponent<Rigidbody>();
    EXPECT_EQ(box->attachedRigidbody(), rb) << "a body added later takes the collider";
    Steps(5);
    // Nothing here switches gravity off, so the new body starts to fall by itself.
    EXPECT_LT(car->transform()->position().y, 0);

    Destroy(rb);
    Steps(1);
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    // Taken after the step that removes the body, so movement before the removal does not count
    // against the exact comparison below.
    const Vector3 held = car->transform()->position();
    Steps(5);
    EXPECT_EQ(car->transform()->position(), held) << "static again";
}

TEST_F(ColliderTest, SizeChangesReachThePhysicsWorld) {
    Box("Floor", {0, 0, 0}, {10, 1, 10});
    Rigidbody* crate = Body("Crate", {0, 1, 0}, {1, 1, 1}, true);
    Steps(20);
    // The box grows about its centre, so its bottom drops from 0.5 to -0.5, a full unit into the
    // floor. The steps that follow must push it out until the centre is at 0.5 + 1.5 = 2.
    crate->GetComponent<BoxCollider>()->size = {1, 3, 1};
    Steps(40);
    EXPECT_NEAR(crate->transform()->position().y, 2, 0.05f) << "the taller box stands on the floor";
}

TEST_F(ColliderTest, TurningAFloorIntoATriggerLetsBodiesFallThrough) {
    GameObject* floor = Box("Floor", {0, 0, 0}, {10, 1, 10});
    Rigidbody* crate = Body("Crate", {0, 1, 0}, {1, 1, 1}, true);
    Steps(20);
    // The flag changes while the crate is resting on the floor, so an existing contact has to give
    // way, not just future ones.
    floor->GetComponent<BoxCollider>()->isTrigger = true;
    Steps(50);
    EXPECT_LT(crate->transform()->position().y, -1);
}

}  // namespace
}  // namespace velora::test

// SPDX-License-Identifier: GPL-3.0-or-later
#include <array>

#include "PhysicsFixture.hpp"
#include "engine/physics/HeldPlaces.hpp"
#include "engine/physics/LayerMask.hpp"

namespace velora::test {
namespace {

using QueryTest = PhysicsFixture;

// Aims rays and overlap boxes at small scenes and checks the collider, distance, order and count
// that come back. The tests place boxes with the fixture's Box and query at once; none of them
// advances a frame, so a query has to see a collider as it was just placed, moved or switched off.
// Boxes are one unit wide unless a size is given, so a box centred at z = 5 has its near face at
// 4.5, and most expected distances follow from that half-unit offset. Static settings that a test
// changes, such as queriesHitTriggers, are put back by the fixture around every test.
constexpr Vector3 kForward{0, 0, 1};

// Hands back the object it was given, so a Box call can be wrapped in place. The layer is set
// after the collider already exists.
GameObject* OnLayer(GameObject* o, int layer) {
    o->layer = layer;
    return o;
}

// Near is created after Far and before Middle, so creation order cannot pass for distance order.
TEST_F(QueryTest, RaycastReportsTheNearestEntry) {
    Box("Far", {0, 0, 15});
    GameObject* near = Box("Near", {0, 0, 5});
    GameObject* turned = Box("Turned", {3, 0, 5}, {4, 1, 1});
    // The quarter turn lays the 4-long x side along z, so the box spans z 3 to 7. Without it the
    // ray at x = 3 would enter at 4.5.
    turned->transform()->SetEulerAngles({0, 90, 0});
    Box("Middle", {0, 0, 10});

    RaycastHit hit;
    // The direction is three units long, yet 4.5 is expected: distance is in world units, not in
    // multiples of the direction, which would give 1.5.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, kForward * 3.0f, hit));
    EXPECT_EQ(hit.collider->gameObject(), near);
    EXPECT_FLOAT_EQ(hit.distance, 4.5f);
    EXPECT_EQ(hit.point, Vector3(0, 0, 4.5f));
    EXPECT_EQ(hit.normal, Vector3(0, 0, -1));

    ASSERT_TRUE(Physics::Raycast({3, 0, 0}, kForward, hit));
    EXPECT_EQ(hit.collider->gameObject(), turned);
    EXPECT_NEAR(hit.distance, 3, 1e-5f) << "the turned box is 4 long along z";
    EXPECT_NEAR(hit.normal.z, -1, 1e-5f);
}

// Inside a HeldPlaces scope a collider stays where the first query found it; once the scope
// ends the queries see where it is now.
TEST_F(QueryTest, HeldPlacesKeepWhereTheFirstQueryFoundAColliderUntilTheScopeEnds) {
    GameObject* box = Box("Box", {0, 0, 5});
    std::array<Collider*, 2> found;
    // True when exactly one collider meets a tiny box at the point. The array has room for two, so
    // a collider reported twice would fail as well.
    const auto foundAt = [&](const Vector3& at) {
        return Physics::OverlapBoxNonAlloc(at, Vector3(0.1f), found) == 1;
    };
    {
        const HeldPlaces held;
        // This ray is the first query in the scope and fixes the box at z = 5, so it has to come
        // before the move.
        EXPECT_TRUE(Physics::Raycast({0, 0, 0}, kForward));
        box->transform()->localPosition = {0, 0, 50};
        EXPECT_TRUE(foundAt({0, 0, 5})) << "held where the ray found it";
        {
            const HeldPlaces inner;
            EXPECT_TRUE(foundAt({0, 0, 5})) << "a nested scope holds the same places";
        }
        // The inner scope has closed by now, so this also shows that ending a nested scope does
        // not release what the outer one holds.
        EXPECT_FALSE(foundAt({0, 0, 50}));
    }
    EXPECT_TRUE(foundAt({0, 0, 50}));
    EXPECT_FALSE(foundAt({0, 0, 5}));
    // The scope opens with the box still at 50. It is then moved to 7 before any query, so opening
    // a scope alone must not fix a place.
    const HeldPlaces again;
    box->transform()->localPosition = {0, 0, 7};
    EXPECT_TRUE(foundAt({0, 0, 7})) << "a new scope places the collider afresh";
}

TEST_F(QueryTest, RaycastRespectsItsLengthAndSkipsTheBoxItStartsIn) {
    Box("Near", {0, 0, 5});
    GameObject* far = Box("Far", {0, 0, 10});
    // The near face lies at exactly 4.5: a ray of that length still hits, and one of 4.49 stops
    // short.
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, kForward, 4.5f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, kForward, 4.49f));
    RaycastHit hit;
    // Starts at the centre of Near, which is skipped, so the first hit is Far.
    ASSERT_TRUE(Physics::Raycast({0, 0, 5}, kForward, hit));
    EXPECT_EQ(hit.collider->gameObject(), far);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, -kForward)) << "nothing behind";
}

TEST_F(QueryTest, LayerMaskChoosesWhatARayCanHit) {
    OnLayer(Box("IgnoreRaycast", {0, 0, 3}), 2);
    Box("Default", {0, 0, 5});
    OnLayer(Box("Traffic", {0, 0, 10}), 8);
    OnLayer(Box("Road", {0, 0, 15}), 9);
    struct Case {
        int mask;
        const char* expected;  // nullptr: no hit
    };
    // The boxes stand in one line, so the mask alone decides which is hit first.
    // DefaultRaycastLayers passes through layer 2 at z = 3 and reaches the box at 5; no box is on
    // layer 20, and mask 0 selects nothing.
    const Case cases[] = {
        {Physics::DefaultRaycastLayers, "Default"},
        {Physics::AllLayers, "IgnoreRaycast"},
        {1 << 8, "Traffic"},
        {(1 << 8) | (1 << 9), "Traffic"},
        {1 << 9, "Road"},
        {1 << 20, nullptr},
        {0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mask " + std::to_string(c.mask));
        RaycastHit hit;
        const bool found = Physics::Raycast({0, 0, 0}, kForward, hit, 100, c.mask);
        ASSERT_EQ(found, c.expected != nullptr);
        if (found) {
            EXPECT_EQ(hit.collider->gameObject()->name, c.expected);
        }
    }
}

TEST_F(QueryTest, TriggersAreHitAsTheQueryOrTheGlobalSettingSays) {
    Box("Pickup", {0, 0, 3})->GetComponent<BoxCollider>()->isTrigger = true;
    Box("Wall", {0, 0, 5});
    struct Case {
        bool global;
        QueryTriggerInteraction query;
        const char* expected;
    };
    // UseGlobal follows queriesHitTriggers, while Ignore and Collide override it, each shown with
    // the global set the other way.
    const Case cases[] = {
        {true, QueryTriggerInteraction::UseGlobal, "Pickup"},
        {false, QueryTriggerInteraction::UseGlobal, "Wall"},
        {true, QueryTriggerInteraction::Ignore, "Wall"},
        {false, QueryTriggerInteraction::Collide, "Pickup"},
    };
    for (const Case& c : cases) {
        Physics::queriesHitTriggers = c.global;
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, kForward, hit, 100, Physics::AllLayers, c.query));
        EXPECT_EQ(hit.collider->gameObject()->name, c.expected);
    }
}

TEST_F(QueryTest, QueriesSeeObjectsAsTheyAreNow) {
    GameObject* crate = Box("Crate", {0, 0, 5});
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, kForward, hit)) << "found before any step";
    crate->transform()->SetPosition({0, 0, 8});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, kForward, hit));
    EXPECT_FLOAT_EQ(hit.distance, 7.5f);
    crate->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, kForward));
    // Active again before the collider is disabled, so the last miss can come only from the
    // disabled collider.
    crate->SetActive(true);
    crate->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, kForward));
}

// A box whose parent chain or size changes between two queries is seen where it is now.
TEST_F(QueryTest, QueriesSeeEveryChangeAlongTheParentChain) {
    struct Case {
        const char* change;
        void (*apply)(GameObject* grandparent, GameObject* parent, GameObject* box);
        float distance;  // from the origin along +z (-z when negative)
    };
    // The box starts at world z = 5, 4 ahead of the grandparent at 1. Moving gives 7 - 0.5 = 6.5;
    // scaling gives 1 + 4 * 3 - 1.5 = 11.5; turning puts the centre at 1 - 4 = -3 and its face at
    // -2.5; growing gives 5 - 1.5 = 3.5. Leaving the parents keeps the local 4, so 4 - 0.5 = 3.5.
    const Case cases[] = {
        {"grandparent moves",
         [](GameObject* g, GameObject*, GameObject*) { g->transform()->localPosition.z += 2; },
         6.5f},
        {"parent scales",
         [](GameObject*, GameObject* p, GameObject*) {
             p->transform()->localScale = {1, 1, 3};
         },
         11.5f},
        {"parent turns",
         [](GameObject*, GameObject* p, GameObject*) {
             p->transform()->SetLocalEulerAngles({0, 180, 0});
         },
         -2.5f},
        {"box grows",
         [](GameObject*, GameObject*, GameObject* b) {
             b->GetComponent<BoxCollider>()->size = {1, 1, 3};
         },
         3.5f},
        {"box leaves its parents",
         [](GameObject*, GameObject*, GameObject* b) { b->transform()->SetParent(nullptr, false); },
         3.5f},
    };
    for (const Case& c : cases) {
        Runtime::Reset();
        GameObject* grandparent = GameObject::Create("Grandparent");
        grandparent->transform()->localPosition = {0, 0, 1};  // the box sits 4 m ahead of it
        GameObject* parent = GameObject::Create("Parent", grandparent);
        GameObject* box = Box("Box", {0, 0, 5}, {1, 1, 1}, parent);
        RaycastHit hit;
        // Querying before the change matters: a place remembered from this ray would give the
        // wrong distance below.
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, kForward, hit)) << c.change;
        ASSERT_FLOAT_EQ(hit.distance, 4.5f) << c.change;
        c.apply(grandparent, parent, box);
        const bool behind = c.distance < 0;
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, behind ? -kForward : kForward, hit)) << c.change;
        EXPECT_NEAR(hit.distance, std::abs(c.distance), 1e-5f) << c.change;
        // The hit point lies on the box's face, so a tiny overlap there checks that both kinds of
        // query agree on the new place.
        std::array<Collider*, 1> found{};
        EXPECT_EQ(Physics::OverlapBoxNonAlloc(hit.point, Vector3(0.01f), found), 1) << c.change;
    }
}

TEST_F(QueryTest, RaycastNonAllocKeepsTheNearestHitsInOrder) {
    Box("C", {0, 0, 15});
    Box("A", {0, 0, 5});
    Box("B", {0, 0, 10});
    // Three boxes lie on the ray but two fit. C was created first and is still the one dropped.
    std::array<RaycastHit, 2> two;
    ASSERT_EQ(Physics::RaycastNonAlloc({0, 0, 0}, kForward, two), 2);
    EXPECT_EQ(two[0].collider->gameObject()->name, "A");
    EXPECT_EQ(two[1].collider->gameObject()->name, "B");
    std::array<RaycastHit, 5> five;
    // The near faces are at 4.5, 9.5 and 14.5, so a length of 12 reaches two of them.
    ASSERT_EQ(Physics::RaycastNonAlloc({0, 0, 0}, kForward, five, 12), 2);
    ASSERT_EQ(Physics::RaycastNonAlloc({0, 0, 0}, kForward, five), 3);
    EXPECT_EQ(five[2].collider->gameObject()->name, "C");
}

TEST_F(QueryTest, OverlapBoxFindsTouchingColliders) {
    Box("Left", {-2, 0, 0});
    Box("Right", {2, 0, 0});
    OnLayer(Box("Far", {0, 0, 3}), 8);
    std::array<Collider*, 4> found{};
    // The inner faces of Left and Right are at x = -1.5 and 1.5. The size is given as half
    // extents, so 1.5 just touches both and counts, while 1.4 reaches neither.
    EXPECT_EQ(Physics::OverlapBoxNonAlloc({0, 0, 0}, {1.5f, 0.5f, 0.5f}, found), 2);
    EXPECT_EQ(Physics::OverlapBoxNonAlloc({0, 0, 0}, {1.4f, 0.5f, 0.5f}, found), 0);
    // A long thin query across x touches both sides; turned onto z it reaches only the far box.
    EXPECT_EQ(Physics::OverlapBoxNonAlloc({0, 0, 0}, {2.6f, 0.5f, 0.1f}, found), 2);
    // Turned, the query reaches 2.6 along z, past Far's near face at 2.5, but just 0.1 along x.
    ASSERT_EQ(Physics::OverlapBoxNonAlloc({0, 0, 0}, {2.6f, 0.5f, 0.1f}, found,
                                          EulerToQuaternion({0, 90, 0})),
              1);
    EXPECT_EQ(found[0]->gameObject()->name, "Far");
    // This box touches all three colliders; the mask for layer 8 leaves Far. The quaternion is
    // written w first, so this is no rotation.
    EXPECT_EQ(Physics::OverlapBoxNonAlloc({0, 0, 1}, {3, 0.5f, 1.6f}, found, {1, 0, 0, 0}, 1 << 8),
              1);
    EXPECT_EQ(found[0]->gameObject()->name, "Far");
}

TEST_F(QueryTest, LayersHaveNames) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("nothing"), -1);
    LayerMask::SetLayerName(8, "TrafficCarVolume");
    EXPECT_EQ(LayerMask::NameToLayer("TrafficCarVolume"), 8);
    EXPECT_EQ(LayerMask::LayerToName(8), "TrafficCarVolume");
    // Default is layer 0 and gives 1, Water is layer 4 and gives 16. The unknown name adds no bit.
    EXPECT_EQ(LayerMask::GetMask({"Default", "Water", "nothing"}), 1 | 16);
    EXPECT_EQ(LayerMask::LayerToName(40), "");
}

}  // namespace
}  // namespace velora::test

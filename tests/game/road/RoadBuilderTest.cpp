// SPDX-License-Identifier: GPL-3.0-or-later
// The road pieces made from the shipped content carry what the ride relies on: asphalt the
// wheels stand on, barriers tagged "fail" with their protectors, coins and boosters shaped as
// the pickup handling expects; and the pool built from them keeps road under the rider.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/graphics/MeshRenderer.hpp"
#include "engine/graphics/ParticleSystem.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/RaycastHit.hpp"
#include "game/road/RoadBuilder.hpp"
#include "game/road/Zun_RoadPooling.hpp"
#include "game/traffic/TrafficFixture.hpp"

namespace velora::test {
namespace {

// Builds road pieces from the shipped content, places them in a scene and measures the result
// against the settings they came from. One test walks each piece's hierarchy by layer and tag, and
// another casts rays at a piece as a wheel or a sideways probe would. The last lets the pool
// recycle the pieces under a steadily moving camera. The fixture supplies the road settings and
// the first environment, which all the builds here share.
class RoadBuilderTest : public TrafficFixture {
  protected:
    const RoadSettings& road() const { return content().road; }
    const Environment& look() const { return content().environments.at(0); }

    // Inactive objects are included. The order of the hierarchy is kept, and the coin and booster
    // checks rely on it to match objects with content entries by index.
    static std::vector<GameObject*> Tagged(GameObject* root, std::string_view tag) {
        std::vector<GameObject*> out;
        for (Transform* t : root->GetComponentsInChildren<Transform>(true))
            if (t->gameObject()->CompareTag(tag)) out.push_back(t->gameObject());
        return out;
    }
};

TEST_F(RoadBuilderTest, EveryShippedPieceHasItsAsphaltBarriersCoinsAndBoosters) {
    for (const RoadPiece& piece : road().roadObjects) {
        // The builder's callback reports each protector and whether it is the left one; the pairs
        // are kept to check the geometry on the finished instance.
        std::vector<std::pair<GameObject*, bool>> dressed;
        const Prefab prefab =
            RoadBuilder::Piece(road(), piece, content().pickups, look(),
                               [&](GameObject* p, bool left) { dressed.emplace_back(p, left); });
        // Placed away from the origin, so a position that ignores the root shows up. A piece 60
        // long must reach from z = 300 to 360.
        GameObject* root = Instantiate(prefab, {0, 0, 300});
        SCOPED_TRACE(piece.name);

        int asphalt = 0;
        for (BoxCollider* box : root->GetComponentsInChildren<BoxCollider>(true)) {
            // The setting is a layer mask, as the raycast in the next test uses it, while an
            // object holds a layer index. LayerOf turns the one into the other.
            if (box->gameObject()->layer != RunLayers::LayerOf(road().asphaltLayer)) continue;
            ++asphalt;
            const Bounds b = box->bounds();
            EXPECT_FALSE(box->isTrigger);
            EXPECT_NEAR(b.max().y, 0, 1e-4f) << "the surface is at y = 0";
            EXPECT_NEAR(b.min().z, 300, 1e-3f);
            EXPECT_NEAR(b.max().z, 300 + piece.length, 1e-3f);
            EXPECT_NEAR(b.size().x, road().surfaceWidth, 1e-3f);
            EXPECT_NE(box->GetComponent<MeshRenderer>(), nullptr) << "measured by its renderer";
        }
        EXPECT_EQ(asphalt, 1);

        const std::vector<GameObject*> barriers = Tagged(root, "fail");
        // Only the two walls carry the tag. The protectors are their children and stay untagged,
        // or the count would be four.
        ASSERT_EQ(barriers.size(), 2u);
        ASSERT_EQ(dressed.size(), 2u);
        for (const auto& [protector, left] : dressed) {
            const Bounds p = protector->GetComponent<BoxCollider>()->bounds();
            const Bounds wall = protector->transform()
                                    ->parent()
                                    ->gameObject()
                                    ->GetComponent<BoxCollider>()
                                    ->bounds();
            EXPECT_TRUE(protector->GetComponent<BoxCollider>()->isTrigger);
            EXPECT_TRUE(protector->transform()->parent()->gameObject()->CompareTag("fail"));
            EXPECT_NEAR(wall.center.x, left ? -road().barrierX : road().barrierX, 1e-4f);
            // On the road side, against the barrier's face.
            const float face = left ? p.min().x - wall.max().x : wall.min().x - p.max().x;
            // A positive value would be a slit between protector and wall, a negative one an
            // overlap. The sides are mirrored: on the left the wall's highest x meets the
            // protector's lowest.
            EXPECT_NEAR(face, 0, 1e-4f);
            EXPECT_NEAR(p.size().z, piece.length, 1e-3f);
        }
        EXPECT_NE(dressed[0].second, dressed[1].second) << "one left, one right";

        std::vector<GameObject*> coins = Tagged(root, "Coin");
        // Runs on across all the coin lines of the piece, so the coins must appear in the
        // hierarchy in the order the content lists them.
        std::size_t expected = 0;
        for (const RoadPiece::CoinLine& line : piece.coins) {
            for (int i = 0; i < line.count; ++i) {
                // Stops the test before the index can run past the coins found.
                ASSERT_LT(expected, coins.size());
                GameObject* coin = coins[expected++];
                // The local x is 0 while the world x below equals the line's x, so the sideways
                // offset has to come from a parent of the coin.
                EXPECT_EQ(coin->transform()->localPosition.x, 0) << "the re-arm puts x back to 0";
                const Vector3 at = coin->transform()->position();
                EXPECT_NEAR(at.x, line.x, 1e-4f);
                // In a line with z = 10 and spacing 5, the third coin (i = 2) stands at 300 + 10 +
                // 10 = 320.
                EXPECT_NEAR(at.z, 300 + line.z + static_cast<float>(i) * line.spacing, 1e-3f);
                EXPECT_EQ(coin->layer, RunLayers::kPickups);
                auto* trigger = coin->GetComponent<BoxCollider>();
                ASSERT_NE(trigger, nullptr);
                EXPECT_TRUE(trigger->isTrigger);
                ASSERT_GE(coin->transform()->childCount(), 2);
                EXPECT_NE(
                    coin->transform()->GetChild(0)->gameObject()->GetComponent<MeshRenderer>(),
                    nullptr)
                    << "first child: the model";
                GameObject* burst = coin->transform()->GetChild(1)->gameObject();
                EXPECT_NE(burst->GetComponent<ParticleSystem>(), nullptr) << "second: the burst";
                // The burst has to start inactive, or it would show before the coin is taken.
                EXPECT_FALSE(burst->activeSelf());
            }
        }
        // The loops prove that each listed coin exists; this proves that there are no extra ones.
        EXPECT_EQ(coins.size(), expected);

        const std::vector<GameObject*> boosters = Tagged(root, "Booster");
        // Equal counts make the shared index in the loop valid for both lists.
        ASSERT_EQ(boosters.size(), piece.boosters.size());
        for (std::size_t i = 0; i < boosters.size(); ++i) {
            const Vector3 at = boosters[i]->transform()->position();
            EXPECT_NEAR(at.x, piece.boosters[i].x, 1e-4f);
            EXPECT_NEAR(at.z, 300 + piece.boosters[i].z, 1e-3f);
            EXPECT_TRUE(boosters[i]->GetComponent<BoxCollider>()->isTrigger);
        }
        // Frees the place at z = 300 before the next piece is put there.
        Destroy(root);
        Advance(kFrame);
    }
}

TEST_F(RoadBuilderTest, WheelRaysFindTheAsphaltAndTheBarrierStopsASidewaysRay) {
    Instantiate(RoadBuilder::Piece(road(), road().roadObjects.at(0), content().pickups, look()));
    Advance(kFrame);
    RaycastHit hit;
    // Starts 1 m above the surface and reaches 1 m below it, and sees the asphalt layer alone.
    ASSERT_TRUE(Physics::Raycast({-3.5f, 1, 30}, {0, -1, 0}, hit, 2, road().asphaltLayer));
    EXPECT_NEAR(hit.point.y, 0, 1e-4f);
    // Triggers are ignored because the protector's trigger lies on the road side of the wall and
    // would be hit first.
    ASSERT_TRUE(Physics::Raycast({0, 0.5f, 30}, {1, 0, 0}, hit, 20, Physics::DefaultRaycastLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_TRUE(hit.collider->gameObject()->CompareTag("fail"));
    // The hit is on the near face, half a thickness inside the centre line: a wall centred at 10
    // and 0.5 thick is hit at 9.75.
    EXPECT_NEAR(hit.point.x, road().barrierX - road().barrierThickness / 2, 1e-4f);
}

TEST_F(RoadBuilderTest, ThePoolOfShippedPiecesKeepsRoadUnderAndFarAheadOfARidingCamera) {
    Zun_RoadPooling* pool = RoadBuilder::RoadPool(camera, road(), content().pickups, look(), -60);
    ASSERT_EQ(pool->roadObjects.size(), road().roadObjects.size());
    for (std::size_t k = 1; k < pool->roadObjects.size(); ++k)
        EXPECT_EQ(pool->roadObjects[k].roadObject->transform()->position().z,
                  pool->roadObjects[k - 1].roadObject->transform()->position().z + 60)
            << "laid out from the start, before the pool measures them";
    // Counted before the ride, so the comparison at the end shows that recycling moves the
    // existing pieces and creates no new ones.
    const std::size_t objects = AllObjects().size();
    float worstAhead = 1e9f;
    for (int frame = 0; frame < 60 * 75; ++frame) {
        CameraAt(static_cast<float>(frame) * (40.0f / 60));  // 40 m/s for 3 km
        Runtime::Frame(kFrame);
        // The pool lays its chain only after a short wait on real time, so the first half second
        // is not judged.
        if (frame < 30) continue;
        // With an empty pool these start values stay, and the check on `back` fails instead of
        // passing unnoticed.
        float back = 1e9f, front = -1e9f;
        for (GameObject* r : pool->roads) {
            back = std::min(back, r->transform()->position().z);
            // A piece's position is its near end, so its far end lies one length of 60 further on.
            front = std::max(front, r->transform()->position().z + 60);
        }
        ASSERT_LE(back, CameraZ() - 2) << "road under the camera at frame " << frame;
        worstAhead = std::min(worstAhead, front - CameraZ());
    }
    EXPECT_GT(worstAhead, 325) << "road reaches past the farthest traffic";
    EXPECT_EQ(AllObjects().size(), objects + 1) << "only the chain's parent was added";
}

}  // namespace
}  // namespace velora::test

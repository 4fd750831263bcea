// SPDX-License-Identifier: GPL-3.0-or-later
// The road pool: measuring, laying out the chain and the recycling pass with its strict
// "more than two piece lengths behind" rule, on real time.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/graphics/Material.hpp"
#include "engine/graphics/MeshBuilder.hpp"
#include "engine/graphics/MeshRenderer.hpp"
#include "game/road/Zun_RoadPooling.hpp"
#include "game/traffic/TrafficFixture.hpp"

namespace velora::test {
namespace {

// Makes simple boxes of known length into road pieces, hands them to the pool and follows their z
// positions as the camera is moved. The pool works on real time: it waits, lays the pieces end to
// end, then checks them in repeated passes. Most tests therefore advance 0.25 s to get the chain
// laid, place the camera, and advance about 0.8 s for one pass. In a pass, a piece more than two
// of its own lengths behind the camera moves forward by its length times the number of entries in
// the chain.
constexpr int kAsphaltLayer = 9;
// The pool is given this mask, 512, while the objects below carry the index 9.
constexpr int kAsphaltMask = 1 << kAsphaltLayer;

// A piece whose asphalt runs `asphalt` along z; `decoration` sticks out to that z on layer 0.
Prefab Piece(float asphalt, float decoration = 0) {
    return {"Piece", [asphalt, decoration] {
                GameObject* root = GameObject::Create("Piece");
                GameObject* surface = GameObject::Create("Asphalt", root);
                surface->layer = kAsphaltLayer;
                // The box is centred at half its length, so it runs from z = 0 to `asphalt` and
                // the root marks the near end. Its top lies at y = 0.
                MeshRenderer::Attach(
                    surface,
                    MeshBuilder().Box({0, -0.2f, asphalt / 2}, {17, 0.4f, asphalt}).Build("A"),
                    {Material(Color::Black())});
                // Made longer than the asphalt, the sign would stretch the measured length if the
                // pool counted renderers on other layers.
                if (decoration > 0) {
                    MeshRenderer::Attach(
                        GameObject::Create("Sign", root),
                        MeshBuilder().Box({9, 3, decoration / 2}, {1, 1, decoration}).Build("S"),
                        {Material(Color::White())});
                }
                return root;
            }};
}

class RoadPoolingTest : public TrafficFixture {
  protected:
    // A pool of these piece templates, each placed at z0; not yet started.
    Zun_RoadPooling* RoadPool(std::vector<Prefab> pieces, float z0 = 0) {
        pool = GameObject::Create("Road Pooling")->AddComponent<Zun_RoadPooling>();
        pool->main = camera;
        pool->asphaltLayer = kAsphaltMask;
        pool->roadAmountInPool = 1;
        for (Prefab& p : pieces) {
            // The pool owns the templates. Behind a unique_ptr, each Prefab keeps its address when
            // the list grows.
            pool->pieceTemplates.push_back(std::make_unique<Prefab>(std::move(p)));
            // x = 5 and y = 0.5 are deliberately not 0, so the layout test can see which
            // coordinates the pool resets and which it keeps.
            pool->roadObjects.push_back({Instantiate(*pool->pieceTemplates.back(), {5, 0.5f, z0})});
        }
        return pool;
    }
    // Reads through every entry, so it must not be called once a piece has been destroyed; the
    // last test reads the surviving entries one by one.
    std::vector<float> Zs() const {
        std::vector<float> out;
        for (GameObject* r : pool->roads) out.push_back(r->transform()->position().z);
        return out;
    }
    Zun_RoadPooling* pool = nullptr;
};

TEST_F(RoadPoolingTest, MeasuresThePieceFromItsFirstRendererAndItsAsphaltOnly) {
    RoadPool({Piece(60), Piece(45, 80), Piece(30)});
    EXPECT_FLOAT_EQ(pool->GetRoadLength(0), 60);
    EXPECT_FLOAT_EQ(pool->GetRoadLength(1), 45) << "the sign is not on the asphalt layer";
    EXPECT_FLOAT_EQ(pool->GetRoadLength(2), 30);
    // Measuring works on copies that still exist at this point, so the count must fall once a
    // frame has run.
    const std::size_t objects = AllObjects().size();
    Advance(kFrame);
    EXPECT_LT(AllObjects().size(), objects) << "the measuring copies are gone";
}

TEST_F(RoadPoolingTest, ChainIsLaidEndToEndAtXZeroAfterTheInitialWait) {
    RoadPool({Piece(60), Piece(60), Piece(60)}, 40);
    // 0.15 s is short of the wait; the further 0.1 s makes 0.25 s and passes it.
    Advance(0.15);
    EXPECT_TRUE(pool->roads.empty()) << "0.2 s of real time first";
    Advance(0.1);
    ASSERT_EQ(pool->roads.size(), 3u);
    // Each piece starts where the one before ends: 40, then 40 + 60, then 100 + 60.
    EXPECT_EQ(Zs(), (std::vector<float>{40, 100, 160}));
    EXPECT_EQ(pool->roads[0]->transform()->position().x, 5) << "entry 0 keeps its place";
    for (GameObject* r : pool->roads) {
        if (r != pool->roads[0]) {
            EXPECT_EQ(r->transform()->position().x, 0);
        }
        EXPECT_EQ(r->transform()->position().y, 0.5f) << "each keeps its own height";
        EXPECT_EQ(r->transform()->parent()->gameObject()->name, "All Roads");
    }
    EXPECT_EQ(pool->index, 0);
}

TEST_F(RoadPoolingTest, APieceMovesOnlyOnceTheCameraIsStrictlyMoreThanTwoLengthsPastIt) {
    struct Row {
        float cameraZ;
        std::vector<float> after;
    };
    const Row rows[] = {
        {120, {0, 60, 120}},        // exactly two lengths past the first piece: it stays
        {120.01f, {180, 60, 120}},  // a little more: it lands behind the last piece
        {180.5f, {180, 240, 120}},
    };
    for (const Row& r : rows) {
        // Each row needs a fresh scene and a fresh pool, because a pass changes the positions for
        // good.
        SetUp();
        RoadPool({Piece(60), Piece(60), Piece(60)});
        Advance(0.25);
        ASSERT_EQ(Zs(), (std::vector<float>{0, 60, 120}));
        CameraAt(r.cameraZ);
        // Together the two waits bracket the first pass: it has not come 0.95 s after the start
        // but has by 1.05 s.
        Advance(0.7);
        EXPECT_EQ(Zs(), (std::vector<float>{0, 60, 120})) << "no pass yet at " << r.cameraZ;
        Advance(0.1);
        EXPECT_EQ(Zs(), r.after) << "camera at " << r.cameraZ;
    }
}

TEST_F(RoadPoolingTest, WithoutMeasuringEveryPieceCountsAsTheManualLength) {
    RoadPool({Piece(30), Piece(90)});
    // Must be switched off before the first frames run, since the lengths are settled during
    // start-up. Both pieces then count as 60, though their asphalt is 30 and 90 long.
    pool->automaticRoadLength = false;
    Advance(0.25);
    EXPECT_EQ(pool->roadLength, (std::vector<float>{60, 60}));
    EXPECT_EQ(Zs(), (std::vector<float>{0, 60}));
}

TEST_F(RoadPoolingTest, ACameraJumpIsCaughtUpOneChainLengthPerPass) {
    RoadPool({Piece(60), Piece(60), Piece(60)});
    Advance(0.25);
    CameraAt(1000);
    Advance(0.8);
    // A piece moves one chain length of 180 in a pass, however far behind it is, and does not jump
    // straight to the camera.
    EXPECT_EQ(Zs(), (std::vector<float>{180, 240, 300}));
    int passes = 1;
    // The last piece goes 300, 480, 660, 840, 1020. After the fourth pass 840 + 120 = 960 is still
    // short of 1000, so a fifth is needed.
    while (Zs().back() + 120 < 1000) {
        Advance(0.8);
        ++passes;
    }
    EXPECT_EQ(passes, 5);
    for (float z : Zs()) EXPECT_GE(z + 120, 1000) << "caught up: nothing left to move";
}

TEST_F(RoadPoolingTest, RecyclingRunsOnRealTimeThroughAPause) {
    RoadPool({Piece(60), Piece(60), Piece(60)});
    Advance(0.25);
    Time::timeScale = 0;
    // 130 is past the limit of 120 for the first piece only, which goes from 0 to 180 although the
    // game clock stands still.
    CameraAt(130);
    Advance(0.8);
    EXPECT_EQ(Zs().front(), 180);
}

TEST_F(RoadPoolingTest, SwitchedOffRecyclingLeavesThePiecesWhereTheyAre) {
    RoadPool({Piece(60), Piece(60), Piece(60)});
    Advance(0.25);
    // Switched off only after the chain is laid, so the test concerns recycling and not the
    // layout. The camera at 500 would otherwise move all three pieces.
    pool->animateNow = false;
    CameraAt(500);
    Advance(2);
    EXPECT_EQ(Zs(), (std::vector<float>{0, 60, 120}));
}

TEST_F(RoadPoolingTest, PiecesOfDifferentLengthsMoveByTheirOwnLengthTimesTheChain) {
    RoadPool({Piece(40), Piece(80)});
    Advance(0.25);
    ASSERT_EQ(Zs(), (std::vector<float>{0, 40}));
    // Just past both limits. The first piece is 200.5 behind, over 80, and moves 40 × 2 to 80; the
    // second is 160.5 behind, over 160, and moves 80 × 2 from 40 to 200.
    CameraAt(200.5f);
    Advance(0.8);
    EXPECT_EQ(Zs(), (std::vector<float>{80, 200}));
}

TEST_F(RoadPoolingTest, EnteringEachPieceTwiceMovesTheSameObjectTwice) {
    RoadPool({Piece(60), Piece(60)});
    pool->roadAmountInPool = 2;
    Advance(0.25);
    // Two pieces entered twice give four entries but only two objects. Entry 2 places the first
    // object again, at 120 instead of 0, so entries 0 and 2 report the same z.
    ASSERT_EQ(pool->roads.size(), 4u);
    EXPECT_EQ(pool->roads[0], pool->roads[2]);
    // Each object ends where its last entry was laid out.
    EXPECT_EQ(Zs(), (std::vector<float>{120, 180, 120, 180}));
}

TEST_F(RoadPoolingTest, NoCameraOrAPieceWithoutRendererStopsTheStartUp) {
    RoadPool({Piece(60)});
    // Cleared before the first frame, so start-up already finds no camera.
    pool->main = nullptr;
    Advance(0.5);
    EXPECT_TRUE(pool->roads.empty());

    SetUp();
    // The first piece is sound, yet one piece without a renderer is enough to keep the whole chain
    // from being laid.
    RoadPool({Piece(60), {"Bare", [] { return GameObject::Create("Bare"); }}});
    Advance(0.5);
    EXPECT_TRUE(pool->roads.empty());
}

// A piece destroyed behind the pool's back reads null: the recycling pass steps over it, and the
// others still move by their own type's length.
TEST_F(RoadPoolingTest, APieceDestroyedBehindThePoolsBackIsPassedOver) {
    RoadPool({Piece(40), Piece(80), Piece(40)});
    Advance(0.25);
    ASSERT_EQ(Zs(), (std::vector<float>{0, 40, 120}));
    // The entry stays in the list as null, so the chain still counts three and the pieces of
    // length 40 move 40 × 3 = 120: from 0 to 120 and from 120 to 240.
    Destroy(pool->roads[1]);
    CameraAt(1000);
    Advance(0.8);
    EXPECT_EQ(pool->roads[1], nullptr);
    EXPECT_EQ(pool->roads[0]->transform()->position().z, 120) << "40 times a chain of 3";
    EXPECT_EQ(pool->roads[2]->transform()->position().z, 240);
}

}  // namespace
}  // namespace velora::test

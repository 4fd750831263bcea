// SPDX-License-Identifier: GPL-3.0-or-later
// Keeping the lens out of things: pulled in front of what stands between it and the rider,
// raised over what stands beside it, kept between the barriers, never fooled by the rider's
// own body, and easing back out once the way is clear.
#include <array>

#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Physics.hpp"
#include "game/cameras/CameraClearance.hpp"
#include "game/run/RunFixture.hpp"

namespace velora::test {
namespace {

class CameraClearanceTest : public RunFixture {
  protected:
    void SetUp() override {
        RunFixture::SetUp();
        rider = GameObject::Create("Rider")->transform();
        // The rider's own body round the pivot and the first-person lens.
        rider->gameObject()->AddComponent<BoxCollider>()->size = {0.8f, 3, 2};
    }
    // A lens that has not been pulled in yet.
    static CameraClearance* Lens() {
        auto* lens = GameObject::Create("Lens")->AddComponent<CameraClearance>();
        lens->corridorHalfWidth = 7.5f;
        return lens;
    }
    Vector3 Pivot(const CameraClearance* lens) const {
        return rider->position() + Vector3(0, lens->pivotHeight, 0);
    }
    static GameObject* Block(Vector3 at, Vector3 size) {
        GameObject* o = GameObject::Create("Block");
        o->transform()->SetPosition(at);
        o->AddComponent<BoxCollider>()->size = size;
        return o;
    }
    bool Inside(Vector3 at) const {
        std::array<Collider*, 4> found;
        const int n =
            Physics::OverlapBoxNonAlloc(at, Vector3(0.3f), found, {1, 0, 0, 0}, Physics::AllLayers,
                                        QueryTriggerInteraction::Ignore);
        for (int i = 0; i < n; ++i)
            if (found[static_cast<std::size_t>(i)]->transform() != rider) return true;
        return false;
    }

    Transform* rider = nullptr;
};

TEST_F(CameraClearanceTest, TheLensStandsWhereItWantsUnlessSomethingIsInTheWay) {
    struct Case {
        const char* what;
        Vector3 blockAt, blockSize;  // size 0: nothing there
        Vector3 wanted;
        Vector3 expected;
        float tolerance;
    };
    const Vector3 chase{0, 2.1f, -5.2f};
    const Case cases[] = {
        {"a clear road", {}, {}, chase, chase, 1e-4f},
        {"the rider's own body at the first-person lens",
         {},
         {},
         {0, 1.3f, 0.1f},
         {0, 1.3f, 0.1f},
         1e-4f},
        // A truck's front 3 m behind the rider: the lens stops a margin in front of it.
        {"a truck behind the rider",
         {0, 2, -5.5f},
         {2.4f, 4, 5},
         chase,
         {0, 1.617f, -2.408f},
         0.01f},
        // A van's side beside the lens, clear of the line to the rider: it rises over it.
        {"a van beside the lens",
         {1.3f, 1.25f, -5.2f},
         {2, 2.5f, 5},
         chase,
         {0, 3.1f, -5.2f},
         1e-3f},
        {"beyond the barriers", {}, {}, {12, 6.5f, -11}, {7.5f, 6.5f, -11}, 1e-4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* block = c.blockSize.x > 0 ? Block(c.blockAt, c.blockSize) : nullptr;
        const Vector3 at = Lens()->Clear(rider, c.wanted);
        EXPECT_NEAR(glm::distance(at, c.expected), 0, c.tolerance)
            << at.x << " " << at.y << " " << at.z;
        EXPECT_FALSE(Inside(at));
        if (block) Destroy(block);
        Frames(1);
    }
}

TEST_F(CameraClearanceTest, PulledInAtOnceItEasesBackOutWhenTheCarHasGone) {
    CameraClearance* lens = Lens();
    const Vector3 chase{0, 2.1f, -5.2f};
    GameObject* car = Block({0, 1, -4}, {1.8f, 1.4f, 4.2f});
    const float pulled = glm::distance(lens->Clear(rider, chase), Pivot(lens));
    EXPECT_LT(pulled, 2);
    Destroy(car);
    Frames(1);
    const float next = glm::distance(lens->Clear(rider, chase), Pivot(lens));
    EXPECT_GT(next, pulled);
    EXPECT_LE(next - pulled, lens->recoverSpeed * kFrame + 1e-3f) << "no jump back";
    for (int frame = 0; frame < 90; ++frame) {
        Frames(1);
        lens->Clear(rider, chase);
    }
    EXPECT_NEAR(glm::distance(lens->Clear(rider, chase), chase), 0, 1e-4f);
}

}  // namespace
}  // namespace velora::test

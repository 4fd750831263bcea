// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns the touching pairs of each step into Enter / Stay / Exit callbacks.
//
// Who is told: every callback goes to both sides. A collision goes to the object of each
// side's body (the collider's own object when that side is static), so the bike and the car
// it hit both hear of it; a trigger message goes to each side's collider object and, when
// different, to its body's object. A pair that stops touching because a collider was disabled
// or its object deactivated gets its Exit at the next step; a destroyed collider's pairs are
// dropped without Exit, since nothing may hold a pointer to it afterwards.
//
// Pairs are ordered by collider ids, so the order of callbacks is the same on every run.
// Every buffer is kept between steps: a steady scene allocates nothing here.
#include <cstdint>
#include <vector>

#include "engine/physics/Collision.hpp"
#include "engine/physics/detail/ProxyOwner.hpp"

class btDispatcher;

namespace velora {
class GameObject;
}

namespace velora::detail {

class ContactTracker {
  public:
    // Reads the pairs the step left touching: solid ones from Bullet's contact manifolds,
    // trigger ones from the overlaps the step found.
    void Gather(btDispatcher& dispatcher, const std::vector<TriggerOverlap>& triggers);
    // Compares them with the previous step and sends the callbacks.
    void Dispatch();
    // The collider is being destroyed: forget its pairs.
    void Forget(const Collider* collider);
    void Clear();

  private:
    struct Point {
        std::uint64_t key;
        std::uint32_t order;
        ContactPoint contact;  // seen from the pair's first collider
        float impulse;
    };
    struct Overlap {
        std::uint64_t key;
        Collider* a;
        Collider* b;
    };
    struct Pair {
        std::uint64_t key;
        Collider* a;  // the lower id
        Collider* b;
        bool trigger;
        std::uint32_t first, count;  // into points_
        Vector3 impulse;             // on `a`
    };
    enum class Phase { Enter, Stay, Exit };

    void Send(const Pair& pair, Phase phase);
    void SendTrigger(Collider& self, Collider& other, Phase phase);
    void SendCollision(const Pair& pair, bool fromA, Phase phase);
    static Vector3 StepVelocity(const Collider& collider);

    std::vector<Point> raw_;
    std::vector<Overlap> overlaps_;
    std::vector<ContactPoint> points_;
    std::vector<ContactPoint> flipped_;
    std::vector<Pair> previous_, current_;
};

}  // namespace velora::detail

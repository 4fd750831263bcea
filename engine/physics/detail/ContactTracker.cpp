// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/physics/detail/ContactTracker.hpp"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/detail/BulletMath.hpp"
#include "engine/physics/detail/ProxyOwner.hpp"
#include "engine/physics/detail/RigidbodyImpl.hpp"

namespace velora::detail {

namespace {
// Turns the contacts and trigger overlaps of a step into enter, stay and exit callbacks. Gather
// builds current_, one entry per pair of colliders sorted by key, and Dispatch walks it beside
// previous_ to choose the phase, sends to both sides, then swaps the lists. Call Gather and then
// Dispatch, once each per step. Solid pairs refer to their contacts by index into points_, which
// the next Gather refills, so those indices are good for one step only. Ordering by collider id
// keeps the order of pairs independent of the order in which Bullet reports them.
Collider* ColliderAt(const btCollisionObject* object, int childIndex) {
    const btCollisionShape* shape = object->getCollisionShape();
    if (shape->isCompound()) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) return nullptr;
        shape = compound->getChildShape(childIndex);
    }
    // Every box shape points back at its collider.
    const void* owner = shape->getUserPointer();
    return owner ? static_cast<const ProxyOwner*>(owner)->collider : nullptr;
}

// Calls `deliver` on each live component the object had when the call began. By index: a
// handler may add components (they wait for the next step); none is freed before the end
// of the frame.
template <class Deliver>
void ForEachReceiver(GameObject* object, Deliver&& deliver) {
    const auto& components = object->components();
    const std::size_t count = components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components[i].get();
        // Checked just before each call, so a component disabled by an earlier handler is skipped.
        if (c->isActiveAndEnabled()) deliver(*c);
    }
}

// Callers pass the lower id first, so a pair has one key whichever way round it was found. Ids 3
// and 7 give 3 * 2^32 + 7; sorting by key therefore sorts by the first id, then the second.
std::uint64_t KeyOf(const Collider* a, const Collider* b) {
    return (static_cast<std::uint64_t>(a->id()) << 32) | b->id();
}
}  // namespace

// Reads the stored step velocity and not velocity(), so a handler that calls SetVelocity does not
// change what later handlers see. A collider without a body counts as at rest.
Vector3 ContactTracker::StepVelocity(const Collider& collider) {
    const Rigidbody* body = collider.attachedRigidbody();
    return body ? body->impl_->stepVelocity : Vector3(0, 0, 0);
}

void ContactTracker::Gather(btDispatcher& dispatcher, const std::vector<TriggerOverlap>& triggers) {
    raw_.clear();
    std::uint32_t order = 0;
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& pt = manifold->getContactPoint(p);
            Collider* c0 = ColliderAt(manifold->getBody0(), pt.m_index0);
            Collider* c1 = ColliderAt(manifold->getBody1(), pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            // The lower id becomes a. When that swaps Bullet's order the normal is flipped as
            // well, so it points from b towards a in every stored contact.
            const bool zeroFirst = c0->id() < c1->id();
            Collider* a = zeroFirst ? c0 : c1;
            Collider* b = zeroFirst ? c1 : c0;
            // Bullet's normal points from body1 towards body0.
            const Vector3 normal = FromBt(pt.m_normalWorldOnB) * (zeroFirst ? 1.0f : -1.0f);
            // The middle between the two surface points, which is the same whichever collider
            // comes first.
            const Vector3 point =
                FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            raw_.push_back({KeyOf(a, b),
                            order++,
                            {point, normal, pt.getDistance(), a, b},
                            pt.getAppliedImpulse()});
        }
    }
    // std::sort may reorder equal elements, so the running number breaks ties and keeps a pair's
    // contacts in the order they were read.
    std::sort(raw_.begin(), raw_.end(), [](const Point& x, const Point& y) {
        return x.key != y.key ? x.key < y.key : x.order < y.order;
    });
    overlaps_.clear();
    for (const TriggerOverlap& t : triggers) {
        Collider* a = t.a->id() < t.b->id() ? t.a : t.b;
        Collider* b = a == t.a ? t.b : t.a;
        overlaps_.push_back({KeyOf(a, b), a, b});
    }
    std::sort(overlaps_.begin(), overlaps_.end(),
              [](const Overlap& x, const Overlap& y) { return x.key < y.key; });

    // Merge both sorted lists into the step's pairs, in key order.
    current_.clear();
    points_.clear();
    std::size_t i = 0, j = 0;
    while (i < raw_.size() || j < overlaps_.size()) {
        // On equal keys the contacts go first, and the overlap is then dropped because its key is
        // already at the back of current_. The same test folds repeated overlaps: contact keys 5,
        // 5, 9 and overlap keys 7, 7 give the pairs 5, 7, 9.
        if (j < overlaps_.size() && (i == raw_.size() || overlaps_[j].key < raw_[i].key)) {
            const Overlap& o = overlaps_[j];
            if (current_.empty() || current_.back().key != o.key)
                current_.push_back({o.key, o.a, o.b, true, 0, 0, Vector3(0, 0, 0)});
            ++j;
            continue;
        }
        const std::uint64_t key = raw_[i].key;
        Pair pair{key,
                  raw_[i].contact.thisCollider,
                  raw_[i].contact.otherCollider,
                  false,
                  static_cast<std::uint32_t>(points_.size()),
                  0,
                  Vector3(0, 0, 0)};
        // Contacts from several manifolds of one pair end up side by side here. The impulse is
        // summed along the normals and so acts on a: impulses of 2 and 3 with the normal (0, 1, 0)
        // make (0, 5, 0).
        for (; i < raw_.size() && raw_[i].key == key; ++i) {
            points_.push_back(raw_[i].contact);
            pair.impulse += raw_[i].impulse * raw_[i].contact.normal;
            ++pair.count;
        }
        current_.push_back(pair);
    }
}

// A merge of two lists sorted by key: a key only in current_ enters, one only in previous_ exits,
// one in both stays. With previous 5, 7 and current 7, 9 it sends exit for 5, stay for 7, enter
// for 9.
void ContactTracker::Dispatch() {
    std::size_t i = 0, j = 0;
    while (i < previous_.size() || j < current_.size()) {
        if (i == previous_.size() || (j < current_.size() && current_[j].key < previous_[i].key)) {
            Send(current_[j++], Phase::Enter);
        } else if (j == current_.size() || previous_[i].key < current_[j].key) {
            Send(previous_[i++], Phase::Exit);
        } else {
            // The current entry is sent and not the previous one, since its indices match the
            // points just gathered.
            Send(current_[j], Phase::Stay);
            ++i;
            ++j;
        }
    }
    // A second Dispatch without a Gather between would compare the lists the wrong way round.
    std::swap(previous_, current_);
}

// Pairs hold plain pointers, so this must run before the collider is freed. The dropped pairs get
// no exit callback, and erasing keeps the rest sorted as Dispatch requires.
void ContactTracker::Forget(const Collider* collider) {
    std::erase_if(previous_,
                  [collider](const Pair& p) { return p.a == collider || p.b == collider; });
}

// Sends no exits; a pair that still touches at the next step is reported as entering again.
void ContactTracker::Clear() {
    previous_.clear();
    current_.clear();
    points_.clear();
    raw_.clear();
}

void ContactTracker::Send(const Pair& pair, Phase phase) {
    if (pair.trigger) {
        SendTrigger(*pair.a, *pair.b, phase);
        SendTrigger(*pair.b, *pair.a, phase);
    } else {
        SendCollision(pair, true, phase);
        SendCollision(pair, false, phase);
    }
}

void ContactTracker::SendTrigger(Collider& self, Collider& other, Phase phase) {
    GameObject* own = self.gameObject();
    const Rigidbody* body = self.attachedRigidbody();
    GameObject* bodyObject = body ? body->gameObject() : nullptr;
    // A trigger event goes to the collider's own object and also to its body's object; when they
    // are the same, the second is nulled so that each handler runs once.
    for (GameObject* target : {own, bodyObject == own ? nullptr : bodyObject}) {
        if (!target) continue;
        ForEachReceiver(target, [&](Component& c) {
            if (phase == Phase::Enter)
                c.OnTriggerEnter(other);
            else if (phase == Phase::Stay)
                c.OnTriggerStay(other);
            else
                c.OnTriggerExit(other);
        });
    }
}

void ContactTracker::SendCollision(const Pair& pair, bool fromA, Phase phase) {
    Collider& self = fromA ? *pair.a : *pair.b;
    Collider& other = fromA ? *pair.b : *pair.a;
    Collision collision;
    collision.collider = &other;
    collision.rigidbody = other.attachedRigidbody();
    collision.gameObject = other.gameObject();
    collision.transform = other.transform();
    // Seen from the receiver: if self moves at 10 m/s along x and other at 4, the result is -6
    // along x. Only linear velocity counts.
    collision.relativeVelocity = StepVelocity(other) - StepVelocity(self);
    // An exit pair comes from previous_, and its index refers to points since overwritten, so
    // contacts and impulse keep their defaults.
    if (phase != Phase::Exit) {
        const ContactPoint* first = points_.data() + pair.first;
        if (fromA) {
            collision.contacts = {first, pair.count};
            collision.impulse = pair.impulse;
        } else {
            // Contacts are stored from a's side. For b the normals and the impulse are negated and
            // the colliders swapped: an impulse of (0, 5, 0) on a reads (0, -5, 0) on b.
            flipped_.clear();
            for (std::uint32_t k = 0; k < pair.count; ++k)
                flipped_.push_back(
                    {first[k].point, -first[k].normal, first[k].separation, &self, &other});
            collision.contacts = flipped_;
            collision.impulse = -pair.impulse;
        }
    }
    const Rigidbody* body = self.attachedRigidbody();
    // Unlike a trigger event, a collision goes to one object: the body's if there is one,
    // otherwise the collider's own.
    ForEachReceiver(body ? body->gameObject() : self.gameObject(), [&](Component& c) {
        if (phase == Phase::Enter)
            c.OnCollisionEnter(collision);
        else if (phase == Phase::Stay)
            c.OnCollisionStay(collision);
        else
            c.OnCollisionExit(collision);
    });
}

}  // namespace velora::detail

// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/physics/PhysicsSystem.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/detail/BulletMath.hpp"
#include "engine/physics/detail/BulletMemory.hpp"
#include "engine/physics/detail/BulletWorld.hpp"
#include "engine/physics/detail/ColliderImpl.hpp"
#include "engine/physics/detail/ContactTracker.hpp"
#include "engine/physics/detail/MassProperties.hpp"
#include "engine/physics/detail/RigidbodyImpl.hpp"

namespace velora {

using detail::ColliderImpl;
using detail::FromBt;
using detail::OrientedBox;
using detail::Pose;
using detail::RigidbodyImpl;
using detail::ToBt;
using Mode = ColliderImpl::Mode;

namespace {
// Keeps a Bullet world in step with the registered bodies and colliders. Registering links a
// collider to its nearest registered body and marks what has to be placed again; FixedStep then
// brings Bullet up to date, adds the gathered forces, steps, writes the poses back and dispatches
// contacts. Solid colliders of a body become part of that body's one shape, while static colliders
// and triggers get Bullet objects of their own. The inWorld flags must match what the world holds,
// and version counters let each object notice a changed setting at the next step.
constexpr float kMinMass = 1e-7f;

void ScaleBox(btBoxShape& box, const Vector3& half) {
    box.setLocalScaling(ToBt(half));
    // Bullet's margin lies inside the box; keep it smaller than thin boxes.
    box.setMargin(std::min(CONVEX_DISTANCE_MARGIN, 0.25f * std::min({half.x, half.y, half.z})));
}

// Bullet multiplies forces and impulses by this per axis, so 0 freezes an axis and 1 leaves it
// free.
btVector3 LinearFactor(RigidbodyConstraints c) {
    using RC = RigidbodyConstraints;
    return {HasFlag(c, RC::FreezePositionX) ? 0.0f : 1.0f,
            HasFlag(c, RC::FreezePositionY) ? 0.0f : 1.0f,
            HasFlag(c, RC::FreezePositionZ) ? 0.0f : 1.0f};
}

btVector3 AngularFactor(RigidbodyConstraints c) {
    using RC = RigidbodyConstraints;
    return {HasFlag(c, RC::FreezeRotationX) ? 0.0f : 1.0f,
            HasFlag(c, RC::FreezeRotationY) ? 0.0f : 1.0f,
            HasFlag(c, RC::FreezeRotationZ) ? 0.0f : 1.0f};
}

// The world inertia tensor times `alpha`: the torque that gives that angular acceleration.
btVector3 InertiaTimes(const btRigidBody& rb, const btVector3& alpha) {
    const btMatrix3x3& basis = rb.getWorldTransform().getBasis();
    const btVector3 inv = rb.getInvInertiaDiagLocal();
    // The inertia is diagonal only in the body's principal axes, so the vector is turned into them
    // and back afterwards.
    btVector3 local = basis.transpose() * alpha;
    // An inverse inertia of 0 means the axis cannot be turned; it gets no torque instead of a
    // division by zero.
    for (int i = 0; i < 3; ++i) local[i] = inv[i] > 0 ? local[i] / inv[i] : 0;
    return basis * local;
}

void ApplyForces(RigidbodyImpl& m, float step) {
    // A kinematic body has inverse mass 0 and a zero step cannot be divided by, so what was
    // gathered is dropped rather than kept for later.
    if (m.appliedKinematic || step <= 0) {
        m.force = m.acceleration = m.impulse = m.velocityChange = Vector3(0);
        m.torque = m.angularAcceleration = m.angularImpulse = m.angularVelocityChange = Vector3(0);
        return;
    }
    // Everything enters Bullet as a force over this step, so impulses change the velocity in
    // the step, like forces do, and drag sees them all.
    const float mass = 1 / m.rb.getInvMass();
    // With a step of 0.02, an impulse of 2 becomes a force of 100, which over the step gives 2
    // again. A velocity change of 3 on mass 2 becomes 3 / 0.02 * 2 = 300, which changes the
    // velocity by 300 * 0.02 / 2 = 3.
    const Vector3 force =
        m.force + m.impulse / step + (m.acceleration + m.velocityChange / step) * mass;
    const Vector3 torque = m.torque + m.angularImpulse / step;
    const Vector3 alpha = m.angularAcceleration + m.angularVelocityChange / step;
    if (force != Vector3(0)) m.rb.applyCentralForce(ToBt(force));
    if (torque != Vector3(0) || alpha != Vector3(0))
        m.rb.applyTorque(ToBt(torque) + InertiaTimes(m.rb, ToBt(alpha)));
    // Cleared after use, so each push counts for one step only.
    m.force = m.acceleration = m.impulse = m.velocityChange = Vector3(0);
    m.torque = m.angularAcceleration = m.angularImpulse = m.angularVelocityChange = Vector3(0);
}

// Takes a body out of the world and lets go of its colliders' shapes until its next rebuild,
// so that it never holds a collider that may be freed.
void TakeApart(RigidbodyImpl& m, btDiscreteDynamicsWorld& world) {
    // The body leaves the world before its shape changes, which also drops the pairs Bullet cached
    // for the old shape.
    if (m.inWorld) world.removeRigidBody(&m.rb);
    m.inWorld = false;
    while (m.compound.getNumChildShapes() > 0)
        m.compound.removeChildShapeByIndex(m.compound.getNumChildShapes() - 1);
    // The body may have been using a collider's box directly, not the compound, so emptying the
    // compound alone would not let go of it.
    m.rb.setCollisionShape(&m.empty);
    m.rebuild = true;
}

std::unique_ptr<detail::BulletWorld> NewWorld() {
    detail::BulletMemory::Install();
    return std::make_unique<detail::BulletWorld>();
}

// A transform counts as under itself, so a collider on the body's own object passes.
bool IsUnder(const Transform* t, const Transform* ancestor) {
    for (; t; t = t->parent())
        if (t == ancestor) return true;
    return false;
}
}  // namespace

PhysicsSystem& PhysicsSystem::Get() {
    static PhysicsSystem* system = [] {
        auto* s = new PhysicsSystem();
        Runtime::AddSystem(s);
        return s;
    }();
    return *system;
}

PhysicsSystem::PhysicsSystem()
    : world_(NewWorld()), contacts_(std::make_unique<detail::ContactTracker>()) {
    // All bits set: every layer collides with every layer until SetLayersCollide clears a pair.
    layerRows_.fill(~0u);
}

// Replaces the Bullet world while bodies and colliders stay registered. Clearing their flags makes
// the next step add them to the new world instead of trying to remove them from one that never
// held them. Gravity and the layer matrix are kept.
void PhysicsSystem::OnReset() {
    contacts_->Clear();
    for (Rigidbody* b : bodies_) {
        b->impl_->inWorld = false;
        b->impl_->rebuild = true;
    }
    for (Collider* c : colliders_) {
        c->impl_->inWorld = false;
        c->impl_->mode = Mode::None;
    }
    // Destroyed before NewWorld runs; a plain assignment would build the new world, and call
    // BulletMemory::Install, while the old one still lived.
    world_.reset();
    world_ = NewWorld();
}

void PhysicsSystem::SetGravity(const Vector3& g) {
    gravity_ = g;
    ++gravityVersion_;
}

void PhysicsSystem::SetLayersCollide(int layer1, int layer2, bool collide) {
    const std::uint32_t b1 = LayerMask::Bit(layer1), b2 = LayerMask::Bit(layer2);
    if (!b1 || !b2) return;
    auto& r1 = layerRows_[static_cast<std::size_t>(layer1)];
    auto& r2 = layerRows_[static_cast<std::size_t>(layer2)];
    // An unchanged pair must not raise the version, since that makes SyncBody rebuild every body.
    if (((r1 & b2) != 0) == collide) return;
    // The matrix is kept symmetric: parting layers 1 and 3 clears bit 3 in row 1 and bit 1 in row
    // 3.
    r1 = collide ? r1 | b2 : r1 & ~b2;
    r2 = collide ? r2 | b1 : r2 & ~b1;
    ++filterVersion_;  // every pair is filtered again at the next step
}

bool PhysicsSystem::LayersCollide(int layer1, int layer2) const {
    const std::uint32_t b2 = LayerMask::Bit(layer2);
    return LayerMask::Bit(layer1) && b2 && (layerRows_[static_cast<std::size_t>(layer1)] & b2);
}

// A body can carry colliders on several layers, so this is the union of their rows: a layer
// allowed by just one of them is included.
std::uint32_t PhysicsSystem::CollidesWith(std::uint32_t layers) const {
    std::uint32_t out = 0;
    for (int i = 0; i < 32; ++i)
        if (layers & (1u << i)) out |= layerRows_[static_cast<std::size_t>(i)];
    return out;
}

// --- registration ------------------------------------------------------------------------

Rigidbody* PhysicsSystem::FindBody(const Collider& collider) const {
    for (const Transform* t = collider.transform(); t; t = t->parent())
        if (auto* body = t->gameObject()->GetComponent<Rigidbody>(); body && body->registered_)
            return body;
    return nullptr;
}

// Keeps the collider's pointer and the body's list in agreement; a null body only detaches.
void PhysicsSystem::Attach(Collider& collider, Rigidbody* body) {
    Rigidbody* old = collider.attachedRigidbody_;
    if (old == body) return;
    ColliderImpl& ci = *collider.impl_;
    if (old) {
        RigidbodyImpl& m = *old->impl_;
        std::erase(m.colliders, &collider);
        // In Mode::Child the old body's shape may point at this collider's box, so it is taken
        // apart now and not at the next step. Triggers are never in that shape.
        if (ci.mode == Mode::Child) TakeApart(m, *world_);
    }
    collider.attachedRigidbody_ = body;
    if (body) body->impl_->colliders.push_back(&collider);
    ci.mode = Mode::None;  // placed again at the next step
}

void PhysicsSystem::Register(Rigidbody& body) {
    if (body.registered_) return;
    // Set before the loop below, because FindBody passes over unregistered bodies.
    body.registered_ = true;
    bodies_.push_back(&body);
    body.impl_->rebuild = true;
    // Colliders of a body deeper in the hierarchy get that same body from FindBody, and Attach
    // then does nothing.
    for (Collider* c : colliders_)
        if (IsUnder(c->transform(), body.transform())) Attach(*c, FindBody(*c));
}

void PhysicsSystem::Unregister(Rigidbody& body) {
    if (!body.registered_) return;
    body.registered_ = false;
    RigidbodyImpl& m = *body.impl_;
    std::erase(bodies_, &body);
    if (m.inWorld) world_->removeRigidBody(&m.rb);
    m.inWorld = false;
    m.rebuild = true;
    // Attach erases the collider from this very list, so the loop takes the last one until none is
    // left instead of iterating over a changing vector.
    while (!m.colliders.empty()) {
        Collider* c = m.colliders.back();
        Attach(*c, FindBody(*c));  // never `body` again: it is no longer registered
    }
}

void PhysicsSystem::Register(Collider& collider) {
    if (collider.registered_) return;
    collider.registered_ = true;
    colliders_.push_back(&collider);
    // Attach returns early when the body does not change, as from null to null, so the mode is
    // reset here as well.
    collider.impl_->mode = Mode::None;
    Attach(collider, FindBody(collider));
}

void PhysicsSystem::Unregister(Collider& collider) {
    if (!collider.registered_) return;
    collider.registered_ = false;
    std::erase(colliders_, &collider);
    ColliderImpl& ci = *collider.impl_;
    if (ci.inWorld) world_->removeCollisionObject(&ci.object);
    ci.inWorld = false;
    Attach(collider, nullptr);
}

void PhysicsSystem::Forget(const Collider& collider) {
    contacts_->Forget(&collider);
}

// Unlike Unregister, this looks for no other body: the colliders are left without one, and the
// next step gives each an object of its own.
void PhysicsSystem::Release(Rigidbody& body) {
    if (!body.registered_) return;
    body.registered_ = false;
    RigidbodyImpl& m = *body.impl_;
    std::erase(bodies_, &body);
    if (m.inWorld) world_->removeRigidBody(&m.rb);
    m.inWorld = false;
    for (Collider* c : m.colliders) {
        c->attachedRigidbody_ = nullptr;
        c->impl_->mode = Mode::None;
    }
    m.colliders.clear();
}

void PhysicsSystem::Release(Collider& collider) {
    // Done before the registered check, because Unregister leaves the tracker alone and it may
    // still hold a collider that is already disabled.
    Forget(collider);
    if (!collider.registered_) return;
    collider.registered_ = false;
    std::erase(colliders_, &collider);
    ColliderImpl& ci = *collider.impl_;
    if (ci.inWorld) world_->removeCollisionObject(&ci.object);
    ci.inWorld = false;
    if (Rigidbody* body = collider.attachedRigidbody_) {
        std::erase(body->impl_->colliders, &collider);
        // The body's shape must let go of this collider's box before the collider is gone.
        if (ci.mode == Mode::Child) TakeApart(*body->impl_, *world_);
    }
    collider.attachedRigidbody_ = nullptr;
}

// --- the step ----------------------------------------------------------------------------

void PhysicsSystem::FixedStep() {
    const float step = Time::fixedDeltaTime;
    // Kinematic targets first, so that the colliders of those bodies follow them this step.
    for (Rigidbody* b : bodies_) PlaceMoveTarget(*b);
    // Colliders come before bodies: SyncCollider stores the boxes and sets the rebuild flags that
    // SyncBody acts on.
    for (std::size_t i = 0; i < colliders_.size(); ++i) SyncCollider(*colliders_[i]);
    for (Rigidbody* b : bodies_) {
        SyncBody(*b);
        ApplyForces(*b->impl_, step);
    }
    world_->dispatcher().overlaps.clear();
    // With 0 substeps Bullet takes exactly one step of the given length and neither saves up time
    // nor interpolates.
    world_->stepSimulation(step, 0, step);
    WriteBack();
    contacts_->Gather(world_->dispatcher(), world_->dispatcher().overlaps);
    // Last, so that callbacks see the transforms after the step and no loop over bodies or
    // colliders is running here meanwhile.
    contacts_->Dispatch();
}

void PhysicsSystem::SyncCollider(Collider& collider) {
    ColliderImpl& ci = *collider.impl_;
    Rigidbody* body = collider.attachedRigidbody_;
    if (body && !IsUnder(collider.transform(), body->transform())) {
        Attach(collider, FindBody(collider));  // moved out from under its body
        body = collider.attachedRigidbody_;
    }
    const int layer = collider.gameObject()->layer;
    // The layer masks are stored when an object is added, so a new layer or a changed matrix means
    // adding it again.
    const bool refilter = layer != ci.layer || ci.filterVersion != filterVersion_;
    // isTrigger decides first: a trigger on a body keeps an object of its own and adds nothing to
    // the body's shape or mass.
    const Mode want = collider.isTrigger ? Mode::Trigger : body ? Mode::Child : Mode::Static;

    if (want == Mode::Child) {
        Pose pose;
        detail::ChainPose(collider.transform(), body->transform(), pose);
        // Measured in the body's frame, so movement of the body itself leaves the box equal and
        // causes no rebuild.
        const OrientedBox box = collider.BoxIn(pose);
        // An object left from its time as a static collider or trigger would stay in the world
        // beside the body's shape.
        if (ci.inWorld) world_->removeCollisionObject(&ci.object);
        ci.inWorld = false;
        if (ci.mode != Mode::Child || !(box == ci.placed) || refilter) body->impl_->rebuild = true;
        ci.placed = box;
    } else {
        // An object of its own; a trigger of a body follows the body's transform.
        const OrientedBox placed = collider.WorldBox();
        // It was part of the body's shape and has become a trigger, so the shape is built again
        // without it.
        if (ci.mode == Mode::Child && body) body->impl_->rebuild = true;
        if (ci.mode != want || refilter || !ci.inWorld) {
            if (ci.inWorld) world_->removeCollisionObject(&ci.object);
            ci.body = body;
            ci.trigger = want == Mode::Trigger;
            ci.dynamic = false;
            ci.layers = LayerMask::Bit(layer);
            ci.collidesWith = CollidesWith(ci.layers);
            int flags =
                body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
            if (ci.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            ci.object.setCollisionFlags(flags);
            ScaleBox(ci.box, placed.half);
            ci.object.setWorldTransform(ToBt(placed.center, placed.rotation));
            // Group and mask are the same for every object and keep no pair apart; the layer rules
            // are carried by layers and collidesWith.
            world_->addCollisionObject(&ci.object, 1, -1);
            // A body's trigger stays active, so that it is tested against static colliders and
            // Bullet re-boxes it every step; static ones are re-boxed here when they move.
            ci.object.forceActivationState(body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
            ci.inWorld = true;
        } else if (!(placed == ci.placed)) {
            // Same role and filter, only moved or resized, so the object can stay in the world.
            if (placed.half != ci.placed.half) ScaleBox(ci.box, placed.half);
            ci.object.setWorldTransform(ToBt(placed.center, placed.rotation));
            if (!body) world_->updateSingleAabb(&ci.object);
        }
        ci.placed = placed;
    }
    // Stored last, since both branches compare against the values of the previous step.
    ci.mode = want;
    ci.layer = layer;
    ci.filterVersion = filterVersion_;
}

void PhysicsSystem::PlaceMoveTarget(Rigidbody& body) {
    RigidbodyImpl& m = *body.impl_;
    if (!m.moveTarget) return;
    // Only the transform is set here; SyncBody then finds it different from the last written pose
    // and moves the Bullet body.
    body.transform()->SetPositionAndRotation(m.targetPosition, m.targetRotation);
    m.sweep = body.isKinematic;
    m.moveTarget = false;
}

void PhysicsSystem::SyncBody(Rigidbody& body) {
    RigidbodyImpl& m = *body.impl_;
    // These are fixed when the body is built. The mass is compared after raising it to kMinMass,
    // as Rebuild stores it; otherwise a mass of 0 would cause a rebuild every step.
    if (body.isKinematic != m.appliedKinematic || std::max(body.mass, kMinMass) != m.appliedMass ||
        m.filterVersion != filterVersion_)
        m.rebuild = true;
    Transform* t = body.transform();
    if (m.rebuild) {
        Rebuild(body);
    } else if (t->localPosition != m.writtenPosition || t->localRotation != m.writtenRotation) {
        const Pose pose = detail::WorldPose(t);
        // Bullet's body sits at the centre of mass, along the principal axes, and frame leads
        // there from the transform. Unrotated at (5, 0, 0) with its centre of mass at (0, 1, 0),
        // the body goes to (5, 1, 0).
        const btTransform moved = ToBt(pose.position, pose.rotation) * m.frame;
        // A kinematic sweep moves only the world pose, and Bullet derives its velocity from
        // the jump; anything else moved by its transform is a teleport.
        if (m.sweep)
            m.rb.setWorldTransform(moved);
        else
            m.rb.setCenterOfMassTransform(moved);
        m.writtenPosition = t->localPosition;
        m.writtenRotation = t->localRotation;
    }
    m.sweep = false;
    if (body.constraints != m.appliedConstraints) {
        m.rb.setLinearFactor(LinearFactor(body.constraints));
        m.rb.setAngularFactor(AngularFactor(body.constraints));
        m.appliedConstraints = body.constraints;
    }
    if (body.useGravity != m.appliedGravity || m.gravityVersion != gravityVersion_) {
        m.rb.setGravity(body.useGravity && !m.appliedKinematic ? ToBt(gravity_)
                                                               : btVector3(0, 0, 0));
        m.appliedGravity = body.useGravity;
        m.gravityVersion = gravityVersion_;
    }
    // Taken before the step changes it. A kinematic body's velocity is known only after the step,
    // so WriteBack reads that one.
    if (!m.appliedKinematic) m.stepVelocity = FromBt(m.rb.getLinearVelocity());
}

// Builds the Bullet body again from its solid colliders. The order matters: the boxes give the
// mass properties, these give the frame, and the frame places the shapes. SyncCollider must have
// stored the boxes before.
void PhysicsSystem::Rebuild(Rigidbody& body) {
    RigidbodyImpl& m = *body.impl_;
    TakeApart(m, *world_);

    m.solidBoxes.clear();
    std::uint32_t layers = 0;
    ColliderImpl* single = nullptr;
    for (Collider* c : m.colliders) {
        if (c->impl_->mode != Mode::Child) continue;
        // Set by the first solid collider and cleared by the second, so it is non-null only when
        // there is exactly one.
        single = m.solidBoxes.empty() ? c->impl_.get() : nullptr;
        m.solidBoxes.push_back(c->impl_->placed);
        layers |= LayerMask::Bit(c->impl_->layer);
    }
    // Bullet takes mass 0 as immovable, and ApplyForces divides by the inverse mass, so zero and
    // negative masses are raised.
    const float mass = std::max(body.mass, kMinMass);
    const detail::MassProperties computed = detail::ComputeMassProperties(m.solidBoxes, mass);
    // Values marked explicit survive the rebuild; the others follow the colliders.
    if (!m.explicitCenter) m.centerOfMass = computed.centerOfMass;
    if (!m.explicitInertia) m.inertia = computed.inertia;
    if (!m.explicitInertiaRotation) m.inertiaRotation = computed.inertiaRotation;
    m.frame = ToBt(m.centerOfMass, m.inertiaRotation);
    m.fromFrame = m.frame.inverse();

    // With no solid box neither branch runs, and the body keeps the empty shape from TakeApart.
    if (single && !m.explicitCenter && !m.explicitInertiaRotation) {
        // One box whose frame is the body's: Bullet's box-box path, cheaper than a compound.
        ScaleBox(single->box, single->placed.half);
        m.rb.setCollisionShape(&single->box);
    } else if (!m.solidBoxes.empty()) {
        for (Collider* c : m.colliders) {
            ColliderImpl& ci = *c->impl_;
            if (ci.mode != Mode::Child) continue;
            ScaleBox(ci.box, ci.placed.half);
            // Child poses are relative to the centre of mass: with it at (0, 1, 0) and no
            // rotation, a box at (0, 3, 0) is added at (0, 2, 0).
            m.compound.addChildShape(m.fromFrame * ToBt(ci.placed.center, ci.placed.rotation),
                                     &ci.box);
        }
        // Adding children only grows the compound's bounds, so without this they could keep the
        // extent of boxes removed by TakeApart.
        m.compound.recalculateLocalAabb();
        m.rb.setCollisionShape(&m.compound);
    }

    const bool kinematic = body.isKinematic;
    int flags = m.rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    m.rb.setCollisionFlags(flags);
    // Mass 0 keeps contacts and forces from moving a kinematic body.
    m.rb.setMassProps(kinematic ? 0 : mass, kinematic ? btVector3(0, 0, 0) : ToBt(m.inertia));
    // Gravity is ours to apply; no gyroscopic terms, like the engine this one mirrors.
    m.rb.setFlags(BT_DISABLE_WORLD_GRAVITY);
    m.rb.setDamping(0, 0);
    m.rb.setLinearFactor(LinearFactor(body.constraints));
    m.rb.setAngularFactor(AngularFactor(body.constraints));

    Transform* t = body.transform();
    const Pose pose = detail::WorldPose(t);
    m.rb.setCenterOfMassTransform(ToBt(pose.position, pose.rotation) * m.frame);
    m.writtenPosition = t->localPosition;
    m.writtenRotation = t->localRotation;

    m.body = &body;
    m.collider = nullptr;
    m.trigger = false;
    m.dynamic = !kinematic;
    m.layers = layers;
    m.collidesWith = CollidesWith(layers);
    world_->addRigidBody(&m.rb, 1, -1);
    m.rb.forceActivationState(DISABLE_DEACTIVATION);
    // Bullet turns gravity into a force using the current mass, so this has to follow
    // setMassProps.
    m.rb.setGravity(body.useGravity && !kinematic ? ToBt(gravity_) : btVector3(0, 0, 0));

    // Records what Bullet was given, so that SyncBody rebuilds or updates only on a later change.
    m.appliedMass = mass;
    m.appliedKinematic = kinematic;
    m.appliedConstraints = body.constraints;
    m.appliedGravity = body.useGravity;
    m.gravityVersion = gravityVersion_;
    m.filterVersion = filterVersion_;
    m.inWorld = true;
    m.rebuild = false;
}

void PhysicsSystem::WriteBack() {
    for (Rigidbody* b : bodies_) {
        RigidbodyImpl& m = *b->impl_;
        if (!m.inWorld) continue;
        // The transform leads a kinematic body, so nothing is written back; only the velocity
        // Bullet derived from the sweep is read.
        if (m.appliedKinematic) {
            m.stepVelocity = FromBt(m.rb.getLinearVelocity());
            continue;
        }
        // Undoes the frame used in SyncBody: from (5, 1, 0) back to (5, 0, 0) in the example
        // there.
        const btTransform pose = m.rb.getWorldTransform() * m.fromFrame;
        Transform* t = b->transform();
        t->SetPositionAndRotation(FromBt(pose.getOrigin()),
                                  glm::normalize(FromBt(pose.getRotation())));
        // Read back from the transform, since under a parent the local pose differs from the world
        // pose. SyncBody would otherwise take this write for an outside move and teleport the
        // body.
        m.writtenPosition = t->localPosition;
        m.writtenRotation = t->localRotation;
    }
}

}  // namespace velora

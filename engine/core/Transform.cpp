// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/Transform.hpp"

#include <algorithm>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/detail/RuntimeState.hpp"

namespace velora {

// Keeps a tree of transforms whose local values are the stored truth and whose world values are
// derived through the parents. World setters convert back into the parent's space and write only
// local fields. Since those fields are public and can change unannounced, the kept matrix and
// rotation are checked against them on each request instead of being marked stale.
void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    // World values are computed through parent_, so they must be read before it changes.
    const Vector3 p = position();
    const Quaternion r = rotation();
    const Vector3 s = lossyScale();
    const bool wasActive = gameObject()->activeInHierarchy();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
        RuntimeAccess::SetSceneRecursive(gameObject(), parent_->gameObject()->scene());
    }
    RuntimeAccess::RefreshActive(gameObject());
    if (worldPositionStays) {
        SetPositionAndRotation(p, r);
        // Divides out the new parent's scale: a lossy scale of 6 under a parent of 2 gives a local
        // scale of 3.
        const Vector3 ps = parent_ ? parent_->lossyScale() : Vector3(1);
        localScale = s / ps;
    }
    // Moving under an inactive parent (or out from under one) disables (or enables) it.
    if (gameObject()->activeInHierarchy() != wasActive)
        RuntimeAccess::Activate(gameObject(), !wasActive);
}

Transform* Transform::Find(std::string_view childName) const {
    for (Transform* c : children_)
        if (c->gameObject()->name == childName) return c;
    return nullptr;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& list = parent_->children_;
    std::erase(list, this);
    // This transform is already out of the list, so among three children the range is 0 to 2 and
    // an index of 5 puts it last.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& list = parent_->children_;
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

namespace {
// Starts at 1, leaving 0 to mean not made yet or no parent.
std::uint64_t NextStamp() {
    static std::uint64_t last = 0;
    return ++last;
}

template <class T>
bool SameBits(const T& a, const T& b) {
    // Compares bytes, not values: an unchanged NaN still matches, and 0 against -0 counts as a
    // change.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

// Asks the parent first, up to the root, so ancestors are current before their stamps are
// compared. Moving a grandparent gives it a new stamp, say 9 in place of 4; the parent no longer
// matches and takes 10, so this matrix is remade too.
const Transform::KeptMatrix& Transform::WorldMatrix() const {
    KeptMatrix& k = matrix_;
    const KeptMatrix* up = parent_ ? &parent_->WorldMatrix() : nullptr;
    const std::uint64_t parentStamp = up ? up->stamp : 0;
    if (k.stamp != 0 && k.parent == parent_ && k.parentStamp == parentStamp &&
        SameBits(k.position, localPosition) && SameBits(k.rotation, localRotation) &&
        SameBits(k.scale, localScale))
        return k;
    const glm::mat4 local = glm::translate(glm::mat4(1), localPosition) *
                            glm::mat4_cast(localRotation) * glm::scale(glm::mat4(1), localScale);
    k.value = up ? up->value * local : local;
    k.position = localPosition;
    k.rotation = localRotation;
    k.scale = localScale;
    k.parent = parent_;
    k.parentStamp = parentStamp;
    k.stamp = NextStamp();
    return k;
}

// Kept apart from the matrix, so a change of position or scale does not remake it and scale does
// not enter the result.
const Transform::KeptRotation& Transform::WorldRotation() const {
    KeptRotation& k = rotation_;
    const KeptRotation* up = parent_ ? &parent_->WorldRotation() : nullptr;
    const std::uint64_t parentStamp = up ? up->stamp : 0;
    if (k.stamp != 0 && k.parent == parent_ && k.parentStamp == parentStamp &&
        SameBits(k.local, localRotation))
        return k;
    k.value = up ? up->value * localRotation : localRotation;
    k.local = localRotation;
    k.parent = parent_;
    k.parentStamp = parentStamp;
    k.stamp = NextStamp();
    return k;
}

glm::mat4 Transform::localToWorldMatrix() const {
    return WorldMatrix().value;
}

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition) : localPosition;
}

Quaternion Transform::rotation() const {
    return WorldRotation().value;
}

Vector3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale : localScale;
}

void Transform::SetPosition(const Vector3& world) {
    localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

// Solves parent rotation times local equals world: with the parent turned 90 degrees about Y, a
// world turn of 120 leaves 30.
void Transform::SetRotation(const Quaternion& world) {
    localRotation = parent_ ? glm::inverse(parent_->rotation()) * world : world;
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& r) {
    SetPosition(p);
    SetRotation(r);
}

// A local delta is turned but not scaled, so (0, 0, 1) moves one world unit forward whatever the
// scale.
void Transform::Translate(const Vector3& delta, bool worldSpace) {
    SetPosition(position() + (worldSpace ? delta : rotation() * delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, bool worldSpace) {
    const Quaternion q = EulerToQuaternion(eulerDegrees);
    // On the left, q turns about the world axes; on the right, about the transform's own.
    if (worldSpace)
        SetRotation(q * rotation());
    else
        localRotation = localRotation * q;
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    const Vector3 dir = target - position();
    // Too short to normalize; the rotation stays as it was.
    if (glm::length(dir) < 1e-6f) return;
    // quatLookAtLH points +Z at the target, the convention used throughout.
    SetRotation(glm::quatLookAtLH(glm::normalize(dir), worldUp));
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    return Vector3(WorldMatrix().value * glm::vec4(p, 1));
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Vector3(glm::inverse(localToWorldMatrix()) * glm::vec4(p, 1));
}

// Uses rotation only, so unlike InverseTransformPoint it ignores translation and scale.
Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
    return glm::inverse(rotation()) * d;
}

void Transform::Describe(Reflector& r) {
    VELORA_FIELDS(r, localPosition, localScale);
    r.Computed("position", [this] { return position(); });
    r.Computed("eulerAngles", [this] { return eulerAngles(); });
    r.Computed("parent", [this] { return parent_; });
}

}  // namespace velora

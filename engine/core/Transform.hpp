// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Position, rotation and scale in a parent-child hierarchy. World values are computed
// from the chain of parents on demand.
#include <cstdint>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace velora {

class Transform final : public Component {
    VELORA_COMPONENT(Transform)
  public:
    Vector3 localPosition{0, 0, 0};
    Quaternion localRotation{1, 0, 0, 0};
    Vector3 localScale{1, 1, 1};

    Transform* parent() const { return parent_; }
    // Keeps the world pose by default, like the engine it mirrors.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(index); }
    Transform* Find(std::string_view childName) const;  // direct child by name
    Transform* root();
    void SetSiblingIndex(int index);
    int GetSiblingIndex() const;

    glm::mat4 localToWorldMatrix() const;
    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    void SetPosition(const Vector3& world);
    void SetRotation(const Quaternion& world);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& r);
    Vector3 eulerAngles() const { return QuaternionToEuler(rotation()); }
    void SetEulerAngles(const Vector3& e) { SetRotation(EulerToQuaternion(e)); }
    Vector3 localEulerAngles() const { return QuaternionToEuler(localRotation); }
    void SetLocalEulerAngles(const Vector3& e) { localRotation = EulerToQuaternion(e); }

    Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }
    Vector3 right() const { return rotation() * Vector3(1, 0, 0); }
    Vector3 up() const { return rotation() * Vector3(0, 1, 0); }

    void Translate(const Vector3& delta, bool worldSpace = false);
    void Rotate(const Vector3& eulerDegrees, bool worldSpace = false);
    void LookAt(const Vector3& worldTarget, const Vector3& worldUp = Vector3(0, 1, 0));

    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const;

    void Describe(Reflector& r) override;

  private:
    friend class GameObject;
    friend struct RuntimeAccess;
    // The world matrix and rotation are kept with what they were made from (the local values
    // and the parent's stamp), so asking again while nothing up the chain changed costs
    // comparisons, not products; they are made by the same products, so bit for bit the same.
    struct KeptMatrix {
        glm::mat4 value{1};
        Vector3 position{0, 0, 0};
        Quaternion rotation{1, 0, 0, 0};
        Vector3 scale{1, 1, 1};
        const Transform* parent = nullptr;
        std::uint64_t parentStamp = 0;
        std::uint64_t stamp = 0;  // unique to each making; 0 until made
    };
    struct KeptRotation {
        Quaternion value{1, 0, 0, 0};
        Quaternion local{1, 0, 0, 0};
        const Transform* parent = nullptr;
        std::uint64_t parentStamp = 0;
        std::uint64_t stamp = 0;
    };
    const KeptMatrix& WorldMatrix() const;
    const KeptRotation& WorldRotation() const;

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable KeptMatrix matrix_;
    mutable KeptRotation rotation_;
};

}  // namespace velora

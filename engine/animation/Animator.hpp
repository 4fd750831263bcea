// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Poses a character from named parameters and reaches its hands and feet for goals. Each
// frame, after the updates: every bone goes back to the rotation it was built with and turns
// by each of its bindings (degrees per unit of a parameter; a bool blends between 0 and 1 over
// `blendTime` of game time), then `onAnimatorIK` lets the owner set the goals, then each limb
// with a goal weight bends toward its goal by two-bone inverse kinematics.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"

namespace velora {

class Transform;

enum class AvatarIKGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };

// One parameter turning one bone.
struct AnimatorBinding {
    std::string parameter;
    Transform* bone = nullptr;
    Vector3 degreesPerUnit{0, 0, 0};  // Euler angles at parameter value 1
    void Describe(Reflector& r);
};

// A limb: `upper` pivots at the root joint, `lower` at the middle joint, `end` is the hand or
// the foot. `bend` (in the upper bone's parent's space) is where the middle joint points.
struct AnimatorLimb {
    Transform* upper = nullptr;
    Transform* lower = nullptr;
    Transform* end = nullptr;
    Vector3 bend{0, 0, 1};
    void Describe(Reflector& r);
};

class Animator final : public Component {
    VELORA_COMPONENT(Animator)
  public:
    std::vector<AnimatorBinding> bindings;
    std::array<AnimatorLimb, 4> limbs;  // by AvatarIKGoal
    float blendTime = 0.2f;             // seconds of game time for a bool to blend fully
    Event<> onAnimatorIK;               // the goals are set here, every frame

    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    // How far a parameter has blended in: a float's value, a bool's 0..1.
    float Weight(const std::string& name) const;

    void SetIKPosition(AvatarIKGoal goal, const Vector3& world);
    void SetIKRotation(AvatarIKGoal goal, const Quaternion& world);
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    // Metres between a limb's end and its goal after the last frame (0 without a goal).
    float IKMiss(AvatarIKGoal goal) const;

    void Start() override;
    void LateUpdate() override;
    void Describe(Reflector& r) override;

  private:
    struct Parameter {
        std::string name;
        bool isBool = false;
        float value = 0;   // a float's value, a bool's 0 or 1
        float weight = 0;  // what the pose uses: the value, or the bool's blend
        void Describe(Reflector& r);
    };
    struct Goal {
        Vector3 position{0, 0, 0};
        Quaternion rotation{1, 0, 0, 0};
        float positionWeight = 0;
        float rotationWeight = 0;
        float miss = 0;
        void Describe(Reflector& r);
    };
    struct Rest {
        Transform* bone;
        Quaternion rotation;
    };

    Parameter& Find(const std::string& name, bool isBool);
    const Parameter* Lookup(const std::string& name) const;
    Goal* GoalOf(AvatarIKGoal goal);  // null for a goal that is not one of the four
    void Pose();
    void Reach(AnimatorLimb& limb, Goal& goal);

    std::vector<Parameter> parameters_;
    std::array<Goal, 4> goals_;
    std::vector<Rest> rest_;
};

}  // namespace velora

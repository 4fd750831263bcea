// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/animation/Animator.hpp"

#include <algorithm>

#include "engine/animation/TwoBoneIK.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"

namespace velora {

// Stores named parameters and limb goals, and turns them into bone rotations once a frame. The
// setters only record numbers; bones move in LateUpdate, which runs Pose, then the onAnimatorIK
// handlers, then Reach for each limb. Handlers therefore see bones already posed, and the reaching
// bends that pose. Start has to record the rest rotations first, since without them the bindings
// would add to last frame's result.
void AnimatorBinding::Describe(Reflector& r) {
    VELORA_FIELDS(r, parameter, bone, degreesPerUnit);
}

void AnimatorLimb::Describe(Reflector& r) {
    VELORA_FIELDS(r, upper, lower, end, bend);
}

void Animator::Parameter::Describe(Reflector& r) {
    VELORA_FIELDS(r, name, isBool, value, weight);
}

void Animator::Goal::Describe(Reflector& r) {
    VELORA_FIELDS(r, position, rotation, positionWeight, rotationWeight, miss);
}

// Adds the parameter on first use, at value and weight 0. `isBool` counts only then: a later
// setter of the other kind leaves it unchanged. The reference lasts only until another parameter
// is added, which may move the vector.
Animator::Parameter& Animator::Find(const std::string& name, bool isBool) {
    for (Parameter& p : parameters_)
        if (p.name == name) return p;
    parameters_.push_back({name, isBool, 0, 0});
    return parameters_.back();
}

// Never adds a parameter, so the getters answer 0 or false for a name nobody has set.
const Animator::Parameter* Animator::Lookup(const std::string& name) const {
    for (const Parameter& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

void Animator::SetFloat(const std::string& name, float value) {
    Parameter& p = Find(name, false);
    // Pose blends only bools, so a float's weight has to be set along with its value.
    p.value = p.weight = value;
}

float Animator::GetFloat(const std::string& name) const {
    const Parameter* p = Lookup(name);
    return p ? p->value : 0;
}

void Animator::SetBool(const std::string& name, bool value) {
    // Only the target changes here; Pose moves the weight toward it over the following frames.
    Find(name, true).value = value ? 1.0f : 0.0f;
}

bool Animator::GetBool(const std::string& name) const {
    const Parameter* p = Lookup(name);
    return p && p->value != 0;
}

float Animator::Weight(const std::string& name) const {
    const Parameter* p = Lookup(name);
    return p ? p->weight : 0;
}

Animator::Goal* Animator::GoalOf(AvatarIKGoal goal) {
    // A negative value becomes a huge index here, so the one comparison with the size rejects both
    // ends.
    const auto i = static_cast<std::size_t>(goal);
    return i < goals_.size() ? &goals_[i] : nullptr;
}

void Animator::SetIKPosition(AvatarIKGoal goal, const Vector3& world) {
    if (Goal* g = GoalOf(goal)) g->position = world;
}

void Animator::SetIKRotation(AvatarIKGoal goal, const Quaternion& world) {
    if (Goal* g = GoalOf(goal)) g->rotation = world;
}

void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
    if (Goal* g = GoalOf(goal)) g->positionWeight = Mathf::Clamp01(weight);
}

void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
    if (Goal* g = GoalOf(goal)) g->rotationWeight = Mathf::Clamp01(weight);
}

float Animator::IKMiss(AvatarIKGoal goal) const {
    const auto i = static_cast<std::size_t>(goal);
    return i < goals_.size() ? goals_[i].miss : 0;
}

void Animator::Start() {
    for (const AnimatorBinding& b : bindings) {
        if (!b.bone) continue;
        // Several bindings may turn the same bone, whose rest rotation is needed once.
        const bool known = std::any_of(rest_.begin(), rest_.end(),
                                       [&](const Rest& r) { return r.bone == b.bone; });
        if (!known) rest_.push_back({b.bone, b.bone->localRotation});
    }
}

void Animator::Pose() {
    // The share of a full blend made this frame: 0.02 s with a blendTime of 0.2 gives 0.1, so ten
    // frames from 0 to 1. A blendTime of 0 or less finishes in one frame.
    const float step = blendTime > 0 ? Time::deltaTime / blendTime : 1.0f;
    for (Parameter& p : parameters_)
        if (p.isBool) p.weight = Mathf::MoveTowards(p.weight, p.value, step);
    // All bones are reset before any binding turns one; resetting inside the next loop would wipe
    // out an earlier binding of the same bone.
    for (const Rest& r : rest_) r.bone->localRotation = r.rotation;
    // Turns multiply on the right, so each is made in the bone's already turned axes and the order
    // of `bindings` matters. 30 degrees per unit at weight 0.5 turns the bone by 15.
    for (const AnimatorBinding& b : bindings)
        if (b.bone)
            b.bone->localRotation =
                b.bone->localRotation * EulerToQuaternion(b.degreesPerUnit * Weight(b.parameter));
}

void Animator::Reach(AnimatorLimb& limb, Goal& goal) {
    // Cleared first, so a limb without a goal or without all its bones does not keep last frame's
    // miss.
    goal.miss = 0;
    if (!limb.upper || !limb.lower || !limb.end) return;
    if (goal.positionWeight > 0) {
        // The target starts from where the pose left the end, so a rising weight draws the limb
        // gradually away from the pose.
        const Vector3 target = glm::mix(limb.end->position(), goal.position, goal.positionWeight);
        const Transform* frame = limb.upper->parent();
        // An upper bone without a parent has `bend` in world space already.
        const Vector3 bend = frame ? frame->TransformDirection(limb.bend) : limb.bend;
        TwoBoneIK::Apply(*limb.upper, *limb.lower, *limb.end, target, bend);
        // Measured to the full goal, not the blended target: at weight 0.5, an end halfway along
        // 0.4 m is 0.2 m off and the miss is 0.1.
        goal.miss = glm::length(limb.end->position() - goal.position) * goal.positionWeight;
    }
    // Comes after the bend, because turning the upper and lower bones carries the end round with
    // them.
    if (goal.rotationWeight > 0)
        limb.end->SetRotation(glm::slerp(limb.end->rotation(), goal.rotation, goal.rotationWeight));
}

void Animator::LateUpdate() {
    Pose();
    onAnimatorIK.Invoke();
    // Limbs and goals are both arrays of four indexed by AvatarIKGoal, so one index serves both.
    for (std::size_t i = 0; i < limbs.size(); ++i) Reach(limbs[i], goals_[i]);
}

void Animator::Describe(Reflector& r) {
    VELORA_FIELDS(r, bindings, limbs, blendTime);
    r.Computed("parameters", [this] { return ToValue(parameters_); });
    r.Computed("goals", [this] { return ToValue(goals_); });
    r.Method("SetFloat", [this](std::string name, float v) { SetFloat(name, v); });
    r.Method("GetFloat", [this](std::string name) { return GetFloat(name); });
    r.Method("SetBool", [this](std::string name, bool v) { SetBool(name, v); });
    r.Method("GetBool", [this](std::string name) { return GetBool(name); });
    r.Method("Weight", [this](std::string name) { return Weight(name); });
    r.Method("SetIKPosition", [this](AvatarIKGoal g, Vector3 p) { SetIKPosition(g, p); });
    r.Method("SetIKPositionWeight", [this](AvatarIKGoal g, float w) { SetIKPositionWeight(g, w); });
    r.Method("SetIKRotationWeight", [this](AvatarIKGoal g, float w) { SetIKRotationWeight(g, w); });
    r.Method("IKMiss", [this](AvatarIKGoal g) { return IKMiss(g); });
}

}  // namespace velora

// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/visuals/BikeModel.hpp"

#include <memory>

#include "engine/animation/Animator.hpp"
#include "engine/animation/TwoBoneIK.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/graphics/Light.hpp"
#include "engine/graphics/MeshBuilder.hpp"
#include "engine/graphics/MeshRenderer.hpp"
#include "engine/graphics/ParticleSystem.hpp"
#include "engine/graphics/Projector.hpp"
#include "engine/graphics/SpriteRenderer.hpp"
#include "game/visuals/BikeRig.hpp"
#include "game/visuals/VisualKit.hpp"

namespace velora {

namespace {
using namespace VisualKit;

// Material slots of the bike's meshes. A mesh whose slots all lie below eight is one draw, so
// the frame's (up to the tail lamp) come first and the helmet's last.
enum Slot { kPaint, kFrame, kBlack, kChrome, kGlass, kLamp, kTailLamp, kRider, kHelmet };

// Facets meeting at under this angle shade as one round surface.
constexpr float kCrease = 50;

std::shared_ptr<Mesh> Smooth(std::shared_ptr<Mesh> mesh) {
    mesh->SmoothNormals(kCrease);
    return mesh;
}

struct Style {
    float seatY = 0.8f;
    float tankY = 0.86f;
    float barY = 1.02f;
    float barWidth = 0.7f;
    float riderPitch = 15;  // forward tilt of the torso, degrees
    bool fairing = false;
    bool tallScreen = false;
    bool luggage = false;
    bool highFender = false;
    float tailRise = 0.08f;
};

Style StyleOf(const std::string& name) {
    Style s;
    if (name == "sport" || name == "superbike") {
        s.barY = 0.9f;
        s.barWidth = 0.56f;
        s.riderPitch = name == "superbike" ? 46 : 38;
        s.fairing = true;
        s.seatY = 0.84f;
        s.tankY = 0.9f;
        s.tailRise = name == "superbike" ? 0.2f : 0.14f;
    } else if (name == "scrambler") {
        s.barY = 1.1f;
        s.barWidth = 0.8f;
        s.riderPitch = 8;
        s.seatY = 0.86f;
        s.tankY = 0.9f;
        s.highFender = true;
    } else if (name == "cruiser") {
        s.seatY = 0.66f;
        s.tankY = 0.8f;
        s.barY = 1.08f;
        s.barWidth = 0.82f;
        s.riderPitch = -6;
        s.tailRise = 0;
    } else if (name == "touring") {
        s.barY = 1.02f;
        s.riderPitch = 6;
        s.fairing = true;
        s.tallScreen = true;
        s.luggage = true;
    }
    return s;
}

std::vector<Material> BikeMaterials(const BikeTemplate& t, Color paint) {
    return {Matte(paint),
            Matte(t.frameColor),
            Matte({0.05f, 0.05f, 0.06f, 1}),
            Matte({0.78f, 0.8f, 0.84f, 1}),
            Matte({0.12f, 0.16f, 0.22f, 1}),
            Glowing({1, 0.95f, 0.8f, 1}, 1.2f),
            Glowing({0.9f, 0.06f, 0.04f, 1}, 1.2f),
            Matte(t.riderColor),
            Matte(t.helmetColor)};
}

std::shared_ptr<Mesh> Wheel(float r) {
    return Smooth(MeshBuilder()
                      .Cylinder({0, 0, 0}, r, 0.13f, 14, kBlack, {0, 0, 90})
                      .Cylinder({0, 0, 0}, r * 0.62f, 0.15f, 10, kChrome, {0, 0, 90})
                      .Build("Wheel"));
}

std::shared_ptr<Mesh> Frame(const BikeTemplate& t, const Style& s) {
    const float r = t.wheelRadius, half = t.wheelbase / 2;
    MeshBuilder b;
    b.Box({0, r + 0.12f, 0}, {0.32f, 0.34f, 0.55f}, kFrame);                // engine
    b.Cylinder({0, r + 0.12f, 0.05f}, 0.1f, 0.4f, 8, kChrome, {0, 0, 90});  // cylinder heads
    b.Beam({0, s.tankY - 0.05f, half - 0.16f}, {0, r + 0.05f, -half + 0.05f}, {0.08f, 0.08f},
           kFrame);
    b.Beam({0.1f, r + 0.02f, -half}, {0.1f, r + 0.12f, -0.15f}, {0.05f, 0.07f},
           kFrame);  // swing arm
    b.Beam({-0.1f, r + 0.02f, -half}, {-0.1f, r + 0.12f, -0.15f}, {0.05f, 0.07f}, kFrame);
    b.RoundedBox({0, s.tankY, 0.18f}, {0.36f, 0.24f, 0.52f}, 0.09f, 2, kPaint,
                 {0.7f, 0.8f});                               // tank
    b.Box({0, s.seatY, -0.3f}, {0.3f, 0.08f, 0.5f}, kBlack);  // seat
    b.Wedge({0, s.seatY + s.tailRise / 2, -0.66f}, {0.24f, 0.12f + s.tailRise, 0.34f}, kPaint);
    b.Cylinder({0.17f, r + 0.02f, -0.42f}, 0.055f, 0.7f, 8, kChrome,
               {84, 0, 0});  // exhaust, along z
    b.Box({0, s.seatY - 0.02f, -0.86f}, {0.12f, 0.05f, 0.04f}, kTailLamp);
    if (s.fairing) {
        b.TaperedBox({0, s.barY - 0.06f, half - 0.2f}, {0.46f, 0.5f, 0.36f}, {0.75f, 0.6f}, kPaint);
        b.Box({0, r + 0.15f, 0.1f}, {0.4f, 0.3f, 0.7f}, kPaint);  // belly pan
        const float screen = s.tallScreen ? 0.42f : 0.22f;
        b.Wedge({0, s.barY + 0.08f + screen / 2, half - 0.26f}, {0.36f, screen, 0.2f}, kGlass);
    }
    if (s.luggage) {
        b.Box({0, s.seatY + 0.22f, -0.78f}, {0.42f, 0.32f, 0.36f}, kPaint);   // top box
        b.Box({0.3f, s.seatY - 0.1f, -0.55f}, {0.18f, 0.34f, 0.5f}, kPaint);  // panniers
        b.Box({-0.3f, s.seatY - 0.1f, -0.55f}, {0.18f, 0.34f, 0.5f}, kPaint);
    }
    b.Box({0, r + 0.18f, -half}, {0.2f, 0.05f, 0.5f}, s.highFender ? kPaint : kBlack,
          {-20, 0, 0});  // rear hugger
    return Smooth(b.Build("Bike Frame"));
}

std::shared_ptr<Mesh> Fork(const BikeTemplate& t, const Style& s) {
    const float r = t.wheelRadius;
    MeshBuilder b;
    // The steering head sits 0.12 m behind the front axle; the fork reaches down to it.
    for (float x : {-0.09f, 0.09f})
        b.Beam({x, s.barY - 0.08f, 0}, {x, r, 0.12f}, {0.05f, 0.05f}, kChrome);
    const float fenderY = s.highFender ? s.barY - 0.25f : r + 0.2f;
    b.Box({0, fenderY, 0.14f}, {0.18f, 0.04f, 0.5f}, s.highFender ? kPaint : kBlack);
    if (!s.fairing) b.Cylinder({0, s.barY - 0.14f, 0.16f}, 0.09f, 0.06f, 10, kLamp, {90, 0, 0});
    return Smooth(b.Build("Bike Fork"));
}

std::shared_ptr<Mesh> Handlebar(const Style& s) {
    MeshBuilder b;
    b.Cylinder({0, s.barY, -0.03f}, 0.022f, s.barWidth, 8, kChrome, {0, 0, 90});
    b.Box({0, s.barY + 0.05f, 0.02f}, {0.18f, 0.09f, 0.06f}, kFrame, {-30, 0, 0});  // instruments
    for (float x : {-s.barWidth / 2 + 0.06f, s.barWidth / 2 - 0.06f})
        b.Cylinder({x, s.barY, -0.03f}, 0.03f, 0.12f, 8, kBlack, {0, 0, 90});  // grips
    return Smooth(b.Build("Bike Handlebar"));
}

Vector3 HipOf(const Style& s) {
    return {0, s.seatY + 0.06f, -0.28f};
}

// The rider's parameters: each flag or float turns one part of the body.
constexpr float kLeanDegrees = 9;    // the rider leans in, on top of the bike's own lean
constexpr float kTuckDegrees = 7;    // on the throttle the torso goes down over the tank
constexpr float kSitUpDegrees = -9;  // on the brake it straightens against the stop
constexpr float kLookDegrees = 16;   // the head turns into the turn

// Torso, helmet and visor, about the hip, the torso untilted (its object carries the tilt).
std::shared_ptr<Mesh> Torso() {
    return Smooth(
        MeshBuilder()
            .RoundedBox({0, 0.3f, 0}, {0.4f, 0.6f, 0.26f}, 0.08f, 1, kRider, {0.85f, 0.8f})
            .Build("Rider Torso"));
}

std::shared_ptr<Mesh> Helmet(const Style& s) {
    // Level with the road whatever the torso's tilt, about half of it.
    const Vector3 tilt{-s.riderPitch * 0.5f, 0, 0};
    return Smooth(MeshBuilder()
                      .RoundedBox({0, 0.14f, 0.02f}, {0.28f, 0.28f, 0.32f}, 0.13f, 2, kHelmet,
                                  {0.9f, 0.9f}, tilt)
                      .RoundedBox({0, 0.15f, 0.12f}, {0.22f, 0.1f, 0.12f}, 0.04f, 1, kGlass, {1, 1},
                                  tilt)  // visor
                      .Build("Rider Helmet"));
}

std::shared_ptr<Mesh> Bone(Vector3 to, float thickness) {
    return MeshBuilder().Beam({0, 0, 0}, to, {thickness, thickness}, kRider).Build("Rider Bone");
}

// A limb of three joints, each a child of the one before, the root joint at `root` in
// `parent`'s space; `middle` and `end` follow in the same space. Returns its bones.
AnimatorLimb Limb(const std::string& name, GameObject* parent, Vector3 root, Vector3 middle,
                  Vector3 end, float thickness, const std::vector<Material>& materials) {
    GameObject* upper = Empty(name + " Upper", parent, root);
    GameObject* lower = Empty(name + " Lower", upper, middle - root);
    GameObject* tip = Empty(name + " End", lower, end - middle);
    MeshObject(name + " Upper Bone", upper, Bone(middle - root, thickness), materials);
    MeshObject(name + " Lower Bone", lower, Bone(end - middle, thickness * 0.85f), materials);
    return {upper->transform(), lower->transform(), tip->transform(), {}};
}

// Grips on the bars and pegs on the frame, which the hands and feet reach for.
struct Holds {
    Vector3 grip;  // in the Steering object's space, right side
    Vector3 peg;   // in the Lean object's space, right side
};

Holds HoldsOf(const BikeTemplate& t, const Style& s) {
    return {{s.barWidth / 2 - 0.06f, s.barY + 0.02f, -0.07f},
            {0.18f, t.wheelRadius + 0.08f, -0.12f}};
}

// The rider: pivots at the seat (the lean), the torso tilts over it (tuck and sit-up), the
// head turns, the arms reach from the shoulders to the grips and the legs from the hips to
// the pegs. Built in the pose the reach gives with the bars straight.
Animator* Rider(GameObject* rider, const BikeTemplate& t, const Style& s,
                const std::vector<Material>& materials) {
    const Vector3 hip = HipOf(s);
    const float half = t.wheelbase / 2;
    const Holds holds = HoldsOf(t, s);
    const Quaternion tilt = EulerToQuaternion({s.riderPitch, 0, 0});
    GameObject* torso = Empty("Torso", rider, {}, {s.riderPitch, 0, 0});
    MeshObject("Rider Torso", torso, Torso(), materials);
    GameObject* head = Empty("Head", torso, {0, 0.62f, 0});
    MeshObject("Rider Helmet", head, Helmet(s), materials);

    auto* anim = rider->AddComponent<Animator>();
    anim->bindings = {{"lean", rider->transform(), {0, 0, -kLeanDegrees}},
                      {"accleration", torso->transform(), {kTuckDegrees, 0, 0}},
                      {"break", torso->transform(), {kSitUpDegrees, 0, 0}},
                      {"right", head->transform(), {0, kLookDegrees, 0}},
                      {"left", head->transform(), {0, -kLookDegrees, 0}}};
    for (float side : {-1.0f, 1.0f}) {
        const std::string name = side > 0 ? "Right" : "Left";
        // The arm in the torso's space: a little longer than the reach, so the elbow bends.
        const Vector3 shoulder{side * 0.19f, 0.52f, 0};
        const Vector3 grip =
            glm::inverse(tilt) *
            (Vector3(side * holds.grip.x, holds.grip.y, holds.grip.z + half - 0.12f) - hip);
        const float arm = glm::length(grip - shoulder) * 0.6f;
        const Vector3 elbowOut{side, -0.6f, -0.3f};
        const TwoBoneIK::Pose a = TwoBoneIK::Solve(shoulder, arm, arm, grip, elbowOut);
        AnimatorLimb armLimb = Limb(name + " Arm", torso, shoulder, a.mid, a.end, 0.1f, materials);
        armLimb.bend = elbowOut;
        // The leg in the rider's space: the knee forward along the tank.
        const Vector3 hipJoint{side * 0.12f, 0, 0};
        const Vector3 knee = Vector3(side * 0.19f, s.seatY + 0.02f, hip.z + 0.42f) - hip;
        const Vector3 peg = Vector3(side * holds.peg.x, holds.peg.y, holds.peg.z) - hip;
        const Vector3 kneeOut{side * 0.2f, 0.3f, 1};
        const TwoBoneIK::Pose l = TwoBoneIK::Solve(hipJoint, glm::length(knee - hipJoint),
                                                   glm::length(peg - knee), peg, kneeOut);
        AnimatorLimb legLimb = Limb(name + " Leg", rider, hipJoint, l.mid, l.end, 0.14f, materials);
        legLimb.bend = kneeOut;
        MeshObject(
            name + " Boot", legLimb.end->gameObject(),
            MeshBuilder().Box({0, -0.02f, 0.06f}, {0.1f, 0.08f, 0.22f}, kBlack).Build("Boot"),
            materials);
        anim->limbs[static_cast<std::size_t>(side > 0 ? AvatarIKGoal::RightHand
                                                      : AvatarIKGoal::LeftHand)] = armLimb;
        anim->limbs[static_cast<std::size_t>(side > 0 ? AvatarIKGoal::RightFoot
                                                      : AvatarIKGoal::LeftFoot)] = legLimb;
    }
    return anim;
}

std::shared_ptr<Mesh> Gloves(const Style& s) {
    MeshBuilder b;
    for (float side : {-1.0f, 1.0f})
        b.Box({side * (s.barWidth / 2 - 0.06f), s.barY + 0.01f, -0.04f}, {0.1f, 0.08f, 0.1f},
              kBlack);
    return b.Build("Gloves");
}

// Needles point up at rest on the dial; the dial starts them at its lower left.
constexpr float kNeedleRest = 135;  // degrees

std::shared_ptr<Mesh> Needle() {
    return MeshBuilder().Box({0, 0.016f, 0}, {0.005f, 0.032f, 0.004f}, kLamp).Build("Needle");
}

void Speedometer(BikeModel& m, GameObject* bars, const Style& s,
                 const std::vector<Material>& materials) {
    // On the face of the instruments, which lean back toward the rider.
    const Quaternion tilt = EulerToQuaternion({-30, 0, 0});
    const Vector3 face = Vector3(0, s.barY + 0.05f, 0.02f) + tilt * Vector3(0, 0, -0.032f);
    GameObject* dials = Empty("Speedometer", bars, face, {-30, 0, 0});
    const std::shared_ptr<Mesh> needle = Needle();
    auto dial = [&](const char* name, float x) {
        GameObject* d = Empty(name, dials, {x, 0, 0}, {0, 0, kNeedleRest});
        return MeshObject("Needle", d, needle, materials)->transform();
    };
    m.kphNeedle = dial("KPH Dial", -0.04f);
    m.mphNeedle = dial("MPH Dial", 0.04f);
}

void LightPool(BikeModel& m, GameObject* root, const BikeTemplate& t) {
    GameObject* pool = Empty("Light Pool", root, {0, 1.5f, 0}, {90, 0, 0});
    m.lightPool = pool->AddComponent<Projector>();
    m.lightPool->material = std::make_shared<Material>(Color{0, 0, 0, 0.6f});
    m.lightPool->orthographicSize = t.wheelbase * 0.85f;  // along the bike
    m.lightPool->aspectRatio = 0.45f;
    m.lightPool->farClipPlane = 3;
    GameObject* sprite = Empty("Shadow Sprite", root, {0, 0.02f, 0}, {90, 0, 0});
    m.poolSprite = sprite->AddComponent<SpriteRenderer>();
    m.poolSprite->sprite = "glow";
    m.poolSprite->color = {0, 0, 0, 0.45f};
    m.poolSprite->size = {0.9f, t.wheelbase + 0.9f};
    m.poolSprite->receiveProjectors = false;
}

void Lamps(BikeModel& m, GameObject* lean, GameObject* fork, const BikeTemplate& t,
           const Style& s) {
    GameObject* head = Empty("Head Light", fork, {0, s.barY - 0.12f, 0.25f}, {14, 0, 0});
    m.headLight = head->AddComponent<Light>();
    m.headLight->type = LightType::Spot;
    m.headLight->color = {1, 0.95f, 0.85f, 1};
    m.headLight->range = 30;
    m.headLight->spotAngle = 55;
    m.headLight->intensity = 2.2f;
    m.headLight->drawHalo = true;
    m.headLight->SetEnabled(false);
    GameObject* brake = Empty("Brake Light", lean, {0, s.seatY - 0.02f, -0.9f});
    m.brakeLight = brake->AddComponent<Light>();
    m.brakeLight->color = {1, 0.1f, 0.05f, 1};
    m.brakeLight->range = 3;
    m.brakeLight->intensity = 0.4f;
    m.brakeLight->drawHalo = true;

    GameObject* flame =
        Empty("Nitro Flame", lean, {0.17f, t.wheelRadius + 0.07f, -0.8f}, {0, 180, 0});
    m.nitroFlame = flame->AddComponent<ParticleSystem>();
    m.nitroFlame->emissionRate = 90;
    m.nitroFlame->startLifetime = 0.25f;
    m.nitroFlame->startSpeed = 4;
    m.nitroFlame->startSize = 0.22f;
    m.nitroFlame->shapeAngle = 8;
    m.nitroFlame->shapeRadius = 0.03f;
    m.nitroFlame->startColor = {0.45f, 0.75f, 1, 1};
    m.nitroFlame->endColor = {1, 0.35f, 0.1f, 0};
    flame->SetActive(false);
}
}  // namespace

BikeModel BuildBikeModel(GameObject* parent, const BikeTemplate& t, Color paint) {
    const Style s = StyleOf(t.style);
    const std::vector<Material> materials = BikeMaterials(t, paint);
    const float half = t.wheelbase / 2, r = t.wheelRadius;
    BikeModel m;
    m.root = Empty("Bike", parent);
    GameObject* lean = Empty("Lean", m.root);
    m.frame = MeshObject("Frame", lean, Frame(t, s), materials);
    m.paintSlots = {kPaint};
    GameObject* rear =
        MeshObject("Rear Wheel", lean, Wheel(r), materials, {0, r, -half})->gameObject();
    m.rider = Empty("Rider", lean, HipOf(s));
    m.animator = Rider(m.rider, t, s, materials);
    GameObject* steering = Empty("Steering", lean, {0, 0, half - 0.12f});
    GameObject* fork = MeshObject("Fork", steering, Fork(t, s), materials)->gameObject();
    GameObject* front =
        MeshObject("Front Wheel", fork, Wheel(r), materials, {0, r, 0.12f})->gameObject();
    GameObject* bars = MeshObject("Handlebar", steering, Handlebar(s), materials)->gameObject();
    m.hands = MeshObject("Hands", steering, Gloves(s), materials)->gameObject();
    const Holds holds = HoldsOf(t, s);
    for (float side : {-1.0f, 1.0f}) {
        const std::string name = side > 0 ? "Right" : "Left";
        Transform* grip =
            Empty(name + " Grip", bars, {side * holds.grip.x, holds.grip.y, holds.grip.z})
                ->transform();
        Transform* peg =
            Empty(name + " Peg", lean, {side * holds.peg.x, holds.peg.y, holds.peg.z})->transform();
        (side > 0 ? m.rightGrip : m.leftGrip) = grip;
        (side > 0 ? m.rightPeg : m.leftPeg) = peg;
    }
    Speedometer(m, bars, s, materials);
    // The light pool lies on the road; the bike's own parts never catch it.
    for (MeshRenderer* part : m.root->GetComponentsInChildren<MeshRenderer>(true))
        part->receiveProjectors = false;
    Lamps(m, lean, fork, t, s);
    LightPool(m, m.root, t);
    m.meshes = {m.frame->gameObject(), rear, m.rider, fork};
    m.handleCameraMeshes = {bars, m.hands};

    m.lean = lean->transform();
    m.steering = steering->transform();
    m.rig = m.root->AddComponent<BikeRig>();
    m.rig->frontWheel = front->transform();
    m.rig->rearWheel = rear->transform();
    m.rig->wheelRadius = r;
    return m;
}

}  // namespace velora

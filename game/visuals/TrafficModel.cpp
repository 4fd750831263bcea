// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/visuals/TrafficModel.hpp"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/graphics/Light.hpp"
#include "engine/graphics/MeshBuilder.hpp"
#include "engine/graphics/MeshRenderer.hpp"
#include "engine/graphics/SpriteRenderer.hpp"
#include "game/visuals/TrafficLamps.hpp"
#include "game/visuals/VisualKit.hpp"

namespace velora {

namespace {
using namespace VisualKit;

// Builds a traffic vehicle out of one merged body mesh plus child objects for wheels, lights,
// shadow and beam. The shape follows the kind and words in the name, and it is cached by name,
// while paint arrives per vehicle through the material list. That split lets vehicles of one type
// share geometry and still differ in colour. Light objects sit just outside the lenses modelled
// into the body, so both places compute the same positions. The lamp component is wired up last,
// because it copies the finished light lists.
constexpr float kBeamLength = 11;

// The body's material slots, all below eight so that the body is one draw.
enum Slot { kPaint, kGlass, kTrim, kHeadLamp, kTailLamp, kSignal, kAccent };

// Rounded edges of the body and the cabin, shaded smooth up to this angle between facets.
constexpr float kBodyRound = 0.16f;
constexpr float kCabinRound = 0.14f;
constexpr float kCrease = 50;

// Case-sensitive search for a part of the name, so the spelling of a type's name decides its shape
// and its accent material.
bool Named(const TrafficCars& t, const char* word) {
    return t.name.find(word) != std::string::npos;
}

// Body shapes in the box w x h x l standing on y = 0, nose towards +z.
void Car(MeshBuilder& b, const TrafficCars& t) {
    const Vector3 s = t.bodySize;
    // The underside hangs at 0.55 of the wheel radius, lower than the wheel centre, so the body
    // hides the upper part of the wheels.
    const float clear = t.wheelRadius * 0.55f;
    const float waist = clear + s.y * 0.42f;
    const bool suv = Named(t, "SUV"), hatch = Named(t, "Hatch");
    // SUV is tested before Hatch here and in the offset below, so a name holding both words gets
    // the SUV cabin. Negative offsets move the cabin towards the tail.
    const float cabinLength = s.z * (suv ? 0.72f : hatch ? 0.6f : 0.5f);
    const float cabinZ = suv ? -s.z * 0.08f : hatch ? -s.z * 0.12f : -s.z * 0.04f;
    b.RoundedBox({0, (clear + waist) / 2, 0}, {s.x, waist - clear, s.z}, kBodyRound, 1, kPaint);
    // The 0.02 drop and the 0.04 of extra height cancel at the top: the cabin ends exactly at s.y
    // and reaches 0.04 below the waist, which leaves no gap between the two boxes.
    b.RoundedBox({0, (waist + s.y) / 2 - 0.02f, cabinZ},
                 {s.x * 0.9f, s.y - waist + 0.04f, cabinLength}, kCabinRound, 1, kGlass,
                 {0.86f, suv ? 0.9f : 0.62f});
    // A painted roof panel from 0.04 below to 0.02 above the cabin top, so it covers the glass
    // there.
    b.Box({0, s.y - 0.01f, cabinZ}, {s.x * 0.74f, 0.06f, cabinLength * (suv ? 0.85f : 0.55f)},
          kPaint);
    // The sign's lower edge is at s.y + 0.01, just inside the roof panel, so it doesn't float.
    if (Named(t, "Taxi")) b.Box({0, s.y + 0.1f, cabinZ}, {0.5f, 0.18f, 0.25f}, kAccent);
}

void Van(MeshBuilder& b, const TrafficCars& t) {
    const Vector3 s = t.bodySize;
    const float clear = t.wheelRadius * 0.55f;
    // A quarter of the length, but at most 1.3: a van 4 long gets a cab of 1.0, one 6 long gets
    // 1.3.
    const float cab = std::min(1.3f, s.z * 0.25f);
    // Shifting the centre back by half the cab puts this box from the tail to exactly where the
    // cab begins.
    b.RoundedBox({0, (clear + s.y) / 2, -cab / 2}, {s.x, s.y - clear, s.z - cab}, kBodyRound, 1,
                 kPaint);
    b.RoundedBox({0, clear + (s.y - clear) * 0.3f, s.z / 2 - cab / 2},
                 {s.x, (s.y - clear) * 0.6f, cab}, kBodyRound, 1, kPaint);
    // The glass runs from 0.58 to 0.98 of the height above the underside, overlapping the nose
    // box, which ends at 0.6.
    b.Wedge({0, clear + (s.y - clear) * 0.78f, s.z / 2 - cab / 2},
            {s.x * 0.96f, (s.y - clear) * 0.4f, cab}, kGlass);
}

void Truck(MeshBuilder& b, const TrafficCars& t) {
    const Vector3 s = t.bodySize;
    const float clear = t.wheelRadius * 0.7f;
    const float cab = 2.3f;
    const float gap = 0.3f;
    // What remains behind the cab and the gap, so the body must be longer than 2.6. At length 8
    // the cargo is 5.4 long, from z = -4 to 1.4, and the cab starts at 1.7.
    const float cargo = s.z - cab - gap;
    b.RoundedBox({0, (clear + s.y * 0.78f) / 2, s.z / 2 - cab / 2}, {s.x, s.y * 0.78f - clear, cab},
                 kBodyRound, 1, kPaint);
    // Mostly sunk into the cab, with 0.01 standing proud of its front face so the glass isn't
    // hidden by the paint.
    b.Box({0, s.y * 0.6f, s.z / 2 - 0.02f}, {s.x * 0.9f, s.y * 0.25f, 0.06f},
          kGlass);  // windscreen
    b.Box({0, (clear + 0.15f + s.y) / 2, -s.z / 2 + cargo / 2}, {s.x, s.y - clear - 0.15f, cargo},
          kAccent);
    b.Box({0, clear, -s.z / 2 + cargo / 2}, {s.x * 0.6f, 0.2f, cargo}, kTrim);  // chassis
}

void Bus(MeshBuilder& b, const TrafficCars& t) {
    const Vector3 s = t.bodySize;
    const float clear = t.wheelRadius * 0.5f;
    b.RoundedBox({0, (clear + s.y * 0.55f) / 2, 0}, {s.x, s.y * 0.55f - clear, s.z}, kBodyRound, 1,
                 kPaint);
    // Slightly narrower and shorter than the painted parts, so the glass sits back from them.
    b.Box({0, s.y * 0.72f, 0}, {s.x * 0.98f, s.y * 0.34f, s.z * 0.98f}, kGlass);  // window band
    b.Box({0, s.y * 0.95f, 0}, {s.x, s.y * 0.1f, s.z}, kPaint);
}

std::shared_ptr<Mesh> BodyMesh(const TrafficCars& t) {
    // The name alone is the key: the first vehicle with a given name fixes the shape for all later
    // ones, so types that differ in size or kind need different names. Colour must stay out of the
    // mesh for the same reason.
    return Shared("traffic:" + t.name, [&] {
        MeshBuilder b;
        if (t.kind == "van")
            Van(b, t);
        else if (t.kind == "truck")
            Truck(b, t);
        else if (t.kind == "bus")
            Bus(b, t);
        else
            Car(b, t);
        const Vector3 s = t.bodySize;
        const float bumperY = t.wheelRadius * 0.75f;
        // Each bumper reaches 0.09 past the end of bodySize.z, so the drawn body is 0.18 longer
        // than the box.
        b.Box({0, bumperY, s.z / 2 + 0.04f}, {s.x * 0.96f, 0.2f, 0.1f}, kTrim);
        b.Box({0, bumperY, -s.z / 2 - 0.04f}, {s.x * 0.96f, 0.2f, 0.1f}, kTrim);
        // Lamp lenses: their glow follows the lights (TrafficLamps).
        const float lampY =
            t.kind == "car" ? t.wheelRadius * 0.55f + s.y * 0.3f : t.wheelRadius + 0.45f;
        for (float side : {-1.0f, 1.0f}) {
            b.Box({side * s.x * 0.34f, lampY, s.z / 2 + 0.01f}, {s.x * 0.2f, 0.12f, 0.04f},
                  kHeadLamp);
            b.Box({side * s.x * 0.36f, lampY, -s.z / 2 - 0.01f}, {s.x * 0.18f, 0.12f, 0.04f},
                  kTailLamp);
            b.Box({side * s.x * 0.47f, lampY, s.z / 2 + 0.005f}, {s.x * 0.06f, 0.1f, 0.03f},
                  kSignal);
            // Raised by 0.14 because the tail lens reaches 0.45 of the width and would overlap
            // this one, which starts at 0.44.
            b.Box({side * s.x * 0.47f, lampY + 0.14f, -s.z / 2 - 0.005f},
                  {s.x * 0.06f, 0.08f, 0.03f}, kSignal);
        }
        auto mesh = b.Build(t.name);
        mesh->SmoothNormals(kCrease);
        return mesh;
    });
}

std::shared_ptr<Mesh> WheelMesh(float r) {
    // The radius becomes text with six decimals, so 0.35 is stored under "0.350000" and equal
    // radii share one mesh.
    return Shared("traffic wheel:" + std::to_string(r), [&] {
        // The hub is 0.28 wide against the tyre's 0.26, so it shows by 0.01 on both faces.
        // Cylinder materials 0 and 1 match the list given to the wheel objects.
        auto mesh = MeshBuilder()
                        .Cylinder({0, 0, 0}, r, 0.26f, 12, 0, {0, 0, 90})
                        .Cylinder({0, 0, 0}, r * 0.55f, 0.28f, 8, 1, {0, 0, 90})
                        .Build("Traffic Wheel");
        mesh->SmoothNormals(kCrease);
        return mesh;
    });
}

std::vector<float> AxleZ(const TrafficCars& t) {
    const float l = t.bodySize.z, r = t.wheelRadius;
    const float front = l / 2 - r * 1.6f, rear = -l / 2 + r * 1.6f;
    // Two axles are the minimum, whatever smaller count the type gives.
    if (t.axles <= 2) return {front, rear};
    std::vector<float> z{front};
    // Extra axles are grouped at the rear, 2.3 radii apart, and listed front to back. With length
    // 12, radius 0.5 and 3 axles the result is 5.2, -4.05, -5.2.
    for (int i = 1; i < t.axles; ++i)
        z.push_back(rear + static_cast<float>(t.axles - 1 - i) * r * 2.3f);
    return z;
}

Light* Lamp(GameObject* parent, const char* name, Vector3 at, Vector3 euler, LightType type,
            Color color, float intensity, float range) {
    Light* l = Empty(name, parent, at, euler)->AddComponent<Light>();
    l->type = type;
    l->color = color;
    l->intensity = intensity;
    l->range = range;
    l->spotAngle = 60;
    l->drawHalo = true;
    return l;
}

// A soft picture lying flat on the road under the root (shadows, light pools).
SpriteRenderer* OnRoad(GameObject* parent, const char* name, Vector3 at, Vector2 size,
                       Color color) {
    auto* s = Empty(name, parent, at, {90, 0, 0})->AddComponent<SpriteRenderer>();
    s->sprite = "soft";
    s->size = size;
    s->color = color;
    s->receiveProjectors = false;
    return s;
}

void Lamps(TrafficModel& m, const TrafficCars& t) {
    const Vector3 s = t.bodySize;
    // The headlights' pool: a warm oblong on the road ahead, shown only while they shine.
    m.beam = OnRoad(m.root, "Head Beam", {0, 0.03f, s.z / 2 + kBeamLength / 2},
                    {s.x * 1.7f, kBeamLength}, {1, 0.92f, 0.72f, 0});
    m.beam->SetEnabled(false);
    auto* lamps = m.root->AddComponent<TrafficLamps>();
    lamps->body = m.body;
    lamps->headSlot = kHeadLamp;
    lamps->tailSlot = kTailLamp;
    // These are copies of the lists, so lights added to the model afterwards would not reach the
    // component.
    lamps->headLights = m.headLights;
    lamps->brakeLights = m.brakeLights;
    lamps->beam = m.beam;
}
}  // namespace

TrafficModel BuildTrafficModel(GameObject* parent, const TrafficCars& t, Color paint) {
    TrafficModel m;
    m.root = Empty(t.name, parent);
    // The truck's cargo box in a pale tone of the paint; the taxi's roof sign lit.
    const Material accent = t.kind == "truck"  ? Matte(Mix(paint, Color::White(), 0.75f))
                            : Named(t, "Taxi") ? Glowing({1, 1, 0.9f, 1}, 0.8f)
                                               : Matte(paint);
    // The list must follow the order of Slot, since the mesh refers to materials by index: paint,
    // glass, trim, head, tail, signal, accent.
    m.body =
        MeshObject("Body", m.root, BodyMesh(t),
                   {Matte(paint), Matte({0.1f, 0.13f, 0.18f, 1}), Matte({0.12f, 0.12f, 0.13f, 1}),
                    Glowing({1, 0.97f, 0.85f, 1}, 0.35f), Glowing({0.8f, 0.05f, 0.05f, 1}, 0.4f),
                    Glowing({1, 0.55f, 0.05f, 1}, 0.25f), accent});
    const Vector3 s = t.bodySize;
    const float r = t.wheelRadius;
    // Darkest under the body and fading out a little past it, like the light of an overcast sky.
    m.shadow = OnRoad(m.root, "Shadow", {0, 0.02f, 0}, {s.x + 0.8f, s.z + 1.0f}, {0, 0, 0, 0.7f});
    for (float z : AxleZ(t))
        for (float side : {-1.0f, 1.0f}) {
            // At height r the wheel just touches the road. The centre is 0.14 inside the body's
            // side, half the hub's width, so the hub ends flush with it.
            auto* w = MeshObject("Wheel", m.root, WheelMesh(r),
                                 {Matte({0.05f, 0.05f, 0.05f, 1}), Matte({0.6f, 0.62f, 0.65f, 1})},
                                 {side * (s.x / 2 - 0.14f), r, z});
            m.wheels.push_back(w->transform());
        }
    // Repeats the height used for the lenses in BodyMesh, as do the width factors 0.34, 0.36 and
    // 0.47 below. Change both together, or the lights drift away from their lenses.
    const float lampY = t.kind == "car" ? r * 0.55f + s.y * 0.3f : r + 0.45f;
    for (float side : {-1.0f, 1.0f}) {
        m.headLights.push_back(Lamp(m.root, "Head Light",
                                    {side * s.x * 0.34f, lampY, s.z / 2 + 0.1f}, {6, 0, 0},
                                    LightType::Spot, {1, 0.96f, 0.85f, 1}, 0, 25));
        m.brakeLights.push_back(Lamp(m.root, "Brake Light",
                                     {side * s.x * 0.36f, lampY, -s.z / 2 - 0.1f}, {},
                                     LightType::Point, {1, 0.08f, 0.05f, 1}, 0.3f, 4));
        // The loop fills this list as front left, rear left, front right, rear right, so the first
        // two entries are the left side.
        m.signalLights.push_back(Lamp(m.root, "Indicator",
                                      {side * s.x * 0.47f, lampY, s.z / 2 + 0.06f}, {},
                                      LightType::Point, {1, 0.55f, 0.05f, 1}, 0, 3));
        m.signalLights.push_back(Lamp(m.root, "Indicator",
                                      {side * s.x * 0.47f, lampY + 0.14f, -s.z / 2 - 0.06f}, {},
                                      LightType::Point, {1, 0.55f, 0.05f, 1}, 0, 3));
    }
    // Must come after the loop above, which fills the light lists, and after the body is set.
    Lamps(m, t);
    return m;
}

}  // namespace velora

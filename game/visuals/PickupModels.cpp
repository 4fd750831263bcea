// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/visuals/PickupModels.hpp"

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/graphics/MeshBuilder.hpp"
#include "engine/graphics/MeshRenderer.hpp"
#include "engine/graphics/ParticleSystem.hpp"
#include "game/visuals/VisualKit.hpp"

namespace velora {

namespace {
using namespace VisualKit;

// Builds the three pickups and the checkpoint gate as small object trees under a given parent. A
// pickup builder makes its root, adds the model and then a switched-off burst; that order gives
// the child order the header promises. The pickup meshes go through Shared under a key of kind and
// all three sizes, as their shapes depend on nothing else, while colours go into the materials and
// may differ between pickups of one size.
std::string Key(const char* kind, const Vector3& s) {
    return std::string(kind) + std::to_string(s.x) + "," + std::to_string(s.y) + "," +
           std::to_string(s.z);
}

// A short burst that flies out when the pickup is taken.
void Burst(GameObject* root, const char* name, Color color) {
    GameObject* o = Empty(name, root);
    auto* p = o->AddComponent<ParticleSystem>();
    // At 120 a second for a quarter of a second the burst gives about 30 particles, and the last
    // are gone some 0.7 s after it starts.
    p->emissionRate = 120;
    p->duration = 0.25f;
    p->loop = false;
    p->startLifetime = 0.45f;
    p->startSpeed = 5;
    p->startSize = 0.18f;
    p->shapeAngle = 80;
    p->shapeRadius = 0.3f;
    p->gravityModifier = 0.6f;
    p->startColor = color;
    p->endColor = {color.r, color.g, color.b, 0};
    o->transform()->SetLocalEulerAngles({-90, 0, 0});  // upwards
    o->SetActive(false);
}

// The root stands at the pickup's height, so models are built around zero and the burst starts
// from their middle.
GameObject* Root(GameObject* parent, const char* name, const Pickup& look) {
    return Empty(name, parent, {0, look.height, 0});
}
}  // namespace

GameObject* BuildCoinModel(GameObject* parent, const Pickup& look, Color sparkColor) {
    GameObject* root = Root(parent, "Coin", look);
    // The size's x is the diameter and z the thickness; the centre is a quarter thicker, so it
    // stands out on both faces instead of lying in their plane.
    const Vector3 s = look.size;
    auto mesh = Shared(Key("coin", s), [&] {
        return MeshBuilder()
            .Cylinder({0, 0, 0}, s.x / 2, s.z, 16, 0, {90, 0, 0})  // the disc faces the rider
            .Cylinder({0, 0, 0}, s.x * 0.36f, s.z * 1.25f, 16, 1, {90, 0, 0})  // raised centre
            .Build("Coin");
    });
    MeshObject("Model", root, mesh,
               {Glowing(look.color, 0.35f), Glowing(Scaled(look.color, 0.8f), 0.25f)});
    Burst(root, "Sparks", sparkColor);
    return root;
}

GameObject* BuildBoosterModel(GameObject* parent, const Pickup& look) {
    GameObject* root = Root(parent, "Booster", look);
    const Vector3 s = look.size;
    auto mesh = Shared(Key("booster", s), [&] {
        MeshBuilder b;
        b.Cylinder({0, 0, 0}, s.x * 0.32f, s.y * 0.8f, 10, 0);           // canister
        b.Cylinder({0, s.y * 0.45f, 0}, s.x * 0.2f, s.y * 0.1f, 10, 1);  // valve
        b.Cylinder({0, -s.y * 0.45f, 0}, s.x * 0.34f, s.y * 0.08f, 10, 1);
        // Two chevrons pointing ahead, on the side the rider sees.
        for (float y : {-s.y * 0.12f, s.y * 0.16f}) {
            // Each arm climbs from a side to the middle: with s.y = 1 the lower chevron runs from
            // -0.24 up to -0.06.
            b.Beam({-s.x * 0.3f, y - s.y * 0.12f, -s.z * 0.36f}, {0, y + s.y * 0.06f, -s.z * 0.36f},
                   {0.07f, 0.05f}, 2);
            b.Beam({s.x * 0.3f, y - s.y * 0.12f, -s.z * 0.36f}, {0, y + s.y * 0.06f, -s.z * 0.36f},
                   {0.07f, 0.05f}, 2);
        }
        return b.Build("Booster");
    });
    MeshObject("Model", root, mesh,
               {Glowing(look.color, 0.45f), Matte({0.8f, 0.82f, 0.86f, 1}),
                Glowing(Color::White(), 0.9f)});
    Burst(root, "Flash", look.color);
    return root;
}

GameObject* BuildLifeModel(GameObject* parent, const Pickup& look) {
    GameObject* root = Root(parent, "Life", look);
    const Vector3 s = look.size;
    auto mesh = Shared(Key("life", s), [&] {
        // A heart: two round lobes over a square stood on its corner.
        const float lobe = s.x * 0.27f;
        MeshBuilder b;
        b.Cylinder({-lobe * 0.95f, s.y * 0.12f, 0}, lobe, s.z, 12, 0, {90, 0, 0});
        b.Cylinder({lobe * 0.95f, s.y * 0.12f, 0}, lobe, s.z, 12, 0, {90, 0, 0});
        // With s.x and s.y at 1 the lobe is 0.27 and the square 0.55 wide, so its lower corner
        // reaches -0.47 while the lobes top out at 0.39.
        b.Box({0, -s.y * 0.08f, 0}, {lobe * 2.05f, lobe * 2.05f, s.z}, 0, {0, 0, 45});
        return b.Build("Heart");
    });
    MeshObject("Model", root, mesh, {Glowing(look.color, 0.4f)});
    Burst(root, "Hearts", look.color);
    return root;
}

// Both looks hang under one root and share the post mesh, so changing the look only takes
// switching which child is active.
GameObject* BuildCheckpointGateModel(GameObject* parent, const CheckpointGate& g) {
    GameObject* root = Empty("Checkpoint Gate", parent);
    // Puts the banner's top edge level with the posts: height 6 and banner height 1 give a centre
    // at 5.5.
    const float bannerY = g.height - g.bannerHeight / 2;
    auto frame = Shared("gate:" + std::to_string(g.width) + "," + std::to_string(g.height), [&] {
        MeshBuilder b;
        for (float side : {-1.0f, 1.0f})
            b.Box({side * g.width / 2, g.height / 2, 0}, {g.postSize, g.height, g.postSize}, 0);
        return b.Build("Gate Posts");
    });
    const Material posts = Matte({0.85f, 0.86f, 0.88f, 1});

    GameObject* checkpoint = Empty("Checkpoint", root);
    MeshObject("Posts", checkpoint, frame, {posts});
    auto banner =
        MeshBuilder().Box({0, bannerY, 0}, {g.width, g.bannerHeight, 0.3f}).Build("Banner");
    MeshObject("Banner", checkpoint, banner, {Glowing(g.checkpointColor, 0.5f)});

    GameObject* finish = Empty("Finish", root);
    MeshObject("Posts", finish, frame, {posts});
    MeshBuilder chequer;
    const int columns = 16, rows = 2;
    const float cw = g.width / columns, ch = g.bannerHeight / rows;
    // A gate 8 wide has cells of 0.5, the first centred at -3.75; the parity of column plus row
    // gives neighbours different materials in both directions.
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r)
            chequer.Box({-g.width / 2 + cw * (static_cast<float>(c) + 0.5f),
                         g.height - ch * (static_cast<float>(r) + 0.5f), 0},
                        {cw, ch, 0.3f}, (c + r) % 2);
    MeshObject("Banner", finish, chequer.Build("Chequered Banner"),
               {Glowing(g.finishColor, 0.3f), Matte(g.finishAltColor)});
    finish->SetActive(false);
    return root;
}

}  // namespace velora

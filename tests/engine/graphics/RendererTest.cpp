// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>

#include "GraphicsFixture.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/graphics/MeshBuilder.hpp"
#include "engine/graphics/MeshFilter.hpp"
#include "engine/graphics/MeshRenderer.hpp"
#include "engine/graphics/SpriteRenderer.hpp"

namespace velora::test {
namespace {

// Checks what renderers share and what they own, which material each submesh gets, how world
// bounds are computed and when a renderer is listed as enabled. Bike makes a new object and
// attaches a renderer fed from the fixture's mesh and material list, so two calls give two
// renderers with equal starting data. Tests then change one renderer or its object and look for
// effects on the other, on the recipe or on the global list.
class RendererTest : public GraphicsFixture {
  protected:
    // Two bikes built from one recipe: one shared mesh, the same starting materials.
    std::shared_ptr<Mesh> body = MeshBuilder()
                                     .Box({0, 0.5f, 0}, {1, 1, 2}, 0)
                                     .Box({0, 1.2f, 0}, {0.6f, 0.4f, 0.6f}, 1)
                                     .Build("Body");
    std::vector<Material> paint{Material({0.8f, 0.1f, 0.1f, 1}), Material({0.1f, 0.1f, 0.1f, 1})};

    MeshRenderer* Bike(const char* name) {
        return MeshRenderer::Attach(GameObject::Create(name), body, paint);
    }
};

TEST_F(RendererTest, RepaintingOneRendererLeavesEveryOtherAsItWas) {
    MeshRenderer* a = Bike("A");
    MeshRenderer* b = Bike("B");
    EXPECT_EQ(a->mesh(), b->mesh()) << "the mesh is shared";

    EXPECT_TRUE(a->SetColor(0, Color{0, 0, 1, 1}));
    // Writing straight into the list is a second way to repaint, next to SetColor, and it too must
    // touch only this renderer's copy.
    a->materials[1].emissionColor = Color::White();
    EXPECT_EQ(a->materials[0].color, (Color{0, 0, 1, 1}));
    EXPECT_EQ(b->materials[0].color, paint[0].color);
    EXPECT_EQ(b->materials[1].emissionColor, Color::Black());
    EXPECT_EQ(paint[0].color, (Color{0.8f, 0.1f, 0.1f, 1}))
        << "the recipe's list stays as authored";

    // With two materials the valid slots are 0 and 1, so 2 and -1 probe just outside each end.
    EXPECT_FALSE(a->SetColor(2, Color::Red())) << "no such slot";
    EXPECT_FALSE(a->SetColor(-1, Color::Red()));
}

TEST_F(RendererTest, SubmeshesBeyondTheMaterialListUseTheLastMaterial) {
    MeshRenderer* r = Bike("A");
    // Addresses are compared, so the result must be the list's own element and not a copy.
    EXPECT_EQ(r->MaterialFor(0), &r->materials[0]);
    EXPECT_EQ(r->MaterialFor(1), &r->materials[1]);
    EXPECT_EQ(r->MaterialFor(5), &r->materials[1]);
    r->materials.clear();
    EXPECT_EQ(r->MaterialFor(0), nullptr);
    // On an empty list material() adds an entry to hold the write, while MaterialFor above returns
    // null and adds nothing.
    r->material().color = Color::Red();
    EXPECT_EQ(r->materials.size(), 1u);
}

TEST_F(RendererTest, WorldBoundsFollowTheHierarchy) {
    GameObject* road = GameObject::Create("Road");
    road->transform()->localPosition = {0, 0, 100};
    road->transform()->localScale = {2, 1, 1};
    MeshRenderer* r = Bike("Piece");
    // False keeps the local pose, so the piece takes on the road's offset of 100 and its scale.
    r->transform()->SetParent(road->transform(), false);
    r->transform()->SetLocalEulerAngles({0, 90, 0});
    const Bounds b = r->bounds();
    EXPECT_NEAR(b.center.z, 100, 1e-4f);
    // The two boxes span y 0 to 1 and 1 to 1.4, so the union runs from 0 to 1.4 with its middle at
    // 0.7.
    EXPECT_NEAR(b.center.y, 0.7f, 1e-4f);
    EXPECT_NEAR(b.size().x, 4, 1e-4f) << "2 m long, turned onto x and stretched twice";
    EXPECT_NEAR(b.size().z, 1, 1e-4f);

    GameObject* flat = GameObject::Create("Shadow");
    auto* sprite = flat->AddComponent<SpriteRenderer>();
    sprite->size = {1, 2};
    flat->transform()->SetLocalEulerAngles({90, 0, 0});
    // The quad has no thickness: turned 90 degrees about x, its height of 2 lies along z and
    // nothing is left on y.
    EXPECT_NEAR(sprite->bounds().size().z, 2, 1e-4f) << "laid flat, its height runs along the road";
    EXPECT_NEAR(sprite->bounds().size().y, 0, 1e-4f);
}

TEST_F(RendererTest, OnlyRenderersOnActiveObjectsAreListed) {
    MeshRenderer* a = Bike("A");
    MeshRenderer* b = Bike("B");
    auto listed = [](Renderer* r) {
        const auto& all = Renderer::enabledRenderers();
        return std::find(all.begin(), all.end(), r) != all.end();
    };
    EXPECT_TRUE(listed(a));
    a->gameObject()->SetActive(false);
    // Two separate ways off the list are tried here: an inactive object for one, a disabled
    // component for the other.
    b->SetEnabled(false);
    EXPECT_FALSE(listed(a));
    EXPECT_FALSE(listed(b));
    a->gameObject()->SetActive(true);
    EXPECT_TRUE(listed(a));
    Destroy(a->gameObject());
    // Destroy does not remove the object at once, so a frame has to pass before the list is read.
    // The other renderer is still disabled, which leaves the list empty.
    Frames(1);
    EXPECT_TRUE(Renderer::enabledRenderers().empty());
}

}  // namespace
}  // namespace velora::test

// SPDX-License-Identifier: GPL-3.0-or-later
// The graphics components show their state and operations to the automation protocol.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "GraphicsFixture.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/graphics/Camera.hpp"
#include "engine/graphics/Light.hpp"
#include "engine/graphics/MeshBuilder.hpp"
#include "engine/graphics/MeshRenderer.hpp"
#include "engine/graphics/ParticleSystem.hpp"

namespace velora::test {
namespace {

// What `inspect` and `call` see.
class Probe final : public Reflector {
  public:
    // Describe calls back into the overrides below. That works from the constructor body because
    // the maps are already built and the object is already a Probe.
    explicit Probe(Component* c) : Reflector(c) { c->Describe(*this); }
    std::map<std::string, Getter> fields;
    std::map<std::string, Setter> setters;
    std::map<std::string, Caller> methods;
    // The name is copied into a std::string key, so the maps do not depend on the caller's text. A
    // name registered twice keeps the later entry.
    void AddField(std::string_view n, Getter g, Setter s) override {
        fields[std::string(n)] = std::move(g);
        setters[std::string(n)] = std::move(s);
    }
    void AddMethod(std::string_view n, int, Caller c) override {
        methods[std::string(n)] = std::move(c);
    }
    Value Call(const std::string& name, std::vector<Value> args) {
        Value result;
        std::string error;
        // The returned bool says whether the call went through; the method's own answer is in
        // result. An unknown name makes at() throw, which fails the test.
        EXPECT_TRUE(methods.at(name)(args, result, error)) << error;
        return result;
    }
};

TEST_F(GraphicsFixture, PaintCanBeReadAndChangedThroughTheProtocol) {
    auto mesh = MeshBuilder().Box({0, 0, 0}, {1, 1, 1}).Build("Box");
    MeshRenderer* r =
        MeshRenderer::Attach(GameObject::Create("Bike"), mesh, {Material(Color::White())});
    Probe p(r);
    EXPECT_EQ(p.Call("SetColor", {0, Value::Array{0.0, 1.0, 0.0, 1.0}}), Value(true));
    EXPECT_EQ(r->materials[0].color, (Color{0, 1, 0, 1}));
    // The renderer has one material, so slot 3 does not exist. The call itself still succeeds and
    // the method answers false.
    EXPECT_EQ(p.Call("SetColor", {3, Value::Array{0.0, 1.0, 0.0, 1.0}}), Value(false));
    const Value materials = p.fields.at("materials")();
    ASSERT_TRUE(materials.isArray());
    // Points into materials, which therefore has to stay alive until the comparison.
    const Value* color = materials.asArray().at(0).find("color");
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(*color, (Value::Array{0.0f, 1.0f, 0.0f, 1.0f}));
}

TEST_F(GraphicsFixture, LightsCamerasAndParticlesExposeTheirState) {
    GameObject* o = GameObject::Create("Rig");
    Light* light = o->AddComponent<Light>();
    Probe lp(light);
    EXPECT_TRUE(lp.setters.at("intensity")(Value(0.3)));
    EXPECT_FLOAT_EQ(light->intensity, 0.3f);
    // The enum is set by its number, and 1 selects Directional.
    EXPECT_TRUE(lp.setters.at("type")(Value(1)));
    EXPECT_EQ(light->type, LightType::Directional);

    Camera* cam = o->AddComponent<Camera>();
    Probe cp(cam);
    EXPECT_TRUE(cp.setters.at("fieldOfView")(Value(75)));
    EXPECT_FLOAT_EQ(cam->fieldOfView, 75);
    // The camera sits unturned at the origin, so a point 5 ahead lands in the middle of the view,
    // with its distance as the third value.
    const Value ahead = cp.Call("WorldToViewportPoint", {Value::Array{0.0, 0.0, 5.0}});
    EXPECT_EQ(ahead, (Value::Array{0.5f, 0.5f, 5.0f}));

    auto* ps = o->AddComponent<ParticleSystem>();
    Probe pp(ps);
    // Stopping before playing makes both states visible whichever one a new system starts in.
    pp.Call("Stop", {});
    EXPECT_EQ(pp.fields.at("isPlaying")(), Value(false));
    pp.Call("Play", {});
    EXPECT_EQ(pp.fields.at("isPlaying")(), Value(true));
}

}  // namespace
}  // namespace velora::test

// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>
#include <tuple>
#include <vector>

#include "PhysicsFixture.hpp"
#include "engine/core/Reflect.hpp"

namespace velora::test {
namespace {

// What the automation protocol sees of a component: its fields and operations.
class Described final : public Reflector {
  public:
    // Describe calls back into AddField and AddMethod, so both lists are filled by the time
    // construction ends. The vectors are already built when this body runs, which makes appending
    // to them valid here.
    explicit Described(Component* c) : Reflector(c) { c->Describe(*this); }

    void AddField(std::string_view name, Getter get, Setter set) override {
        fields.emplace_back(std::string(name), std::move(get), std::move(set));
    }
    void AddMethod(std::string_view name, int arity, Caller call) override {
        methods.emplace_back(std::string(name), arity, std::move(call));
    }

    // An unknown name marks the test as failed but does not stop it; the caller carries on with a
    // default Value.
    Value Get(const std::string& name) const {
        for (const auto& [n, get, set] : fields)
            if (n == name) return get();
        ADD_FAILURE() << "no field " << name;
        return {};
    }
    // The first field with this name decides. The result is false for an unknown name, for a field
    // with no setter, and when the setter turns the value down.
    bool Set(const std::string& name, const Value& v) const {
        for (const auto& [n, get, set] : fields)
            if (n == name) return set && set(v);
        return false;
    }
    // Name and argument count must both match. If a matching entry refuses the arguments the
    // search goes on, so a later entry with the same name and count still gets its chance. The
    // error text is dropped.
    bool Call(const std::string& name, const std::vector<Value>& args) const {
        for (const auto& [n, arity, call] : methods) {
            Value result;
            std::string error;
            if (n == name && arity == static_cast<int>(args.size()) && call(args, result, error))
                return true;
        }
        return false;
    }

    std::vector<std::tuple<std::string, Getter, Setter>> fields;
    std::vector<std::tuple<std::string, int, Caller>> methods;
};

Value Vec(float x, float y, float z) {
    // Vectors cross this interface as arrays of three numbers, so the same helper serves for
    // arguments and for expected results.
    return Value::Array{Value(x), Value(y), Value(z)};
}

using AutomationTest = PhysicsFixture;

TEST_F(AutomationTest, RigidbodyFieldsAndPushesWorkThroughTheRegistry) {
    Rigidbody* rb = Body("Bike", {0, 10, 0});
    const Described d(rb);
    for (const char* name :
         {"mass", "drag", "angularDrag", "maxAngularVelocity", "useGravity", "isKinematic",
          "constraints", "velocity", "angularVelocity", "centerOfMass"})
        EXPECT_FALSE(d.Get(name).isNull()) << name;

    EXPECT_TRUE(d.Set("drag", Value(12.0)));
    EXPECT_EQ(rb->drag, 12);
    EXPECT_TRUE(
        d.Set("constraints", Value(static_cast<int>(RigidbodyConstraints::FreezeRotation))));
    // The enum is sent as a plain integer and must arrive as the same enum value.
    EXPECT_EQ(rb->constraints, RigidbodyConstraints::FreezeRotation);
    EXPECT_TRUE(d.Set("velocity", Vec(0, 0, 5)));
    EXPECT_FALSE(d.Set("velocity", Value("fast")));
    // The refused string must leave the earlier write in place, so the velocity is still (0, 0,
    // 5).
    EXPECT_EQ(d.Get("velocity"), Vec(0, 0, 5));

    // The drag of 12 set above would slow the body during the step and spoil the exact sum checked
    // below.
    rb->drag = 0;
    ASSERT_TRUE(
        d.Call("AddForce", {Vec(0, 0, 10), Value(static_cast<int>(ForceMode::VelocityChange))}));
    EXPECT_FALSE(d.Call("AddForce", {Value("up")}));
    Steps(1);
    // VelocityChange adds 10 directly to the existing 5, giving 15 whatever the mass.
    EXPECT_NEAR(rb->velocity().z, 15, 1e-4f);
}

TEST_F(AutomationTest, BoxColliderShowsItsBoxAndBounds) {
    GameObject* o = Box("Pickup", {0, 1, 5});
    const Described d(o->GetComponent<BoxCollider>());
    EXPECT_TRUE(d.Set("size", Vec(2, 2, 2)));
    EXPECT_TRUE(d.Set("isTrigger", Value(true)));
    EXPECT_TRUE(o->GetComponent<BoxCollider>()->isTrigger);
    const Value bounds = d.Get("bounds");
    ASSERT_TRUE(bounds.isObject());
    EXPECT_EQ(*bounds.find("center"), Vec(0, 1, 5));
    // The size written a few lines earlier shows up in the bounds without a physics step in
    // between.
    EXPECT_EQ(*bounds.find("size"), Vec(2, 2, 2));
    // A collider with no body must read as null through the getter; Get would fail the test if the
    // field itself were absent.
    EXPECT_TRUE(d.Get("attachedRigidbody").isNull());
}

}  // namespace
}  // namespace velora::test

// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Handle.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/SceneManager.hpp"
#include "tests/engine/core/CoreFixture.hpp"

namespace velora::test {
namespace {

// Checks that a handle follows its object or component while that lives and reads null from then
// on, even when the memory is used again. Each test builds a small tree, takes handles, destroys
// something and runs a frame, since destruction is carried out at the end of the frame. Equality
// and conversion to and from automation values are checked for live and stale handles.
class Marker : public Component {
    VELORA_COMPONENT(Marker)
};

class HandleTest : public CoreFixture {
  public:
    // A root "Root" with a child "Root/Child" holding a Marker.
    void Build() {
        // The world owns these objects, and a reset or a destroying frame leaves the raw pointers
        // dangling, so Build has to run again after each reset.
        root = GameObject::Create("Root");
        child = GameObject::Create("Child", root);
        marker = child->AddComponent<Marker>();
    }
    GameObject* root = nullptr;
    GameObject* child = nullptr;
    Marker* marker = nullptr;
};

TEST_F(HandleTest, ReadsItsTargetUntilTheFrameEndsThatDestroysIt) {
    Build();
    const Handle<GameObject> object = child;
    const Handle<Marker> component = marker;
    // Destroying the root takes the child and its Marker along, but both can still be reached
    // until the frame below ends.
    Destroy(root);
    EXPECT_EQ(object.get(), child);
    EXPECT_EQ(component->gameObject(), child);
    Frames(1);
    EXPECT_EQ(object.get(), nullptr);
}

// Every way a target goes: the handle reads null once it has gone, and still does once the
// freed memory holds new objects.
TEST_F(HandleTest, ReadsNullOnceItsTargetIsDestroyed) {
    struct Case {
        const char* name;
        std::function<void(HandleTest&)> destroy;
    };
    const Case cases[] = {
        {"the object", [](HandleTest& t) { Destroy(t.child); }},
        {"its parent", [](HandleTest& t) { Destroy(t.root); }},
        {"the component", [](HandleTest& t) { Destroy(t.marker); }},
        {"after a delay",
         [](HandleTest& t) {
             // Half a second is 30 frames at 60 per second. After 10 the child is still there, and
             // 30 more go past the due time.
             Destroy(t.root, 0.5f);
             Frames(10);
             EXPECT_NE(Handle<GameObject>(t.child).get(), nullptr) << "not due yet";
             Frames(30);
         }},
        {"a world reset", [](HandleTest&) { Runtime::Reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime::Reset();
        Build();
        const Handle<GameObject> object = child;
        const Handle<Marker> component = marker;
        // Destroying only the Marker leaves its object alive, so that one case expects the object
        // handle to keep its target.
        const bool objectGoes = std::string(c.name) != "the component";
        c.destroy(*this);
        // Carries out the pending destruction. After a world reset there is nothing left to
        // destroy and the frame changes nothing.
        Frames(1);
        EXPECT_EQ(component.get(), nullptr);
        EXPECT_FALSE(component);
        EXPECT_EQ(object.get() == nullptr, objectGoes);
        // The freed memory is taken again: an old handle must not name what lands there.
        for (int i = 0; i < 8; ++i) GameObject::Create("After")->AddComponent<Marker>();
        EXPECT_EQ(component.get(), nullptr);
        EXPECT_EQ(object.get() == nullptr, objectGoes);
    }
}

TEST_F(HandleTest, ReadsNullAfterItsSceneWasUnloaded) {
    // A scene is a function that creates its objects. It runs when the load is carried out, which
    // takes one frame after LoadScene.
    SceneManager::Register(0, "Zero", [](Scene&) { GameObject::Create("InZero"); });
    SceneManager::Register(1, "One", [](Scene&) { GameObject::Create("InOne"); });
    SceneManager::LoadScene(0);
    Frames(1);
    const Handle<GameObject> inZero = FindByPath("InZero");
    ASSERT_TRUE(inZero);
    SceneManager::LoadScene(1);
    Frames(1);
    EXPECT_EQ(inZero.get(), nullptr);
    SceneManager::LoadScene(0);  // the same scene again: a new object, not the old one back
    Frames(1);
    ASSERT_NE(FindByPath("InZero"), nullptr);
    EXPECT_EQ(inZero.get(), nullptr);
    // The rebuilt object has the same path and may even have the same address, yet its handle must
    // differ from the old one.
    EXPECT_NE(Handle<GameObject>(FindByPath("InZero")), inZero);
}

TEST_F(HandleTest, ComparesAsTheTargetItWasTakenFrom) {
    Build();
    const Handle<GameObject> a = child, b = child, other = root, none;
    EXPECT_EQ(a, b);
    EXPECT_NE(a, other);
    EXPECT_EQ(a, child);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(Handle<GameObject>(nullptr), none);
    Destroy(child);
    Frames(1);
    EXPECT_EQ(a, b) << "copies of one handle stay equal";
    EXPECT_EQ(a, nullptr) << "and read null";
    // Two handles compare by what they were taken from, while comparing with nullptr asks whether
    // the target is alive. The stale handle therefore equals nullptr and still differs from the
    // empty one.
    EXPECT_NE(a, none) << "a stale handle is not the null handle";
    GameObject* again = GameObject::Create("Again");
    EXPECT_EQ(Handle<GameObject>(again).get(), again);
}

// Automation shows a handle as its target's path, and null once it is gone; a path sets it.
TEST_F(HandleTest, ConvertsAsThePathOfItsTarget) {
    Build();
    Handle<GameObject> object = child;
    Handle<Marker> component = marker;
    // A component has no path of its own, so both handles give the path of the object.
    EXPECT_EQ(ToValue(object), Value("Root/Child"));
    EXPECT_EQ(ToValue(component), Value("Root/Child"));

    Handle<GameObject> read;
    Handle<Marker> readMarker;
    EXPECT_TRUE(FromValue(Value("Root/Child"), read));
    EXPECT_TRUE(FromValue(Value("Root/Child"), readMarker));
    EXPECT_EQ(read, object);
    EXPECT_EQ(readMarker.get(), marker);
    // The path leads to an object, but a component handle also needs that component on it.
    EXPECT_FALSE(FromValue(Value("Root"), readMarker)) << "Root holds no Marker";
    EXPECT_FALSE(FromValue(Value("Nowhere"), read));
    EXPECT_FALSE(FromValue(Value(3.0), read));
    EXPECT_EQ(readMarker.get(), marker) << "a refused value leaves the field alone";
    // A null value is accepted and clears the handle, unlike a text that finds nothing, which is
    // refused.
    EXPECT_TRUE(FromValue(Value(), readMarker));
    EXPECT_EQ(readMarker, nullptr);

    Destroy(root);
    Frames(1);
    EXPECT_TRUE(ToValue(object).isNull());
    EXPECT_TRUE(ToValue(component).isNull());
}

}  // namespace
}  // namespace velora::test

// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/automation/ObjectCommands.hpp"

#include "engine/automation/AutomationServer.hpp"
#include "engine/automation/RequestFields.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/SceneManager.hpp"

namespace velora {

namespace {

// Answers questions about the scenes without changing them: which scene is active, what one object
// looks like, and which objects exist. A find request is resolved to an object by Found and
// described by Summary. An objects request walks transform trees with ListObjects, which appends
// to one flat array shared by the whole walk. Lookups that fail return null and leave the reason
// in `error`.
Value Summary(GameObject* o) {
    Value::Array comps;
    // Destroyed components can still be in the object's list, so they are left out by hand.
    for (const auto& c : o->components())
        if (!c->destroyed()) comps.emplace_back(c->TypeName());
    return Value::Object{{"path", o->Path()},
                         {"active", o->activeInHierarchy()},
                         {"activeSelf", o->activeSelf()},
                         {"components", comps}};
}

// Lists `o` itself and then its subtree, depth first, so a parent comes before its children. The
// recursion goes as deep as the hierarchy.
void ListObjects(GameObject* o, Value::Array& out) {
    out.push_back(Value::Object{{"path", o->Path()}, {"active", o->activeInHierarchy()}});
    for (Transform* child : o->transform()->children()) ListObjects(child->gameObject(), out);
}

Value ActiveScene(const Value&, std::string&) {
    Scene* s = SceneManager::GetActiveScene();
    Value::Array loaded;
    for (int i : SceneManager::LoadedBuildIndices()) loaded.emplace_back(i);
    // With no active scene the reply keeps its shape, with index -1 and an empty name.
    return Value::Object{
        {"index", s ? s->buildIndex : -1}, {"name", s ? s->name : ""}, {"loaded", loaded}};
}

// Of the objects with that name, an active one when there is one.
GameObject* Named(const std::string& name, std::string& error) {
    GameObject* o = nullptr;
    // The first match is kept until an active one turns up, and an active one is never replaced.
    // With matches inactive, active, active in that order, the second is returned.
    for (GameObject* g : AllObjects())
        if (!g->destroyed() && g->name == name &&
            (!o || (g->activeInHierarchy() && !o->activeInHierarchy())))
            o = g;
    if (!o) error = "no object named '" + name + "'";
    return o;
}

// The fields are tried in a fixed order: `component`, then `path`, then `name`. When `component`
// and `path` are both given, the path narrows the component search, and `name` is ignored.
GameObject* Found(const Value& req, std::string& error) {
    if (req.find("component")) {
        Component* c = RequestedComponent(req, error);
        return c ? c->gameObject() : nullptr;
    }
    if (req.find("path")) return RequestedObject(req, error);
    std::string name;
    return RequestText(req, "name", name, error) ? Named(name, error) : nullptr;
}

Value Find(const Value& req, std::string& error) {
    GameObject* o = Found(req, error);
    if (!o) {
        if (error.empty()) error = "find needs 'path', 'component' or 'name'";
        return {};
    }
    // An object was found, so no message may remain beside the reply.
    error.clear();
    return Summary(o);
}

Value Objects(const Value& req, std::string& error) {
    Value::Array list;
    if (req.find("under")) {
        std::string under;
        if (!RequestText(req, "under", under, error)) return {};
        // An unknown path is an error, not an empty list, which keeps a mistyped path apart from a
        // real result.
        GameObject* root = FindByPath(under);
        if (!root) {
            error = "no object at path '" + under + "'";
            return {};
        }
        ListObjects(root, list);
    } else {
        // Only roots start a walk, since ListObjects reaches their descendants. Without the parent
        // test, a child B of root A would be listed twice, once under A and once by itself.
        for (GameObject* o : AllObjects())
            if (!o->destroyed() && !o->transform()->parent()) ListObjects(o, list);
    }
    return Value::Object{{"objects", list}};
}

}  // namespace

void RegisterObjectCommands(AutomationServer& server) {
    server.Register({"scene",
                     "the active scene's `index` and `name`, and the `loaded` indices",
                     {},
                     &ActiveScene});
    server.Register({"find",
                     "an object's `path`, `active`, `activeSelf` and `components`",
                     {{"path", "the object's path, \"Root/Child\""},
                      {"component",
                       "a component type name: the object holding the first in the loaded "
                       "scenes (or on `path`)"},
                      {"name", "an object's name, an active one first"}},
                     &Find});
    server.Register({"objects",
                     "`objects` as `[{path, active}]`, every object or those under one",
                     {{"under", "optional: the path of the object whose subtree is listed"}},
                     &Objects});
}

}  // namespace velora

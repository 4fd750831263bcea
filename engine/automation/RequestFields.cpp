// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/automation/RequestFields.hpp"

#include "engine/automation/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"

namespace velora {

// Turns the fields of a request into typed values, objects and components for the command
// handlers. The lookups build on each other: RequestText supplies the path or type name,
// RequestedObject resolves the path, and RequestedComponent may use both. On failure `error` is
// set and false or null returned, so a caller can stop without adding a message.
bool RequestText(const Value& request, const char* name, std::string& out, std::string& error) {
    const Value* v = request.find(name);
    if (!v || !v->isString()) {
        error = std::string("'") + name + "' must be a text";
        return false;
    }
    out = v->asString();
    return true;
}

GameObject* RequestedObject(const Value& request, std::string& error) {
    std::string path;
    if (!RequestText(request, "path", path, error)) return nullptr;
    GameObject* o = FindByPath(path);
    if (!o) error = "no object at path '" + path + "'";
    return o;
}

Component* RequestedComponent(const Value& request, std::string& error) {
    std::string type;
    if (!RequestText(request, "component", type, error)) return nullptr;
    // Stays null when no `path` is given, which makes the search below cover the loaded scenes.
    GameObject* object = nullptr;
    if (request.find("path")) {
        object = RequestedObject(request, error);
        // A path that leads nowhere ends the request; going on with null would widen the search to
        // every loaded scene.
        if (!object) return nullptr;
    }
    Component* c = ComponentRegistry::Find(type, object);
    if (!c)
        error = "no component '" + type + "'" +
                (object ? " on '" + object->Path() + "'" : " in the loaded scenes");
    return c;
}

bool RequestDown(const Value& request, bool& down, std::string& error) {
    const Value* v = request.find("down");
    if (!v || !v->isBool()) {
        error = "'down' must be true or false";
        return false;
    }
    // Written only on success, so a caller's default survives a bad field.
    down = v->asBool();
    return true;
}

}  // namespace velora

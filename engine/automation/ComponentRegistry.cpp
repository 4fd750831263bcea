// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/automation/ComponentRegistry.hpp"

namespace velora {

// Collects what a component exposes and lets it be read or called by name. Construction passes the
// registry to the component's Describe; AddField and AddMethod store the entries, which Fields,
// Methods and Call then use. The registry works on the live component, so it must not outlive it.
ComponentRegistry::ComponentRegistry(Component* c) : Reflector(c) {
    c->Describe(*this);
}

void ComponentRegistry::AddField(std::string_view name, Getter get, Setter set) {
    fields_.push_back({std::string(name), std::move(get), std::move(set)});
}

void ComponentRegistry::AddMethod(std::string_view name, int arity, Caller call) {
    methods_.push_back({std::string(name), arity, std::move(call)});
}

Value ComponentRegistry::Fields() const {
    Value out = Value::Object{};
    for (const auto& f : fields_) out.set(f.name, f.get());
    return out;
}

Value ComponentRegistry::Methods() const {
    Value::Array out;
    for (const auto& m : methods_)
        out.push_back(Value::Object{{"name", m.name}, {"arity", m.arity}});
    return out;
}

// Several entries may share a name. Those whose arity fits are tried in the order they were added
// until one succeeds, so a failed attempt falls through to the next.
bool ComponentRegistry::Call(const std::string& method, const std::vector<Value>& args,
                             Value& result, std::string& error) const {
    bool named = false;
    std::string lastError;
    for (const auto& m : methods_) {
        if (m.name != method) continue;
        named = true;
        if (m.arity != static_cast<int>(args.size())) continue;
        if (m.call(args, result, lastError)) return true;
    }
    // Separates an unknown name, an operation that was tried and reported an error, and a name
    // with no entry for this number of arguments.
    if (!named)
        error = "no operation '" + method + "' on " + owner()->TypeName();
    else if (!lastError.empty())
        error = method + ": " + lastError;
    else
        error = method + " does not take " + std::to_string(args.size()) + " argument(s)";
    return false;
}

// Given an object, looks only there and does not fall back to the scenes.
Component* ComponentRegistry::Find(const std::string& typeName, GameObject* object) {
    if (object) return object->GetComponentByTypeName(typeName);
    // Two passes, so a component on an inactive object is found only when no active object has
    // one.
    for (bool active : {true, false})
        for (GameObject* o : AllObjects()) {
            if (o->destroyed() || o->activeInHierarchy() != active) continue;
            if (Component* c = o->GetComponentByTypeName(typeName)) return c;
        }
    return nullptr;
}

}  // namespace velora

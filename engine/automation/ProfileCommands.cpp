// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/automation/ProfileCommands.hpp"

#include "engine/automation/AutomationServer.hpp"
#include "engine/automation/RequestFields.hpp"
#include "engine/prefs/PreferenceStore.hpp"

namespace velora {

namespace {

// Shows the stored profile to a client and lets it set single entries. Both directions use the
// same three type names, so a type read through Prefs can be sent back to SetPref. Reading walks
// the whole store, while writing picks the PlayerPrefs setter that matches the named type.
const char* TypeName(PrefType t) {
    switch (t) {
        case PrefType::Int:
            return "int";
        case PrefType::Float:
            return "float";
        case PrefType::String:
            return "string";
    }
    // Reached only for a value outside the three enumerators.
    return "int";
}

Value Prefs(const Value&, std::string&) {
    Value prefs = Value::Object{};
    for (const PrefEntry& e : PlayerPrefs::Store().Entries()) {
        // The type tag decides which of the entry's three value fields is read.
        Value v = e.type == PrefType::Int     ? Value(e.i)
                  : e.type == PrefType::Float ? Value(e.f)
                                              : Value(e.s);
        prefs.set(e.key, Value::Object{{"type", TypeName(e.type)}, {"value", v}});
    }
    return Value::Object{{"prefs", prefs}};
}

Value SetPref(const Value& req, std::string& error) {
    std::string key, type;
    if (!RequestText(req, "key", key, error) || !RequestText(req, "type", type, error)) return {};
    const Value* v = req.find("value");
    // An int entry needs a JSON integer that fits. The float conversion below has no isInt test,
    // so 3 may be stored as a float, while 2.5 is refused as an int.
    const auto i = v && v->isInt() ? v->numberAs<int>() : std::nullopt;
    const auto f = v ? v->numberAs<float>() : std::nullopt;
    // Each branch needs the type name and a fitting value together, so an unknown type, a missing
    // value and a mismatch all reach the same error with nothing stored.
    if (type == "int" && i)
        PlayerPrefs::SetInt(key, *i);
    else if (type == "float" && f)
        PlayerPrefs::SetFloat(key, *f);
    else if (type == "string" && v && v->isString())
        PlayerPrefs::SetString(key, v->asString());
    else
        error = "prefs_set needs type int (32 bits), float or string and a value that fits it";
    return Value::Object{};
}

}  // namespace

void RegisterProfileCommands(AutomationServer& server) {
    server.Register({"prefs", "the stored profile: `prefs` as `{key: {type, value}}`", {}, &Prefs});
    server.Register({"prefs_set",
                     "stores one profile entry",
                     {{"key", "the entry's key"},
                      {"type", "int (32 bits), float or string"},
                      {"value", "a value of that type"}},
                     &SetPref});
}

}  // namespace velora

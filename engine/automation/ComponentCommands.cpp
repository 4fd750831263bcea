// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/automation/ComponentCommands.hpp"

#include "engine/automation/AutomationServer.hpp"
#include "engine/automation/ComponentRegistry.hpp"
#include "engine/automation/RequestFields.hpp"
#include "engine/core/GameObject.hpp"

namespace velora {

namespace {

// Answers `call` and `inspect` by finding the requested component and building a ComponentRegistry
// for that one request. A handler signals failure by filling `error` and returning an empty value,
// which the server turns into a failure reply. An absent `args` leaves the list empty, so it means
// a call without arguments, while one that is not an array is an error.
bool Arguments(const Value& req, std::vector<Value>& args, std::string& error) {
    const Value* a = req.find("args");
    if (!a) return true;
    if (!a->isArray()) {
        error = "'args' must be an array";
        return false;
    }
    args = a->asArray();
    return true;
}

Value Call(const Value& req, std::string& error) {
    Component* c = RequestedComponent(req, error);
    if (!c) return {};
    std::string method;
    std::vector<Value> args;
    // The checks stop at the first failure, so `error` describes one problem, and a bad method
    // name is reported before bad arguments.
    if (!RequestText(req, "method", method, error) || !Arguments(req, args, error)) return {};
    Value result;
    if (!ComponentRegistry(c).Call(method, args, result, error)) return {};
    return Value::Object{{"result", result}};
}

// Fields() runs the getters, so the reply shows the values at the time of the request.
Value Inspect(const Value& req, std::string& error) {
    Component* c = RequestedComponent(req, error);
    if (!c) return {};
    ComponentRegistry registry(c);
    return Value::Object{{"component", c->TypeName()},
                         {"path", c->gameObject()->Path()},
                         {"fields", registry.Fields()},
                         {"methods", registry.Methods()}};
}

const AutomationCommand::Field kComponent{
    "component", "the component's type name: the first in the loaded scenes, or on `path`"};
const AutomationCommand::Field kPath{"path", "optional: the object that holds the component"};

}  // namespace

// The field lists here describe the commands, while the handlers read the request themselves;
// renaming a field means changing both.
void RegisterComponentCommands(AutomationServer& server) {
    server.Register({"call",
                     "runs a registered operation; replies with its `result`",
                     {kComponent,
                      kPath,
                      {"method", "the operation's name"},
                      {"args", "optional: its arguments, an array"}},
                     &Call});
    server.Register({"inspect",
                     "a component's registered `fields` and its `methods` as `{name, arity}`",
                     {kComponent, kPath},
                     &Inspect});
}

}  // namespace velora

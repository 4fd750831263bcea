// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/automation/WidgetCommands.hpp"

#include "engine/automation/AutomationServer.hpp"
#include "engine/automation/RequestFields.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/FocusNavigator.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"

namespace velora {

namespace {

// Lets a client read and work on-screen controls by object path, and send keyboard keys. Reading
// goes through WidgetState, which gathers what each widget on the object can tell into one reply.
// Click and Hold go through EventSystem, Set acts on the slider or toggle directly, and Key goes
// to Input without needing an object. The handlers that take a path resolve it first with
// RequestedObject, whose message is passed on when nothing is found.
const char* StateName(SelectionState state) {
    switch (state) {
        case SelectionState::Highlighted:
            return "highlighted";
        case SelectionState::Pressed:
            return "pressed";
        case SelectionState::Selected:
            return "selected";
        case SelectionState::Disabled:
            return "disabled";
        // Leaves the switch for the shared return, so a value outside the enum also reads as
        // "normal".
        case SelectionState::Normal:
            break;
    }
    return "normal";
}

void AddText(GameObject* o, Value& out) {
    const velora::Text* text = o->GetComponent<velora::Text>();
    // A button's label usually sits on a child, so a Selectable without its own Text borrows one
    // from below. Other objects do not, which keeps a panel from reporting the text of something
    // inside it.
    if (!text && o->GetComponent<Selectable>())
        text = o->GetComponentInChildren<velora::Text>(true);
    if (text) out.set("text", text->text);
}

void AddSelectable(GameObject* o, Value& out) {
    if (auto* s = o->GetComponent<Selectable>()) {
        out.set("interactable", s->IsInteractable());
        out.set("focused", FocusNavigator::focused() == s);
        out.set("state", StateName(s->state()));
    }
}

void AddLook(GameObject* o, Value& out) {
    // There is one `alpha` key and a CanvasGroup wins it: on an object that has both, the group's
    // own alpha is given and not the graphic's effective one. `color` does not depend on that
    // choice.
    if (auto* g = o->GetComponent<CanvasGroup>())
        out.set("alpha", g->alpha);
    else if (auto* gr = o->GetComponent<Graphic>())
        out.set("alpha", gr->EffectiveAlpha());
    if (auto* gr = o->GetComponent<Graphic>()) out.set("color", ToValue(gr->color));
}

// `active` and `position` are always present; the other keys appear only when the object has the
// matching component. A client can therefore tell a slider from a toggle by whether `value` or
// `isOn` is there.
Value WidgetState(GameObject* o) {
    Value out = Value::Object{{"active", o->activeInHierarchy()}};
    AddText(o, out);
    AddSelectable(o, out);
    if (auto* i = o->GetComponent<Image>()) out.set("fill", i->fillAmount);
    if (auto* s = o->GetComponent<Slider>()) out.set("value", s->value());
    if (auto* t = o->GetComponent<Toggle>()) out.set("isOn", t->isOn());
    AddLook(o, out);
    out.set("position", ToValue(o->transform()->position()));
    return out;
}

Value Get(const Value& req, std::string& error) {
    GameObject* o = RequestedObject(req, error);
    return o ? WidgetState(o) : Value();
}

Value Click(const Value& req, std::string& error) {
    // EventSystem writes its refusal into the same `error` as a failed path lookup, so the
    // returned object alone does not mean the click went through.
    if (GameObject* o = RequestedObject(req, error)) EventSystem::Click(o, &error);
    return Value::Object{};
}

Value Hold(const Value& req, std::string& error) {
    GameObject* o = RequestedObject(req, error);
    bool down = false;
    // `down` is read only once the object is found, so an error about the path is not replaced by
    // one about `down`. Letting go takes a second request with `down` false.
    if (o && RequestDown(req, down, error)) EventSystem::Hold(o, down, &error);
    return Value::Object{};
}

Value Set(const Value& req, std::string& error) {
    GameObject* o = RequestedObject(req, error);
    if (!o) return {};
    const Value* v = req.find("value");
    // Empty when `value` is missing or does not fit a float, which makes the slider branch pass
    // the request on to the toggle test.
    const auto number = v ? v->numberAs<float>() : std::nullopt;
    // The slider is tried first. An object holding both a slider and a toggle is still served, as
    // the kind of value picks the branch: a number sets the slider and true or false the toggle.
    if (auto* s = o->GetComponent<Slider>(); s && number) {
        s->SetValue(*number);
        // Read back from the slider rather than copied from the request, so the client sees the
        // value it now holds.
        return Value::Object{{"value", s->value()}};
    }
    if (auto* t = o->GetComponent<Toggle>(); t && v && v->isBool()) {
        t->SetIsOn(v->asBool());
        return Value::Object{{"isOn", t->isOn()}};
    }
    // Shared by an object with neither widget, a missing value and a value of the wrong kind.
    error = "set needs a slider and a number a float holds, or a toggle and true/false";
    return {};
}

Value Key(const Value& req, std::string& error) {
    std::string key;
    bool down = false;
    // Both fields are checked before Input is touched, so a request with a bad `down` leaves the
    // key as it was.
    if (!RequestText(req, "key", key, error) || !RequestDown(req, down, error)) return {};
    Input::SetKey(key, down);
    return Value::Object{};
}

}  // namespace

void RegisterWidgetCommands(AutomationServer& server) {
    server.Register({"get",
                     "an object's `active`, `position` and the state of each widget on it",
                     {{"path", "the object's path"}},
                     &Get});
    server.Register({"click",
                     "presses the button as a pointer would; fails when it is inactive or not "
                     "interactable",
                     {{"path", "the button's path"}},
                     &Click});
    server.Register({"hold",
                     "pointer down or up on a held control (throttle, brake, steering)",
                     {{"path", "the control's path"}, {"down", "true to press, false to let go"}},
                     &Hold});
    server.Register({"set",
                     "a slider's value or a toggle's state, firing its listeners",
                     {{"path", "the slider's or toggle's path"},
                      {"value", "a number for a slider, true or false for a toggle"}},
                     &Set});
    server.Register(
        {"key",
         "a keyboard key; the riding keys follow the player's bindings",
         {{"key", "the key by its place on the keyboard: SDL's scancode name, any case"},
          {"down", "true to press, false to let go"}},
         &Key});
}

}  // namespace velora

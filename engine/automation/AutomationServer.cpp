// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/automation/AutomationServer.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/app/Application.hpp"
#include "engine/automation/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Json.hpp"
#include "engine/core/Recorder.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Time.hpp"
#include "engine/device/Device.hpp"
#include "engine/prefs/PreferenceStore.hpp"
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

// Longer than any command needs (a call with a long text argument is a few KB); a line past it
// is read to its end and refused, so memory stays bounded.
constexpr std::size_t kMaxLineBytes = 1 << 20;
// An hour of play per command: a ride never needs more, and a typo never runs for days.
constexpr long long kMaxAdvanceFrames = 60LL * 3600;
constexpr double kMaxAdvanceSeconds = 3600;

std::string Failure(const std::string& error) {
    return Json::Dump(Value::Object{{"ok", false}, {"error", error}});
}

const Value* Field(const Value& req, const char* name) {
    return req.find(name);
}

bool IsPositiveInt(const Value& v) {
    const auto i = v.numberAs<int>();
    return v.isInt() && i && *i > 0;
}

bool TextField(const Value& req, const char* name, std::string& out, std::string& error) {
    const Value* v = req.find(name);
    if (!v || !v->isString()) {
        error = std::string("'") + name + "' must be a text";
        return false;
    }
    out = v->asString();
    return true;
}

GameObject* ObjectFor(const Value& req, std::string& error) {
    std::string path;
    if (!TextField(req, "path", path, error)) return nullptr;
    GameObject* o = FindByPath(path);
    if (!o) error = "no object at path '" + path + "'";
    return o;
}

Component* ComponentFor(const Value& req, std::string& error) {
    std::string type;
    if (!TextField(req, "component", type, error)) return nullptr;
    GameObject* object = nullptr;
    if (req.find("path")) {
        object = ObjectFor(req, error);
        if (!object) return nullptr;
    }
    Component* c = ComponentRegistry::Find(type, object);
    if (!c)
        error = "no component '" + type + "'" +
                (object ? " on '" + object->Path() + "'" : " in the loaded scenes");
    return c;
}

Value Summary(GameObject* o) {
    Value::Array comps;
    for (const auto& c : o->components())
        if (!c->destroyed()) comps.emplace_back(c->TypeName());
    return Value::Object{{"path", o->Path()},
                         {"active", o->activeInHierarchy()},
                         {"activeSelf", o->activeSelf()},
                         {"components", comps}};
}

void ListObjects(GameObject* o, Value::Array& out) {
    out.push_back(Value::Object{{"path", o->Path()}, {"active", o->activeInHierarchy()}});
    for (Transform* child : o->transform()->children()) ListObjects(child->gameObject(), out);
}

const char* StateName(SelectionState state) {
    switch (state) {
        case SelectionState::Highlighted: return "highlighted";
        case SelectionState::Pressed: return "pressed";
        case SelectionState::Selected: return "selected";
        case SelectionState::Disabled: return "disabled";
        case SelectionState::Normal: break;
    }
    return "normal";
}

Value WidgetState(GameObject* o) {
    Value out = Value::Object{{"active", o->activeInHierarchy()}};
    const velora::Text* text = o->GetComponent<velora::Text>();
    if (!text && o->GetComponent<Selectable>())
        text = o->GetComponentInChildren<velora::Text>(true);
    if (text) out.set("text", text->text);
    if (auto* s = o->GetComponent<Selectable>()) {
        out.set("interactable", s->IsInteractable());
        out.set("focused", FocusNavigator::focused() == s);
        out.set("state", StateName(s->state()));
    }
    if (auto* i = o->GetComponent<Image>()) out.set("fill", i->fillAmount);
    if (auto* s = o->GetComponent<Slider>()) out.set("value", s->value());
    if (auto* t = o->GetComponent<Toggle>()) out.set("isOn", t->isOn());
    if (auto* g = o->GetComponent<CanvasGroup>())
        out.set("alpha", g->alpha);
    else if (auto* gr = o->GetComponent<Graphic>())
        out.set("alpha", gr->EffectiveAlpha());
    if (auto* gr = o->GetComponent<Graphic>()) out.set("color", ToValue(gr->color));
    out.set("position", ToValue(o->transform()->position()));
    return out;
}

const char* TypeName(PrefType t) {
    switch (t) {
        case PrefType::Int:
            return "int";
        case PrefType::Float:
            return "float";
        case PrefType::String:
            return "string";
    }
    return "int";
}
}  // namespace

AutomationServer::AutomationServer(Application& app) : app_(&app) {}

void AutomationServer::Register(const std::string& cmd, Handler handler) {
    handlers_[cmd] = std::move(handler);
}

void AutomationServer::AddDeviceField(const std::string& name, std::function<Value()> get) {
    deviceFields_[name] = std::move(get);
}

std::string AutomationServer::HandleLine(const std::string& line) {
    if (line.size() > kMaxLineBytes)
        return Failure("line longer than " + std::to_string(kMaxLineBytes) + " bytes");
    if (line.find_first_not_of(" \t\r") == std::string::npos) return Failure("empty line");
    Value request;
    try {
        request = Json::Parse(line);
    } catch (const JsonError& e) {
        return Failure(std::string("malformed line: ") + e.what());
    }
    if (!request.isObject()) return Failure("a command must be a JSON object");
    const std::uint64_t failedBefore = PlayerPrefs::FailedWrites();
    std::string error;
    Value result = Dispatch(request, error);
    // The command ran, but what it saved did not reach the profile: the client must know.
    if (error.empty() && PlayerPrefs::FailedWrites() != failedBefore)
        error = "progress could not be saved: " + PlayerPrefs::LastWriteError();
    if (!error.empty()) return Failure(error);
    if (!result.isObject()) result = Value::Object{};
    result.set("ok", true);
    return Json::Dump(result);
}

Value AutomationServer::Dispatch(const Value& req, std::string& error) {
    std::string cmd;
    if (!TextField(req, "cmd", cmd, error)) return {};

    if (cmd == "advance") {
        const long before = app_->frames();
        const Value* f = Field(req, "frames");
        const Value* secs = Field(req, "seconds");
        const long long frames = f && f->isInt() ? f->numberAs<long long>().value_or(-1) : -1;
        const double seconds = secs ? secs->numberAs<double>().value_or(-1) : -1;
        if (f && !(frames >= 0 && frames <= kMaxAdvanceFrames)) {
            error = "'frames' must be an integer from 0 to " + std::to_string(kMaxAdvanceFrames) +
                    " (an hour)";
            return {};
        }
        if (!f && secs && !(seconds >= 0 && seconds <= kMaxAdvanceSeconds)) {
            error = "'seconds' must be a number from 0 to 3600 (an hour)";
            return {};
        }
        if (f) {
            for (long long i = 0; i < frames && !quit_; ++i)
                if (!app_->Step()) quit_ = true;
        } else if (secs) {
            const double until = Time::realtimeSinceStartup + seconds - 1e-9;
            while (Time::realtimeSinceStartup < until && !quit_)
                if (!app_->Step()) quit_ = true;
        } else {
            error = "advance needs a non-negative 'seconds' or 'frames'";
            return {};
        }
        Scene* s = SceneManager::GetActiveScene();
        return Value::Object{{"frames", app_->frames() - before},
                             {"time", Time::time},
                             {"realtime", Time::realtimeSinceStartup},
                             {"scene", s ? s->buildIndex : -1}};
    }
    if (cmd == "scene") {
        Scene* s = SceneManager::GetActiveScene();
        Value::Array loaded;
        for (int i : SceneManager::LoadedBuildIndices()) loaded.emplace_back(i);
        return Value::Object{
            {"index", s ? s->buildIndex : -1}, {"name", s ? s->name : ""}, {"loaded", loaded}};
    }
    if (cmd == "find") {
        GameObject* o = nullptr;
        if (req.find("component")) {
            Component* c = ComponentFor(req, error);
            if (!c) return {};
            o = c->gameObject();
        } else if (req.find("path")) {
            o = ObjectFor(req, error);
        } else if (std::string name; TextField(req, "name", name, error)) {
            for (GameObject* g : AllObjects())
                if (!g->destroyed() && g->name == name &&
                    (!o || (g->activeInHierarchy() && !o->activeInHierarchy())))
                    o = g;
            if (!o) error = "no object named '" + name + "'";
        }
        if (!o) {
            if (error.empty()) error = "find needs 'path', 'component' or 'name'";
            return {};
        }
        error.clear();
        return Summary(o);
    }
    if (cmd == "objects") {
        Value::Array list;
        if (req.find("under")) {
            std::string under;
            if (!TextField(req, "under", under, error)) return {};
            GameObject* root = FindByPath(under);
            if (!root) {
                error = "no object at path '" + under + "'";
                return {};
            }
            ListObjects(root, list);
        } else {
            for (GameObject* o : AllObjects())
                if (!o->destroyed() && !o->transform()->parent()) ListObjects(o, list);
        }
        return Value::Object{{"objects", list}};
    }
    if (cmd == "get") {
        GameObject* o = ObjectFor(req, error);
        return o ? WidgetState(o) : Value();
    }
    if (cmd == "click") {
        GameObject* o = ObjectFor(req, error);
        if (o) EventSystem::Click(o, &error);
        return Value::Object{};
    }
    if (cmd == "hold") {
        GameObject* o = ObjectFor(req, error);
        const Value* down = Field(req, "down");
        if (o && (!down || !down->isBool())) error = "'down' must be true or false";
        if (o && error.empty()) EventSystem::Hold(o, down->asBool(), &error);
        return Value::Object{};
    }
    if (cmd == "set") {
        GameObject* o = ObjectFor(req, error);
        if (!o) return {};
        const Value* v = Field(req, "value");
        const auto number = v ? v->numberAs<float>() : std::nullopt;
        if (auto* s = o->GetComponent<Slider>(); s && number) {
            s->SetValue(*number);
            return Value::Object{{"value", s->value()}};
        }
        if (auto* t = o->GetComponent<Toggle>(); t && v && v->isBool()) {
            t->SetIsOn(v->asBool());
            return Value::Object{{"isOn", t->isOn()}};
        }
        error = "set needs a slider and a number a float holds, or a toggle and true/false";
        return {};
    }
    if (cmd == "key") {
        std::string key;
        const Value* down = Field(req, "down");
        if (!TextField(req, "key", key, error)) return {};
        if (!down || !down->isBool()) {
            error = "'down' must be true or false";
            return {};
        }
        Input::SetKey(key, down->asBool());
        return Value::Object{};
    }
    if (cmd == "call" || cmd == "inspect") {
        Component* c = ComponentFor(req, error);
        if (!c) return {};
        ComponentRegistry registry(c);
        if (cmd == "inspect")
            return Value::Object{{"component", c->TypeName()},
                                 {"path", c->gameObject()->Path()},
                                 {"fields", registry.Fields()},
                                 {"methods", registry.Methods()}};
        std::string method;
        if (!TextField(req, "method", method, error)) return {};
        std::vector<Value> args;
        if (const Value* a = Field(req, "args")) {
            if (!a->isArray()) {
                error = "'args' must be an array";
                return {};
            }
            args = a->asArray();
        }
        Value result;
        if (!registry.Call(method, args, result, error)) return {};
        return Value::Object{{"result", result}};
    }
    if (cmd == "prefs") {
        Value prefs = Value::Object{};
        for (const PrefEntry& e : PlayerPrefs::Store().Entries()) {
            Value v = e.type == PrefType::Int     ? Value(e.i)
                      : e.type == PrefType::Float ? Value(e.f)
                                                  : Value(e.s);
            prefs.set(e.key, Value::Object{{"type", TypeName(e.type)}, {"value", v}});
        }
        return Value::Object{{"prefs", prefs}};
    }
    if (cmd == "prefs_set") {
        std::string key, type;
        if (!TextField(req, "key", key, error) || !TextField(req, "type", type, error)) return {};
        const Value* v = Field(req, "value");
        const auto i = v && v->isInt() ? v->numberAs<int>() : std::nullopt;
        const auto f = v ? v->numberAs<float>() : std::nullopt;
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
    if (cmd == "device") {
        if (const Value* m = Field(req, "memory_mb")) {
            if (!IsPositiveInt(*m)) {
                error = "'memory_mb' must be a positive integer";
                return {};
            }
        }
        if (const Value* o = Field(req, "online"); o && !o->isBool()) {
            error = "'online' must be true or false";
            return {};
        }
        if (const Value* a = Field(req, "api_level"); a && !IsPositiveInt(*a)) {
            error = "'api_level' must be a positive integer";
            return {};
        }
        std::optional<DateTime> now;
        if (const Value* n = Field(req, "now")) {
            if (n->isString()) now = DateTime::Parse(n->asString());
            if (!now) {
                error = "'now' must be a local time like \"2026-12-23T10:00:00\"";
                return {};
            }
        }
        if (const Value* m = Field(req, "memory_mb"))
            Device::OverrideMemoryMB(static_cast<int>(m->asInt()));
        if (const Value* o = Field(req, "online")) Device::OverrideOnline(o->asBool());
        if (const Value* a = Field(req, "api_level"))
            Device::SetApiLevel(static_cast<int>(a->asInt()));
        if (now) Device::OverrideNow(now);
        Value out = Value::Object{
            {"memory_mb", Device::systemMemorySize()},
            {"online", Device::internetReachability() != NetworkReachability::NotReachable},
            {"api_level", Device::apiLevel()},
            {"now", Device::Now().ToString()},
            {"quality", Device::GetQualityLevel()},
            {"target_frame_rate", Device::targetFrameRate()},
            {"sleep_timeout", Device::sleepTimeout() == Device::kNeverSleep
                                  ? Value("never")
                                  : Value(Device::sleepTimeout())},
            {"time_scale", Time::timeScale}};
        for (const auto& [name, get] : deviceFields_) out.set(name, get());
        return out;
    }
    if (cmd == "events") {
        std::string kind;
        if (!TextField(req, "kind", kind, error)) return {};
        static const char* kinds[] = {"analytics", "log", "audio", "ads", "urls", "notifications"};
        if (std::find(std::begin(kinds), std::end(kinds), kind) == std::end(kinds)) {
            error = "unknown event kind '" + kind + "'";
            return {};
        }
        std::size_t since = 0;
        if (const Value* s = Field(req, "since")) {
            const auto n = s->numberAs<std::size_t>();
            if (!s->isInt() || !n) {
                error = "'since' must be a non-negative integer";
                return {};
            }
            since = *n;
        }
        std::size_t next = 0;
        Value::Array events;
        for (Value& e : Recorder::Since(kind, since, &next)) events.push_back(std::move(e));
        return Value::Object{{"events", events}, {"next", static_cast<long long>(next)}};
    }
    if (cmd == "screenshot") {
        std::string file;
        if (!TextField(req, "file", file, error)) return {};
        app_->host().Screenshot(file, &error);
        return Value::Object{{"file", file}};
    }
    if (cmd == "quit") {
        PlayerPrefs::Save();
        quit_ = true;
        return Value::Object{};
    }
    if (auto it = handlers_.find(cmd); it != handlers_.end()) return it->second(req, error);
    if (cmd == "input" || cmd == "ads") {
        error = "'" + cmd + "' is not available in this build yet";
        return {};
    }
    error = "unknown command '" + cmd + "'";
    return {};
}

// Reads one line, keeping at most `limit` + 1 bytes of it; false at end of input.
static bool ReadLine(std::istream& in, std::string& line, std::size_t limit) {
    line.clear();
    std::streambuf* buf = in.rdbuf();
    bool any = false;
    for (int c = buf->sbumpc(); c != std::char_traits<char>::eof(); c = buf->sbumpc()) {
        any = true;
        if (c == '\n') return true;
        if (line.size() <= limit) line.push_back(static_cast<char>(c));
    }
    in.setstate(std::ios::eofbit);
    return any;
}

int AutomationServer::Serve(std::istream& in, std::ostream& out) {
    std::string line;
    while (!quit_ && ReadLine(in, line, kMaxLineBytes))
        out << HandleLine(line) << '\n' << std::flush;
    PlayerPrefs::Save();
    return 0;
}

}  // namespace velora

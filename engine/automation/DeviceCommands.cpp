// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/automation/DeviceCommands.hpp"

#include <algorithm>
#include <iterator>

#include "engine/automation/AutomationServer.hpp"
#include "engine/automation/RequestFields.hpp"
#include "engine/core/Recorder.hpp"
#include "engine/core/Time.hpp"
#include "engine/device/Device.hpp"

namespace velora {

namespace {

// Holds two request handlers, one that overrides what the device reports and one that reads back
// recorded events. A device request is checked in full by DeviceChanges, then applied by
// ChangeDevice, and the reply is read back from Device rather than echoed from the request. An
// events request passes through EventKind and Since before Recorder is asked for anything. A bad
// field ends either request with `error` set and an empty Value. RegisterDeviceCommands hands both
// handlers to the server.
bool IsPositiveInt(const Value& v) {
    // The optional is empty for a number an int cannot hold, so 3000000000 is refused here and the
    // later cast to int loses nothing.
    const auto i = v.numberAs<int>();
    return v.isInt() && i && *i > 0;
}

// Checks every change before any is made, so a bad request changes nothing.
bool DeviceChanges(const Value& req, std::optional<DateTime>& now, std::string& error) {
    if (const Value* m = req.find("memory_mb"); m && !IsPositiveInt(*m)) {
        error = "'memory_mb' must be a positive integer";
        return false;
    }
    if (const Value* o = req.find("online"); o && !o->isBool()) {
        error = "'online' must be true or false";
        return false;
    }
    if (const Value* a = req.find("api_level"); a && !IsPositiveInt(*a)) {
        error = "'api_level' must be a positive integer";
        return false;
    }
    // A value that is not a string leaves `now` empty, just as text that does not parse does, so
    // both end in the same error.
    if (const Value* n = req.find("now")) {
        if (n->isString()) now = DateTime::Parse(n->asString());
        if (!now) {
            error = "'now' must be a local time like \"2026-12-23T10:00:00\"";
            return false;
        }
    }
    return true;
}

// Call only after DeviceChanges returned true for the same request: the casts and asBool rely on
// its type and range checks. A field left out keeps its current setting.
void ChangeDevice(const Value& req, const std::optional<DateTime>& now) {
    if (const Value* m = req.find("memory_mb"))
        Device::OverrideMemoryMB(static_cast<int>(m->asInt()));
    if (const Value* o = req.find("online")) Device::OverrideOnline(o->asBool());
    if (const Value* a = req.find("api_level")) Device::SetApiLevel(static_cast<int>(a->asInt()));
    if (now) Device::OverrideNow(now);
}

Value DeviceState(const AutomationServer& server) {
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
    // Each getter runs at reply time, after the request's changes were made, so these fields
    // already reflect them.
    for (const auto& [name, get] : server.deviceFields()) out.set(name, get());
    return out;
}

bool EventKind(const Value& req, std::string& kind, std::string& error) {
    if (!RequestText(req, "kind", kind, error)) return false;
    static const char* kinds[] = {"analytics", "log", "audio", "ads", "urls", "notifications"};
    // An unknown kind is an error rather than an empty list, so a misspelt kind cannot pass for
    // one with no events yet.
    if (std::find(std::begin(kinds), std::end(kinds), kind) != std::end(kinds)) return true;
    error = "unknown event kind '" + kind + "'";
    return false;
}

bool Since(const Value& req, std::size_t& since, std::string& error) {
    const Value* s = req.find("since");
    // Leaves the caller's `since` alone when the field is absent; Events starts it at 0, which
    // asks from the beginning.
    if (!s) return true;
    // The unsigned conversion comes back empty for a negative number, so -1 is reported instead of
    // turning into a huge position.
    const auto n = s->numberAs<std::size_t>();
    if (!s->isInt() || !n) {
        error = "'since' must be a non-negative integer";
        return false;
    }
    since = *n;
    return true;
}

Value Events(const Value& req, std::string& error) {
    std::string kind;
    std::size_t since = 0;
    if (!EventKind(req, kind, error) || !Since(req, since, error)) return {};
    std::size_t next = 0;
    Value::Array events;
    // Recorder::Since also fills `next` through the pointer, so `next` is read only afterwards. A
    // client sends it back as `since` to carry on from there.
    for (Value& e : Recorder::Since(kind, since, &next)) events.push_back(std::move(e));
    return Value::Object{{"events", events}, {"next", static_cast<long long>(next)}};
}

}  // namespace

void RegisterDeviceCommands(AutomationServer& server) {
    server.Register({"device",
                     "changes what the device reports and replies with its whole state",
                     {{"memory_mb", "optional: the memory the device reports, a positive integer"},
                      {"online", "optional: whether the internet can be reached"},
                      {"api_level", "optional: the system's API level, a positive integer"},
                      {"now", "optional: the local time, \"2026-12-23T10:00:00\""}},
                     [&server](const Value& req, std::string& error) {
                         // Fresh for each request, so without a `now` field it stays empty and
                         // ChangeDevice leaves the clock alone.
                         std::optional<DateTime> now;
                         if (!DeviceChanges(req, now, error)) return Value();
                         ChangeDevice(req, now);
                         return DeviceState(server);
                     }});
    server.Register({"events",
                     "the recorded `events` of one kind in order, and `next`",
                     {{"kind", "analytics, log, audio, ads, urls or notifications"},
                      {"since", "optional: the `next` of the previous reply; 0 when absent"}},
                     &Events});
}

}  // namespace velora

// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/automation/SessionCommands.hpp"

#include "engine/app/Application.hpp"
#include "engine/automation/AutomationServer.hpp"
#include "engine/automation/RequestFields.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Time.hpp"
#include "engine/prefs/PreferenceStore.hpp"

namespace velora {

namespace {

// An hour of play per command: a ride never needs more, and a typo never runs for days.
constexpr long long kMaxAdvanceFrames = 60LL * 3600;
// Bounds `seconds` to the same hour as the frame limit, which is 60 * 3600 = 216000 frames, or 60
// for each second.
constexpr double kMaxAdvanceSeconds = 3600;

using ServerHandler = Value (*)(AutomationServer&, const Value&, std::string&);

// Fits a handler that needs the server into the two-argument form that commands are stored in. The
// server is captured by reference and must outlive the returned handler; the function pointer is
// copied.
AutomationCommand::Handler On(AutomationServer& server, ServerHandler handler) {
    return [&server, handler](const Value& request, std::string& error) {
        return handler(server, request, error);
    };
}

// May run fewer frames than asked. When Step returns false the failure becomes a quit request, and
// the loop condition then ends the run.
void StepFrames(AutomationServer& server, long long frames) {
    for (long long i = 0; i < frames && !server.quitRequested(); ++i)
        if (!server.app().Step()) server.RequestQuit();
}

void StepSeconds(AutomationServer& server, double seconds) {
    // The 1e-9 absorbs rounding in the summed frame times: if sixty steps of 1/60 land a hair
    // below 1.0, no extra frame is run. With 0 seconds the target already lies behind the clock,
    // so nothing runs.
    const double until = Time::realtimeSinceStartup + seconds - 1e-9;
    // Time passes here only through Step. Whole frames are run, so the clock may end slightly past
    // the target.
    while (Time::realtimeSinceStartup < until && !server.quitRequested())
        if (!server.app().Step()) server.RequestQuit();
}

// Runs what the request asks for; false (with `error`) when it asks for nothing sound.
bool StepAsAsked(AutomationServer& server, const Value& req, std::string& error) {
    const Value* f = req.find("frames");
    const Value* secs = req.find("seconds");
    // -1 stands for absent, not an integer or too large. It lies outside the accepted range, so
    // one range check covers the bad cases, and that check is made only when the field is present.
    const long long frames = f && f->isInt() ? f->numberAs<long long>().value_or(-1) : -1;
    const double seconds = secs ? secs->numberAs<double>().value_or(-1) : -1;
    if (f && !(frames >= 0 && frames <= kMaxAdvanceFrames)) {
        error = "'frames' must be an integer from 0 to " + std::to_string(kMaxAdvanceFrames) +
                " (an hour)";
        return false;
    }
    // `seconds` is looked at only without `frames`, so a bad `seconds` beside a good `frames` does
    // no harm. The negated range test also turns away NaN, for which every comparison is false.
    if (!f && secs && !(seconds >= 0 && seconds <= kMaxAdvanceSeconds)) {
        error = "'seconds' must be a number from 0 to 3600 (an hour)";
        return false;
    }
    if (!f && !secs) {
        error = "advance needs a non-negative 'seconds' or 'frames'";
        return false;
    }
    if (f)
        StepFrames(server, frames);
    else
        StepSeconds(server, seconds);
    return true;
}

Value Advance(AutomationServer& server, const Value& req, std::string& error) {
    // Taken before stepping so the reply gives the frames really run, which can be fewer than
    // asked when the session quits midway.
    const long before = server.app().frames();
    if (!StepAsAsked(server, req, error)) return {};
    // Fetched after stepping, because the frames just run may have changed the active scene.
    Scene* s = SceneManager::GetActiveScene();
    return Value::Object{{"frames", server.app().frames() - before},
                         {"time", Time::time},
                         {"realtime", Time::realtimeSinceStartup},
                         {"scene", s ? s->buildIndex : -1}};
}

Value Screenshot(AutomationServer& server, const Value& req, std::string& error) {
    std::string file;
    if (!RequestText(req, "file", file, error)) return {};
    // The host reports a failure through `error`, so the object returned below does not by itself
    // mean the file was written.
    server.app().host().Screenshot(file, &error);
    return Value::Object{{"file", file}};
}

Value Quit(AutomationServer& server, const Value&, std::string&) {
    // The profile is saved before the quit is requested, so the flush does not depend on what
    // happens during shutdown.
    PlayerPrefs::Save();
    server.RequestQuit();
    return Value::Object{};
}

Value Describe(const AutomationCommand& command) {
    Value::Array fields;
    for (const AutomationCommand::Field& f : command.fields)
        fields.push_back(Value::Object{{"name", f.name}, {"description", f.description}});
    return Value::Object{
        {"name", command.name}, {"description", command.description}, {"fields", fields}};
}

Value Help(AutomationServer& server, const Value&, std::string&) {
    Value::Array commands;
    // Built from the server's own table at the time of the request, so it covers commands
    // registered elsewhere and needs no list kept in step by hand.
    for (const auto& [name, command] : server.commands()) commands.push_back(Describe(command));
    return Value::Object{{"commands", commands}};
}

}  // namespace

void RegisterSessionCommands(AutomationServer& server) {
    server.Register({"advance",
                     "runs frames; replies with the frames run, the game and real clocks and the "
                     "active scene",
                     {{"frames", "frames to run, an integer from 0 to an hour's worth"},
                      {"seconds", "real time to run, 0 to 3600, when `frames` is absent"}},
                     On(server, &Advance)});
    server.Register({"screenshot",
                     "writes a PNG of the current frame (windowed host only)",
                     {{"file", "where the PNG goes"}},
                     On(server, &Screenshot)});
    server.Register({"quit",
                     "flushes the profile and ends the session with exit code 0",
                     {},
                     On(server, &Quit)});
    server.Register({"help", "lists every command with its fields", {}, On(server, &Help)});
}

}  // namespace velora

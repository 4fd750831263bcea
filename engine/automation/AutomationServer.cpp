// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/automation/AutomationServer.hpp"

#include "engine/automation/ComponentCommands.hpp"
#include "engine/automation/DeviceCommands.hpp"
#include "engine/automation/ObjectCommands.hpp"
#include "engine/automation/ProfileCommands.hpp"
#include "engine/automation/RequestFields.hpp"
#include "engine/automation/SessionCommands.hpp"
#include "engine/automation/WidgetCommands.hpp"
#include "engine/core/Json.hpp"
#include "engine/prefs/PreferenceStore.hpp"

namespace velora {

namespace {

// Longer than any command needs (a call with a long text argument is a few KB); a line past it
// is read to its end and refused, so memory stays bounded.
constexpr std::size_t kMaxLineBytes = 1 << 20;

std::string Failure(const std::string& error) {
    return Json::Dump(Value::Object{{"ok", false}, {"error", error}});
}

// Reads one line, keeping at most `limit` + 1 bytes of it; false at end of input.
bool ReadLine(std::istream& in, std::string& line, std::size_t limit) {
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

}  // namespace

AutomationServer::AutomationServer(Application& app) : app_(&app) {
    RegisterSessionCommands(*this);
    RegisterObjectCommands(*this);
    RegisterWidgetCommands(*this);
    RegisterComponentCommands(*this);
    RegisterProfileCommands(*this);
    RegisterDeviceCommands(*this);
}

void AutomationServer::Register(AutomationCommand command) {
    std::string name = command.name;
    commands_.insert_or_assign(std::move(name), std::move(command));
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
    if (!RequestText(req, "cmd", cmd, error)) return {};
    if (auto it = commands_.find(cmd); it != commands_.end()) return it->second.handler(req, error);
    // Served by a later layer that this build leaves out.
    if (cmd == "input" || cmd == "ads")
        error = "'" + cmd + "' is not available in this build yet";
    else
        error = "unknown command '" + cmd + "'";
    return {};
}

int AutomationServer::Serve(std::istream& in, std::ostream& out) {
    std::string line;
    while (!quit_ && ReadLine(in, line, kMaxLineBytes))
        out << HandleLine(line) << '\n' << std::flush;
    PlayerPrefs::Save();
    return 0;
}

}  // namespace velora

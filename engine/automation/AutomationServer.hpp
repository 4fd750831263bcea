// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The automation protocol (v1): one JSON object per line in, exactly one JSON object per
// line out. The game does not advance between commands except as told.
#include <functional>
#include <istream>
#include <map>
#include <ostream>
#include <string>

#include "engine/core/Value.hpp"

namespace velora {

class Application;

class AutomationServer {
public:
    // A command served by a later layer (vehicle input, ads). Returns the reply's fields;
    // sets `error` to fail.
    using Handler = std::function<Value(const Value& request, std::string& error)>;

    explicit AutomationServer(Application& app);

    void Register(const std::string& cmd, Handler handler);
    // Extra fields of the `device` reply (audio state, for example).
    void AddDeviceField(const std::string& name, std::function<Value()> get);

    // Handles one line and returns the reply line (without newline).
    std::string HandleLine(const std::string& line);
    // Reads until end of input or `quit`; returns the process exit code.
    int Serve(std::istream& in, std::ostream& out);
    bool quitRequested() const { return quit_; }

private:
    Value Dispatch(const Value& request, std::string& error);

    Application* app_;
    std::map<std::string, Handler> handlers_;
    std::map<std::string, std::function<Value()>> deviceFields_;
    bool quit_ = false;
};

}  // namespace velora

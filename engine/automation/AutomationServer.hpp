// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The automation protocol (v1): one JSON object per line in, exactly one JSON object per
// line out. The game does not advance between commands except as told. Every command, built
// in or served by a later layer, registers in one table that `help` lists.
#include <functional>
#include <istream>
#include <map>
#include <ostream>
#include <string>

#include "engine/core/AutomationCommand.hpp"
#include "engine/core/Value.hpp"

namespace velora {

class Application;

class AutomationServer {
  public:
    using Handler = AutomationCommand::Handler;
    using DeviceFields = std::map<std::string, std::function<Value()>>;

    // Registers the built-in commands; their handlers keep a reference to this server.
    explicit AutomationServer(Application& app);
    AutomationServer(const AutomationServer&) = delete;
    AutomationServer& operator=(const AutomationServer&) = delete;

    // Adds a command, or replaces the one of that name.
    void Register(AutomationCommand command);
    // Extra fields of the `device` reply (audio state, for example).
    void AddDeviceField(const std::string& name, std::function<Value()> get);

    // Handles one line and returns the reply line (without newline).
    std::string HandleLine(const std::string& line);
    // Reads until end of input or `quit`; returns the process exit code.
    int Serve(std::istream& in, std::ostream& out);

    Application& app() { return *app_; }
    const std::map<std::string, AutomationCommand>& commands() const { return commands_; }
    const DeviceFields& deviceFields() const { return deviceFields_; }
    void RequestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

  private:
    Value Dispatch(const Value& request, std::string& error);

    Application* app_;
    std::map<std::string, AutomationCommand> commands_;
    DeviceFields deviceFields_;
    bool quit_ = false;
};

}  // namespace velora

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One command of the automation protocol as it registers: its name, what it does, the fields
// it reads, and its handler. `help` lists these, so each is described once, beside its code.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Value.hpp"

namespace velora {

struct AutomationCommand {
    struct Field {
        std::string name;
        std::string description;
    };
    // Returns the reply's fields; sets `error` to fail.
    using Handler = std::function<Value(const Value& request, std::string& error)>;

    std::string name;
    std::string description;
    std::vector<Field> fields;
    Handler handler;
};

}  // namespace velora

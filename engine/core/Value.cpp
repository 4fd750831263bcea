// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/Value.hpp"

#include <cstdlib>

#include "engine/core/Compat.hpp"

namespace velora {

// Converts floats through their shortest decimal text, so 0.1f is held as 0.1, and looks up object
// keys by linear search.
double Value::Shortest(float f) {
    char buf[32];
    *compat::ShortestText(buf, buf + sizeof buf - 1, f) = 0;
    return std::strtod(buf, nullptr);
}

const Value* Value::find(std::string_view key) const {
    if (!isObject()) return nullptr;
    for (const auto& [k, v] : asObject())
        if (k == key) return &v;
    return nullptr;
}

void Value::set(std::string key, Value v) {
    // Any other kind of value, null included, is dropped and becomes an empty object.
    if (!isObject()) v_ = Object{};
    for (auto& [k, old] : asObject())
        if (k == key) {
            // Replacing in place keeps the key's original position.
            old = std::move(v);
            return;
        }
    asObject().emplace_back(std::move(key), std::move(v));
}

}  // namespace velora

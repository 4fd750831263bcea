// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one way JSON text becomes a Value and back, for the protocol and the asset files alike.
// Parsing is bounded: nesting deeper than a limit, a duplicate key and a number no double holds
// are errors with the byte where they were found, never a crash or a silent choice.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/Value.hpp"

namespace velora {

class JsonError : public std::runtime_error {
  public:
    JsonError(const std::string& what, std::size_t byte) : std::runtime_error(what), byte_(byte) {}
    // Offset of the byte where parsing stopped.
    std::size_t byte() const { return byte_; }

  private:
    std::size_t byte_;
};

class Json {
  public:
    // Deeper than anything we author or send; the recursive walks over a Value stay shallow.
    static constexpr std::size_t kMaxDepth = 64;

    // Throws JsonError. An integer beyond 64 bits becomes a double; one beyond a double fails.
    static Value Parse(std::string_view text, std::size_t maxDepth = kMaxDepth);
    // Compact text with sorted keys; bytes that are not UTF-8 are replaced, non-finite numbers
    // are written as null.
    static std::string Dump(const Value& value);
};

}  // namespace velora

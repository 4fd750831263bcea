// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Records what the game did for the automation protocol's `events` command:
// analytics, log, audio, ads, urls, notifications.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Value.hpp"

namespace velora {

class Recorder {
  public:
    static void Record(std::string_view kind, Value event);
    // Events of `kind` from index `since` on; `next` receives the index to ask for next time.
    static std::vector<Value> Since(std::string_view kind, std::size_t since, std::size_t* next);
    static void Clear();
    // Off when nobody will ask (a player's game, benchmarks): recording then costs nothing, so
    // callers building costly events check enabled() first.
    static void SetEnabled(bool enabled);
    static bool enabled();
    // Bounded so that a long headless ride cannot grow memory without end.
    static constexpr std::size_t kMaxPerKind = 20000;
};

}  // namespace velora

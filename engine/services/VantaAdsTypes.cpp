// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/services/VantaAdsTypes.hpp"

#include <array>

namespace velora {

namespace {
// Turns the SDK's enum values into names by using the value as an index into an array. A value
// past the end gives "UNKNOWN", and so does a negative one, which becomes a huge index when cast.
template <std::size_t N, class E>
std::string_view Pick(const std::array<std::string_view, N>& names, E e) {
    const auto i = static_cast<std::size_t>(e);
    return i < N ? names[i] : "UNKNOWN";
}
}  // namespace

std::string_view NameOf(VantaAdsInitializationError error) {
    // The order must match the enum: INVALID_ARGUMENT is value 2 and picks the third name. Here
    // UNKNOWN comes first.
    static constexpr std::array<std::string_view, 4> names{
        "UNKNOWN", "INTERNAL_ERROR", "INVALID_ARGUMENT", "AD_BLOCKER_DETECTED"};
    return Pick(names, error);
}

std::string_view NameOf(VantaAdsLoadError error) {
    // UNKNOWN is last in this enum, so the arrays cannot be shared.
    static constexpr std::array<std::string_view, 6> names{
        "INITIALIZE_FAILED", "INTERNAL_ERROR", "INVALID_ARGUMENT", "NO_FILL", "TIMEOUT", "UNKNOWN"};
    return Pick(names, error);
}

std::string_view NameOf(VantaAdsShowError error) {
    static constexpr std::array<std::string_view, 9> names{
        "NOT_INITIALIZED",  "NOT_READY",     "VIDEO_PLAYER_ERROR",
        "INVALID_ARGUMENT", "NO_CONNECTION", "ALREADY_SHOWING",
        "INTERNAL_ERROR",   "TIMEOUT",       "UNKNOWN"};
    return Pick(names, error);
}

std::string_view NameOf(VantaAdsShowCompletionState state) {
    static constexpr std::array<std::string_view, 3> names{"SKIPPED", "COMPLETED", "UNKNOWN"};
    return Pick(names, state);
}

}  // namespace velora

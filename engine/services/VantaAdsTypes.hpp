// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Errors and completion states of the Vanta Ads SDK, with the names the game logs.
#include <string_view>

namespace velora {

enum class VantaAdsInitializationError {
    UNKNOWN,
    INTERNAL_ERROR,
    INVALID_ARGUMENT,
    AD_BLOCKER_DETECTED
};
enum class VantaAdsLoadError {
    INITIALIZE_FAILED,
    INTERNAL_ERROR,
    INVALID_ARGUMENT,
    NO_FILL,
    TIMEOUT,
    UNKNOWN
};
enum class VantaAdsShowError {
    NOT_INITIALIZED,
    NOT_READY,
    VIDEO_PLAYER_ERROR,
    INVALID_ARGUMENT,
    NO_CONNECTION,
    ALREADY_SHOWING,
    INTERNAL_ERROR,
    TIMEOUT,
    UNKNOWN
};
// The SDK's numbering; the game never acts on UNKNOWN.
enum class VantaAdsShowCompletionState { SKIPPED = 0, COMPLETED = 1, UNKNOWN = 2 };

std::string_view NameOf(VantaAdsInitializationError error);
std::string_view NameOf(VantaAdsLoadError error);
std::string_view NameOf(VantaAdsShowError error);
std::string_view NameOf(VantaAdsShowCompletionState state);

}  // namespace velora

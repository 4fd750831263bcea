// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Plain values of the AdMob SDK: positions, sizes, requests, errors, rewards.
#include <cstdint>
#include <string>

namespace velora {

// The SDK's numbering.
enum class AdPosition {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6
};
// The engine's numbering, passed when loading an app-open ad.
enum class ScreenOrientation {
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    AutoRotation = 5
};

// Density-independent units.
struct AdSize {
    int width = 0;
    int height = 0;
    static constexpr AdSize Banner() { return {320, 50}; }
    static constexpr AdSize MediumRectangle() { return {300, 250}; }
    bool operator==(const AdSize&) const = default;
};

struct AdRequest {};  // the game only ever sends empty requests

// The SDK's error codes.
enum class AdErrorCode {
    InternalError = 0,
    InvalidRequest = 1,
    NetworkError = 2,
    NoFill = 3,
    AlreadyUsed = 4,
    NotReady = 5,
    AlreadyShowing = 6
};

struct AdError {
    AdErrorCode code = AdErrorCode::InternalError;
    std::string message;
};

struct Reward {
    std::string type;
    double amount = 0;
};

// A paid event's value; test ads earn nothing.
struct AdValue {
    std::int64_t valueMicros = 0;
    std::string currencyCode = "USD";
};

struct InitializationStatus {
    bool ready = true;
};

}  // namespace velora

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Acceptance tests play the real `velora` binary through the automation protocol, each on
// a data directory of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/acceptance/ScratchDir.hpp"
#include "tests/acceptance/VeloraProcess.hpp"

namespace velora::acceptance {

using nlohmann::json;

// Objects of the start-up scenes, as a player sees them.
namespace paths {
inline constexpr const char* kDialog = "ConsentCanvas/Dialog";
inline constexpr const char* kYes = "ConsentCanvas/Dialog/YesButton";
inline constexpr const char* kNo = "ConsentCanvas/Dialog/NoButton";
inline constexpr const char* kPrivacy = "ConsentCanvas/Dialog/PrivacyButton";
inline constexpr const char* kTerms = "ConsentCanvas/Dialog/TermsButton";
inline constexpr const char* kConsentWaiting = "ConsentCanvas/LoadingScreen";
inline constexpr const char* kSplashLoading = "SplashCanvas/LoadingScreen";
inline constexpr const char* kSplashProgress = "SplashCanvas/LoadingScreen/Progress";
}  // namespace paths

// A profile entry as `prefs` lists it.
inline json IntPref(int value) {
    return {{"type", "int"}, {"value", value}};
}

class AcceptanceTest : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 60;

    // The authored assets ($VELORA_ASSETS, else the source tree's) and their start-up settings.
    static std::filesystem::path Assets();
    static json StartupAsset();

    std::filesystem::path dataDir() const { return scratch_.path() / "data"; }
    const std::filesystem::path& scratch() const { return scratch_.path(); }

    // `velora --headless --automation` on dataDir(), offline, seeded.
    std::unique_ptr<VeloraProcess> Launch(const std::vector<std::string>& extra = {},
                                          const std::filesystem::path& assets = Assets());
    // `velora` with exactly these arguments.
    std::unique_ptr<VeloraProcess> Start(const std::vector<std::string>& args);
    // What the last started process wrote to standard error.
    std::string StandardError() const;

    // A request that must succeed; its reply.
    static json Ok(VeloraProcess& game, const json& request);
    static json Advance(VeloraProcess& game, double seconds);
    static json Frames(VeloraProcess& game, int frames);
    // One frame at a time until scene `index` is active; the real time then, or -1.
    static double AdvanceToScene(VeloraProcess& game, int index, double limitSeconds);
    static bool IsActive(VeloraProcess& game, const std::string& path);  // false when absent
    static json Get(VeloraProcess& game, const std::string& path);
    static void Click(VeloraProcess& game, const std::string& path);
    static json Prefs(VeloraProcess& game);
    static json Device(VeloraProcess& game, const json& changes = json::object());
    // A returning player: consent given on an earlier launch (before the first frame).
    static void ConsentGivenBefore(VeloraProcess& game);

  private:
    ScratchDir scratch_;
};

}  // namespace velora::acceptance

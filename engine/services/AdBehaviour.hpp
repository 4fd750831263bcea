// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the simulated ad networks behave for one format: how often a load fills, how long it
// takes, and what a show does. Authored in assets/ads.json, changed by the automation `ads`
// command.
#include <optional>
#include <string_view>

namespace velora {

enum class AdNetwork { AdMob, Vanta };
enum class AdFormat { Banner, Interstitial, Rewarded, RewardedInterstitial, AppOpen };
enum class ShowOutcome { Complete, Skip, Fail };
// What an SDK's initialisation does.
enum class InitResult { Complete, Fail, Never };

struct AdBehaviour {
    float fill = 1;        // chance that a load gets an ad, 0..1
    float latency = 0.5f;  // real seconds from load to its result
    ShowOutcome show = ShowOutcome::Complete;
    float showSeconds = 3;  // real seconds on screen; a skip closes halfway
};

std::string_view NameOf(AdNetwork network);
std::string_view NameOf(AdFormat format);
std::string_view NameOf(ShowOutcome outcome);
std::string_view NameOf(InitResult result);
std::optional<AdNetwork> AdNetworkNamed(std::string_view name);
std::optional<AdFormat> AdFormatNamed(std::string_view name);
std::optional<ShowOutcome> ShowOutcomeNamed(std::string_view name);
std::optional<InitResult> InitResultNamed(std::string_view name);
// Banner, interstitial, rewarded, rewarded interstitial and app-open on AdMob; interstitial
// and rewarded on Vanta Ads.
bool Serves(AdNetwork network, AdFormat format);

}  // namespace velora

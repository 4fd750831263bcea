// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/services/AdBehaviour.hpp"

#include <array>
#include <utility>

namespace velora {

namespace {
// Translates the ad enums to and from their text names and tells which network serves which
// format. One table for each enum feeds both directions, so a name that is written can also be
// read back. A new enum value needs a row here, or it reads as "unknown" and can't be parsed.
constexpr std::array kNetworks{std::pair{AdNetwork::AdMob, "admob"},
                               std::pair{AdNetwork::Vanta, "vanta"}};
constexpr std::array kFormats{std::pair{AdFormat::Banner, "banner"},
                              std::pair{AdFormat::Interstitial, "interstitial"},
                              std::pair{AdFormat::Rewarded, "rewarded"},
                              std::pair{AdFormat::RewardedInterstitial, "rewarded_interstitial"},
                              std::pair{AdFormat::AppOpen, "app_open"}};
constexpr std::array kOutcomes{std::pair{ShowOutcome::Complete, "complete"},
                               std::pair{ShowOutcome::Skip, "skip"},
                               std::pair{ShowOutcome::Fail, "fail"}};
constexpr std::array kInits{std::pair{InitResult::Complete, "complete"},
                            std::pair{InitResult::Fail, "fail"},
                            std::pair{InitResult::Never, "never"}};

// The first row with the value wins. The names are string literals, so the returned view stays
// valid for the whole run.
template <class Table, class E>
std::string_view Name(const Table& table, E e) {
    for (const auto& [value, name] : table)
        if (value == e) return name;
    return "unknown";
}

// The enum type is taken from the table's pairs. Names match exactly, case included: "Banner" or
// an empty name gives nullopt, and the caller decides whether that is an error.
template <class Table>
auto Named(const Table& table, std::string_view name)
    -> std::optional<typename Table::value_type::first_type> {
    for (const auto& [value, text] : table)
        if (name == text) return value;
    return std::nullopt;
}
}  // namespace

std::string_view NameOf(AdNetwork network) {
    return Name(kNetworks, network);
}
std::string_view NameOf(AdFormat format) {
    return Name(kFormats, format);
}
std::string_view NameOf(ShowOutcome outcome) {
    return Name(kOutcomes, outcome);
}
std::string_view NameOf(InitResult result) {
    return Name(kInits, result);
}
std::optional<AdNetwork> AdNetworkNamed(std::string_view name) {
    return Named(kNetworks, name);
}
std::optional<AdFormat> AdFormatNamed(std::string_view name) {
    return Named(kFormats, name);
}
std::optional<ShowOutcome> ShowOutcomeNamed(std::string_view name) {
    return Named(kOutcomes, name);
}
std::optional<InitResult> InitResultNamed(std::string_view name) {
    return Named(kInits, name);
}

// AdsSettings::Defaults fills Vanta's formats by this answer, so allowing another format here also
// makes its key acceptable in ads.json.
bool Serves(AdNetwork network, AdFormat format) {
    return network == AdNetwork::AdMob || format == AdFormat::Interstitial ||
           format == AdFormat::Rewarded;
}

}  // namespace velora

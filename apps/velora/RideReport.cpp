// SPDX-License-Identifier: GPL-3.0-or-later
#include "apps/velora/RideReport.hpp"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

namespace velora {

namespace {
// The number of decimals is passed through the * in the format, so Fixed(3.14159f, 2) gives "3.14"
// and 0 decimals drops the point.
std::string Fixed(float value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(value));
    return text;
}

// Figures go in unrounded, unlike in the table, and a key is present even when its value is empty,
// so a reader can count on the same fields for a won and a failed ride.
nlohmann::json AsJson(const AutoPilot::RideResult& r) {
    return {{"outcome", r.outcome},
            {"mission", r.mission},
            {"challenge", r.challenge},
            {"type", r.type},
            {"failedReason", r.failedReason},
            {"distance", r.distance},
            {"score", r.score},
            {"nearMisses", r.nearMisses},
            {"highSpeedTime", r.highSpeedTime},
            {"oncomingTime", r.oncomingTime},
            {"livesLeft", r.livesLeft},
            {"coinsCollected", r.coinsCollected},
            {"coinsPaid", r.coinsPaid}};
}

// Names are padded to 15 columns, the length of "coins collected"; a longer name would push its
// value out of line.
void Row(std::ostream& out, const char* name, const std::string& value) {
    char line[160];
    std::snprintf(line, sizeof line, "  %-15s %s\n", name, value.c_str());
    out << line;
}
}  // namespace

void PrintRideResult(const AutoPilot::RideResult& r, bool json, std::ostream& out) {
    if (json) {
        // dump() without an indent keeps the object on one line.
        out << AsJson(r).dump() << '\n';
        return;
    }
    // Only a challenge number above 0 is shown: challenge 3 gives "challenge 3, " and the type,
    // while 0 gives the type alone.
    const std::string which =
        r.challenge > 0 ? "challenge " + std::to_string(r.challenge) + ", " + r.type : r.type;
    out << "Ride result\n";
    Row(out, "mission", r.mission.empty() ? "-" : r.mission + " (" + which + ")");
    Row(out, "outcome", r.failedReason.empty() ? r.outcome : r.outcome + ": " + r.failedReason);
    Row(out, "distance", Fixed(r.distance, 2) + " km");
    Row(out, "score", Fixed(r.score, 0));
    Row(out, "near misses", std::to_string(r.nearMisses));
    Row(out, "high speed", Fixed(r.highSpeedTime, 1) + " s");
    Row(out, "oncoming lanes", Fixed(r.oncomingTime, 1) + " s");
    Row(out, "lives left", std::to_string(r.livesLeft));
    Row(out, "coins collected", std::to_string(r.coinsCollected));
    Row(out, "coins paid", std::to_string(r.coinsPaid));
}

}  // namespace velora

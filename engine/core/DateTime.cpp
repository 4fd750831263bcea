// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/DateTime.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace velora {

namespace {
using std::chrono::local_days;

// Holds a date-time as one count of seconds from year 1, so differences and additions are plain
// integer arithmetic. The calendar comes in only at the edges: FromFields checks fields and turns
// them into a count, and Split turns the count back for the accessors and ToString. The
// constructor and Parse both go through FromFields; one throws on bad fields, the other returns
// nullopt. FromSecondsSinceMin checks nothing, so its callers must keep the count within
// 0..kMaxSinceMin.
constexpr local_days kMinDay{std::chrono::year{1} / 1 / 1};
constexpr std::int64_t kSecondsPerDay = 86400;
// The whole days before 9999-12-31 plus 86399, which is that day's last second.
constexpr std::int64_t kMaxSinceMin =
    (local_days{std::chrono::year{9999} / 12 / 31} - kMinDay).count() * kSecondsPerDay +
    kSecondsPerDay - 1;
// 719162 days, or 62135596800 seconds.
constexpr std::int64_t kUnixEpochSinceMin =
    (local_days{std::chrono::year{1970} / 1 / 1} - kMinDay).count() * kSecondsPerDay;

bool InRange(int value, int low, int high) {
    return value >= low && value <= high;
}

// Reads the digits of text[pos, pos + count); the caller has checked they are digits.
int Digits(std::string_view text, std::size_t pos, std::size_t count) {
    // For "2024" the value grows from 0 to 2, 20, 202 and 2024.
    int value = 0;
    for (char c : text.substr(pos, count)) value = value * 10 + (c - '0');
    return value;
}

// A 'd' takes one ASCII digit and any other character must match itself. The equal length is what
// makes the fixed offsets in Parse valid.
bool MatchesShape(std::string_view text) {
    constexpr std::string_view kShape = "dddd-dd-ddTdd:dd:dd";
    if (text.size() != kShape.size()) return false;
    for (std::size_t i = 0; i < kShape.size(); ++i) {
        const bool ok =
            kShape[i] == 'd' ? (text[i] >= '0' && text[i] <= '9') : text[i] == kShape[i];
        if (!ok) return false;
    }
    return true;
}
}  // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second) {
    const auto value = FromFields({year, month, day, hour, minute, second});
    if (!value) throw std::out_of_range("DateTime fields off the calendar");
    *this = *value;
}

DateTime DateTime::MinValue() {
    return DateTime();
}

DateTime DateTime::MaxValue() {
    return FromSecondsSinceMin(kMaxSinceMin);
}

DateTime DateTime::LocalNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    // std::tm counts years from 1900 and months from 0, hence the offsets added below.
    std::tm local{};
    localtime_r(&now, &local);
    // A leap second (tm_sec 60) is folded into the minute's last second.
    return DateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                    local.tm_min, std::min(local.tm_sec, 59));
}

DateTime DateTime::FromUnixSeconds(std::int64_t seconds) {
    // The limits are shifted rather than the input, so a huge value is refused before the addition
    // could overflow.
    if (seconds < -kUnixEpochSinceMin || seconds > kMaxSinceMin - kUnixEpochSinceMin) {
        throw std::out_of_range("Unix time outside DateTime's range");
    }
    return FromSecondsSinceMin(seconds + kUnixEpochSinceMin);
}

std::int64_t DateTime::ToUnixSeconds() const {
    return sinceMin_ - kUnixEpochSinceMin;
}

// Each of these accessors splits the count afresh, so reading several fields repeats the calendar
// conversion.
int DateTime::year() const {
    return Split().year;
}
int DateTime::month() const {
    return Split().month;
}
int DateTime::day() const {
    return Split().day;
}
int DateTime::hour() const {
    return Split().hour;
}
int DateTime::minute() const {
    return Split().minute;
}
int DateTime::second() const {
    return Split().second;
}

DateTime DateTime::AddSeconds(std::int64_t seconds) const {
    // Comparing against the room left on either side cannot overflow, while adding first could. At
    // MinValue the lower limit is 0, so -1 is refused.
    if (seconds < -sinceMin_ || seconds > kMaxSinceMin - sinceMin_) {
        throw std::out_of_range("DateTime::AddSeconds leaves DateTime's range");
    }
    return FromSecondsSinceMin(sinceMin_ + seconds);
}

std::string DateTime::ToString() const {
    const Fields f = Split();
    // The text takes 19 characters and a NUL, which fits.
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", f.year, f.month, f.day,
                  f.hour, f.minute, f.second);
    return text;
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    if (!MatchesShape(text)) return std::nullopt;
    return FromFields({Digits(text, 0, 4), Digits(text, 5, 2), Digits(text, 8, 2),
                       Digits(text, 11, 2), Digits(text, 14, 2), Digits(text, 17, 2)});
}

std::optional<DateTime> DateTime::FromFields(const Fields& f) {
    // Bounds first: chrono's month and day keep only the low byte of what they are given.
    if (!InRange(f.year, 1, 9999) || !InRange(f.month, 1, 12) || !InRange(f.day, 1, 31) ||
        !InRange(f.hour, 0, 23) || !InRange(f.minute, 0, 59) || !InRange(f.second, 0, 59)) {
        return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year{f.year},
                                           std::chrono::month{static_cast<unsigned>(f.month)},
                                           std::chrono::day{static_cast<unsigned>(f.day)}};
    // Catches days that the month lacks and the bounds above let through, such as 30 April or 29
    // February 2023.
    if (!date.ok()) return std::nullopt;
    const std::int64_t days = (local_days{date} - kMinDay).count();
    // 0001-01-02T01:01:01 gives 86400 + 3600 + 60 + 1 = 90061.
    return FromSecondsSinceMin(days * kSecondsPerDay + f.hour * 3600 + f.minute * 60 + f.second);
}

DateTime DateTime::FromSecondsSinceMin(std::int64_t seconds) {
    DateTime value;
    value.sinceMin_ = seconds;
    return value;
}

DateTime::Fields DateTime::Split() const {
    // The count is never negative, so division and remainder split it cleanly: 90061 is day 1 and
    // second 3661, which reads as 01:01:01 on 0001-01-02.
    const std::int64_t days = sinceMin_ / kSecondsPerDay;
    const int secondOfDay = static_cast<int>(sinceMin_ % kSecondsPerDay);
    const std::chrono::year_month_day date{kMinDay + std::chrono::days{days}};
    return {static_cast<int>(date.year()),
            static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day())),
            secondOfDay / 3600,
            secondOfDay / 60 % 60,
            secondOfDay % 60};
}

}  // namespace velora

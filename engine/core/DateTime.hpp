// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A local wall-clock date-time at second resolution, like .NET's DateTime: no time zone is stored,
// so saved times read back exactly as they were written.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velora {

class DateTime {
  public:
    DateTime() = default;  // MinValue, like a default .NET DateTime
    // Throws std::out_of_range for fields off the calendar (month 13, Feb 30, hour 24, year 0).
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    static DateTime MinValue();  // 0001-01-01T00:00:00
    static DateTime MaxValue();  // 9999-12-31T23:59:59
    static DateTime LocalNow();

    // The value read as if the wall time were UTC: no zone conversion either way.
    // Throws std::out_of_range past MinValue..MaxValue.
    static DateTime FromUnixSeconds(std::int64_t seconds);
    std::int64_t ToUnixSeconds() const;

    int year() const;
    int month() const;
    int day() const;
    int hour() const;
    int minute() const;
    int second() const;

    // Throws std::out_of_range when the result leaves MinValue..MaxValue.
    DateTime AddSeconds(std::int64_t seconds) const;
    std::int64_t operator-(const DateTime& other) const { return sinceMin_ - other.sinceMin_; }
    auto operator<=>(const DateTime&) const = default;

    std::string ToString() const;  // "YYYY-MM-DDTHH:MM:SS"
    // Accepts exactly the ToString form with in-range fields.
    static std::optional<DateTime> Parse(std::string_view text);

  private:
    struct Fields {
        int year, month, day, hour, minute, second;
    };
    static std::optional<DateTime> FromFields(const Fields& f);
    static DateTime FromSecondsSinceMin(std::int64_t seconds);
    Fields Split() const;

    std::int64_t sinceMin_ = 0;  // seconds since 0001-01-01T00:00:00
};

}  // namespace velora

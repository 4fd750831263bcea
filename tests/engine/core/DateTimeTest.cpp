// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/DateTime.hpp"

namespace velora {
namespace {

// Pins DateTime as a zone-free count of whole seconds on the civil calendar, from year 1 to the
// end of year 9999. Most tests walk a table and check a conversion in both directions, so a
// mistake in one direction cannot hide behind the other. Fixed texts go through a helper that
// throws on a bad literal, which fails the test at once instead of reading an empty optional. Only
// the last test reads the real clock, and it changes the process time zone for one scope to do so.
DateTime At(const char* text) {
    const auto value = DateTime::Parse(text);
    if (!value) throw std::invalid_argument(text);
    return *value;
}

TEST(DateTimeTest, TextAndUnixSecondsRoundTripLosslessly) {
    // Unix values from `date -u`, which shares the plain civil calendar.
    struct Case {
        const char* text;
        std::int64_t unix;
    };
    // The first and last rows are the two ends of the range. 2000-02-29 works out by hand: 30
    // years of 365 days plus 7 leap days make 10957, and 59 more days reach 11016, which times
    // 86400 is 951782400.
    const Case table[] = {
        {"0001-01-01T00:00:00", -62135596800},
        {"1900-03-01T00:00:00", -2203891200},
        {"1970-01-01T00:00:00", 0},
        {"2000-02-29T00:00:00", 951782400},
        {"2024-02-29T23:59:59", 1709251199},
        {"2026-12-23T10:00:00", 1798020000},
        {"9999-12-31T23:59:59", 253402300799},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.text);
        const auto parsed = DateTime::Parse(row.text);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->ToString(), row.text);
        EXPECT_EQ(parsed->ToUnixSeconds(), row.unix);
        // The way back starts from the number alone, so it checks the day count to calendar step
        // apart from the parser.
        EXPECT_EQ(DateTime::FromUnixSeconds(row.unix), *parsed);
    }
}

TEST(DateTimeTest, RangeEndsAreTheDefaultAndTheLastSecondOf9999) {
    // A default-constructed value is a real date, the first of the range, so it cannot be told
    // apart from an explicit 0001-01-01T00:00:00.
    EXPECT_EQ(DateTime(), DateTime::MinValue());
    EXPECT_EQ(DateTime::MinValue().ToString(), "0001-01-01T00:00:00");
    EXPECT_EQ(DateTime::Parse(DateTime::MinValue().ToString()), DateTime::MinValue());
    EXPECT_EQ(DateTime::MaxValue().ToString(), "9999-12-31T23:59:59");
    EXPECT_EQ(DateTime::Parse(DateTime::MaxValue().ToString()), DateTime::MaxValue());
}

TEST(DateTimeTest, FieldsReadBackFromTheCalendar) {
    const DateTime value(2024, 2, 29, 13, 5, 9);
    EXPECT_EQ(value.year(), 2024);
    EXPECT_EQ(value.month(), 2);
    EXPECT_EQ(value.day(), 29);
    EXPECT_EQ(value.hour(), 13);
    EXPECT_EQ(value.minute(), 5);
    EXPECT_EQ(value.second(), 9);
    EXPECT_EQ(value.ToString(), "2024-02-29T13:05:09");
}

TEST(DateTimeTest, AddSecondsAndDifferenceCrossCalendarBoundaries) {
    struct Case {
        const char* from;
        std::int64_t seconds;
        const char* to;
    };
    // The leap rule is covered from each side: 1900 divides by 100 but not by 400, so February 28
    // is followed by March 1, while 2000 divides by 400 and has a 29th. A step over the whole of
    // 2024 takes 366 days, one over 2023 takes 365.
    const Case table[] = {
        {"2023-12-31T23:59:59", 1, "2024-01-01T00:00:00"},
        {"2024-01-31T10:00:00", 86400, "2024-02-01T10:00:00"},
        {"2024-02-28T12:00:00", 86400, "2024-02-29T12:00:00"},
        {"2023-02-28T12:00:00", 86400, "2023-03-01T12:00:00"},
        {"1900-02-28T00:00:00", 86400, "1900-03-01T00:00:00"},
        {"2000-02-28T00:00:00", 86400, "2000-02-29T00:00:00"},
        {"2024-03-01T00:00:00", -1, "2024-02-29T23:59:59"},
        {"2024-01-01T00:00:00", 366 * 86400, "2025-01-01T00:00:00"},
        {"2023-01-01T00:00:00", 365 * 86400, "2024-01-01T00:00:00"},
        {"0001-01-01T00:00:00", 86399, "0001-01-01T23:59:59"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(std::string(row.from) + " + " + std::to_string(row.seconds));
        const DateTime from = At(row.from);
        const DateTime to = At(row.to);
        EXPECT_EQ(from.AddSeconds(row.seconds).ToString(), row.to);
        // Subtraction gives signed seconds, so the row that steps back by 1 expects -1 here.
        EXPECT_EQ(to - from, row.seconds);
        EXPECT_EQ(to.AddSeconds(-row.seconds), from);
    }
}

TEST(DateTimeTest, ComparesInTimeOrder) {
    const DateTime earlier = At("2024-12-31T23:59:59");
    const DateTime later = At("2025-01-01T00:00:00");
    EXPECT_LT(earlier, later);
    EXPECT_GT(later, earlier);
    EXPECT_LE(earlier, earlier);
    EXPECT_NE(earlier, later);
    EXPECT_EQ(earlier.AddSeconds(1), later);
}

TEST(DateTimeTest, LeavingTheRangeThrows) {
    // Offsets this large can overflow a signed 64-bit sum, which is undefined in C++, so they test
    // more than the one-second steps past each end.
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    EXPECT_THROW(DateTime::MinValue().AddSeconds(-1), std::out_of_range);
    EXPECT_THROW(DateTime::MaxValue().AddSeconds(1), std::out_of_range);
    EXPECT_THROW(DateTime::MinValue().AddSeconds(kMin), std::out_of_range);
    EXPECT_THROW(DateTime::MaxValue().AddSeconds(kMax), std::out_of_range);
    // One second before the first valid value, and below it one second past the last.
    EXPECT_THROW(DateTime::FromUnixSeconds(-62135596801), std::out_of_range);
    EXPECT_THROW(DateTime::FromUnixSeconds(253402300800), std::out_of_range);
    EXPECT_THROW(DateTime::FromUnixSeconds(kMax), std::out_of_range);
    EXPECT_THROW(DateTime::FromUnixSeconds(kMin), std::out_of_range);
}

TEST(DateTimeTest, ConstructorRejectsFieldsOffTheCalendar) {
    struct Fields {
        int year, month, day, hour, minute, second;
    };
    // 257 is 1 modulo 256, so a month or day narrowed to a byte before its check would pass as
    // January or the 1st. Second 60 is refused as well: there are no leap seconds here.
    const Fields table[] = {
        {2023, 2, 29, 0, 0, 0}, {2024, 2, 30, 0, 0, 0},  {2024, 4, 31, 0, 0, 0},
        {2024, 13, 1, 0, 0, 0}, {2024, 0, 1, 0, 0, 0},   {2024, 1, 0, 0, 0, 0},
        {2024, 1, -1, 0, 0, 0}, {2024, 257, 1, 0, 0, 0}, {2024, 1, 257, 0, 0, 0},
        {0, 1, 1, 0, 0, 0},     {10000, 1, 1, 0, 0, 0},  {2024, 1, 1, 24, 0, 0},
        {2024, 1, 1, -1, 0, 0}, {2024, 1, 1, 0, 60, 0},  {2024, 1, 1, 0, 0, 60},
    };
    for (const auto& f : table) {
        EXPECT_THROW(DateTime(f.year, f.month, f.day, f.hour, f.minute, f.second),
                     std::out_of_range)
            << f.year << "-" << f.month << "-" << f.day << " " << f.hour << ":" << f.minute << ":"
            << f.second;
    }
}

TEST(DateTimeTest, ParseRejectsAnyOtherText) {
    // Several rows would slip through a looser parser. A signed year such as "+024" is accepted by
    // the usual number readers, and '/' sits just below '0' in ASCII, so "1/" computed digit by
    // digit gives 10 - 1 = 9, a valid month.
    const char* table[] = {
        "",
        "2024-05-01",
        "2024-05-01T10:00",
        "2024-05-01 10:00:00",
        "2024-05-01t10:00:00",
        "2024-05-01T10:00:00Z",
        "2024-05-01T10:00:00.5",
        "2024-05-01T10:00:00+01:00",
        " 2024-05-01T10:00:00",
        "2024-5-01T10:00:00",
        "2024/05/01T10:00:00",
        "+024-05-01T10:00:00",
        "-024-05-01T10:00:00",
        "2024-0a-01T10:00:00",
        "2024-1/-01T10:00:00",
        "2024-13-01T00:00:00",
        "2024-00-01T00:00:00",
        "2024-01-00T00:00:00",
        "2023-02-29T00:00:00",
        "2024-02-30T00:00:00",
        "2024-04-31T00:00:00",
        "2024-01-01T24:00:00",
        "2024-01-01T23:60:00",
        "2024-01-01T23:59:60",
        "0000-01-01T00:00:00",
    };
    for (const char* text : table) EXPECT_FALSE(DateTime::Parse(text).has_value()) << text;
}

// Sets TZ for one scope; POSIX zone strings need no zone database.
class ScopedTimeZone {
  public:
    // The old value is copied before setenv, which may invalidate the pointer getenv returned.
    // tzset then makes the C library read the new zone.
    explicit ScopedTimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    // The environment belongs to the whole process, so the former zone must come back before later
    // tests run.
    ~ScopedTimeZone() {
        if (old_) {
            setenv("TZ", old_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

  private:
    // Empty when TZ was not set at all, which the destructor restores by unsetting it; a TZ set to
    // an empty text is kept as a value.
    std::optional<std::string> old_;
};

TEST(DateTimeTest, LocalNowIsTheSystemClockInTheLocalZone) {
    struct Case {
        const char* zone;
        std::int64_t offsetSeconds;
    };
    // POSIX zone strings count hours west of UTC, the reverse of the usual sign: "-5:30" lies east
    // and adds 19800 seconds, "5" lies west and takes away 18000.
    const Case table[] = {{"UTC0", 0}, {"<+0530>-5:30", 19800}, {"<-05>5", -18000}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.zone);
        const ScopedTimeZone zone(row.zone);
        // Clock reads on both sides bound the result, so a second ticking over in between does not
        // fail the test. ToUnixSeconds takes the local fields as they stand, which is why the zone
        // offset is added to both bounds.
        const std::int64_t before = std::time(nullptr);
        const DateTime now = DateTime::LocalNow();
        const std::int64_t after = std::time(nullptr);
        EXPECT_GE(now.ToUnixSeconds(), before + row.offsetSeconds);
        EXPECT_LE(now.ToUnixSeconds(), after + row.offsetSeconds);
    }
}

}  // namespace
}  // namespace velora

// SPDX-License-Identifier: GPL-3.0-or-later
// The label texts as .NET writes them; plain fmt "{:.2f}" would show 2.675 as 2.67.
#include <gtest/gtest.h>

#include "engine/core/Format.hpp"

namespace velora {
namespace {

// Checks number and pattern formatting against fixed texts. Rounding works on the shortest decimal
// form of the value, not on its binary one, and a tie moves away from zero.
TEST(FormatTest, FixedRoundsHalfAwayFromZeroOnTheDecimalValue) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // 2.675 and 1.005 are stored slightly below the tie yet still round up. -0.004 rounds to zero
    // and loses its minus sign.
    for (const Case& c : {Case{2.675, 2, "2.68"}, Case{1.005, 2, "1.01"}, Case{0.5, 0, "1"},
                          Case{-0.5, 0, "-1"}, Case{-0.004, 2, "0.00"}, Case{12.25, 1, "12.3"},
                          Case{1234567.891, 2, "1234567.89"}, Case{7, 0, "7"}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Format::Fixed(c.value, c.decimals), c.text);
    }
}

TEST(FormatTest, StringFillsPlaceholdersAndNumberSpecs) {
    struct Case {
        const char* pattern;
        std::vector<std::string> args;
        const char* text;
    };
    // Arguments arrive as text, and a number spec reads them as numbers: "2.25" under F1 is a tie
    // and gives 2.3. Doubled braces print as single ones and are not filled.
    const Case cases[] = {
        {"LOCKED - BUY IT FOR {0} COINS", {"250"}, "LOCKED - BUY IT FOR 250 COINS"},
        {"{1} of {0}, {1}", {"5", "3"}, "3 of 5, 3"},
        {"{0:F1} KM", {"2.25"}, "2.3 KM"},
        {"{0:0.00}", {"3"}, "3.00"},
        {"{{0}} is {0}", {"x"}, "{0} is x"},
        {"no placeholder", {"x"}, "no placeholder"},
        {"WIN {3} FIRST", {"x"}, "WIN {3} FIRST"},  // broken patterns show as written
        {"WIN {0", {"x"}, "WIN {0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(Format::String(c.pattern, c.args), c.text);
    }
}

}  // namespace
}  // namespace velora

// SPDX-License-Identifier: GPL-3.0-or-later
// Hostile JSON text: every case is an error with a place, never a crash or a silent choice,
// and numbers only ever reach a field that holds them.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "engine/core/Json.hpp"

namespace velora {
namespace {

// Feeds the JSON reader broken, extreme and ordinary texts and checks the error or the value that
// comes back. A refused text must throw JsonError with a known phrase and a byte offset, which the
// tests compare with the text itself. The later tests cover what happens to numbers: which type
// they are read as, how they are written out, and which field types accept them.
struct HostileText {
    const char* what;
    std::string text;
    const char* reason;  // part of the error
};

// Gives the brackets of arrays nested to the given depth with nothing inside, so Nested(2) is
// "[[]]".
std::string Nested(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

TEST(JsonTest, HostileTextIsAnErrorNamingWhatAndWhere) {
    const HostileText cases[] = {
        {"an exponent beyond a double", R"({"seconds": 1e400})", "number overflow"},
        {"a 400-digit integer", "[" + std::string(400, '9') + "]", "number overflow"},
        {"a negative exponent overflow", "-1e999", "number overflow"},
        {"nesting past the limit", Nested(Json::kMaxDepth + 1), "nesting deeper than 64"},
        {"nesting far past the limit", Nested(100000), "nesting deeper than 64"},
        {"objects nested past the limit",
         [] {
             std::string s;
             // The loop includes its upper bound, so it opens one object more than the limit, and
             // the same number of closing braces follows the innermost value.
             for (std::size_t i = 0; i <= Json::kMaxDepth; ++i) s += R"({"a":)";
             return s + "1" + std::string(Json::kMaxDepth + 1, '}');
         }(),
         "nesting deeper than 64"},
        {"a duplicate key", R"({"cmd": "scene", "cmd": "quit"})", "duplicate key \"cmd\""},
        {"bytes that are not UTF-8", "\"\xff\xfe\"", "parse error"},
        {"a lone surrogate", R"("\ud800")", "parse error"},
        {"trailing text", "{} {}", "parse error"},
        {"a control byte in a text", std::string("\"a\x01\""), "parse error"},
        {"a NUL inside", std::string("{\"a\":\0}", 7), "parse error"},
        {"nothing", "", "parse error"},
    };
    for (const HostileText& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            // Any other exception type passes the handler below and fails the test.
            Json::Parse(c.text);
            ADD_FAILURE() << "parsed";
        } catch (const JsonError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
            // An offset equal to the size means the input ended too early; for the empty text it
            // is the only one allowed.
            EXPECT_LE(e.byte(), c.text.size());
        }
    }
}

TEST(JsonTest, TheDepthLimitItselfAndOrdinaryDocumentsParse) {
    // Exactly the limit still parses; one level more is refused above.
    EXPECT_NO_THROW(Json::Parse(Nested(Json::kMaxDepth)));
    const Value v = Json::Parse(R"({"b": [1, 2.5, "x", true, null], "a": {"c": -3}})");
    ASSERT_TRUE(v.isObject());
    EXPECT_EQ(v.asObject()[0].first, "b");  // insertion order is kept
    EXPECT_EQ(*v.find("b"), Value(Value::Array{1, 2.5, "x", true, nullptr}));
    EXPECT_EQ(*v.find("a")->find("c"), Value(-3));
}

TEST(JsonTest, TheErrorPlaceIsTheByteWhereParsingStopped) {
    try {
        Json::Parse("{\"a\": 1,\n \"a\": 2}");
        FAIL();
    } catch (const JsonError& e) {
        // The quote that opens the second key is byte 10, counted from zero and including the line
        // break.
        EXPECT_GE(e.byte(), 10u);  // at the second key, not at the start
    }
    try {
        Json::Parse("[1, 2, x]");
        FAIL();
    } catch (const JsonError& e) {
        EXPECT_EQ(e.byte(), 7u);
    }
}

TEST(JsonTest, IntegersBeyondSixtyFourBitsBecomeDoublesAndDumpRoundTrips) {
    // This is 2^64 - 1, too large for a signed 64-bit integer, so it is kept as a double and loses
    // its exact value. The next line shows that the largest signed value stays an integer.
    const Value big = Json::Parse("18446744073709551615");
    EXPECT_TRUE(big.isDouble());
    EXPECT_EQ(Json::Parse("9223372036854775807"), Value(static_cast<long long>(INT64_MAX)));
    // Dump writes keys in sorted order, not in insertion order. A byte that is not UTF-8 becomes
    // the replacement character U+FFFD, and infinity, which JSON cannot express, becomes null.
    EXPECT_EQ(Json::Dump(Value::Object{{"b", 1}, {"a", "\xff"}, {"n", 1.0 / 0.0}}),
              "{\"a\":\"\xEF\xBF\xBD\",\"b\":1,\"n\":null}");
}

struct Fit {
    const char* what;
    Value value;
    bool intFits, floatFits, unsignedFits;
};

TEST(JsonTest, NumbersReachOnlyFieldsThatHoldThem) {
    // A float field asks for range, not exactness: INT_MAX is accepted although a float has to
    // round it. 2147483648 is one too many for int but fits unsigned, while 1e19 is too large for
    // both. Texts and booleans are never turned into numbers.
    const Fit cases[] = {
        {"a small int", Value(7), true, true, true},
        {"a whole double", Value(3.0), true, true, true},
        {"a fraction", Value(2.5), false, true, false},
        {"a negative count", Value(-1), true, true, false},
        {"an int beyond 32 bits", Value(1LL << 40), false, true, false},
        {"INT_MAX", Value(INT_MAX), true, true, true},
        {"INT_MIN", Value(INT_MIN), true, true, false},
        {"one past INT_MAX as a double", Value(2147483648.0), false, true, true},
        {"a double beyond a float", Value(1e300), false, false, false},
        {"a double beyond 64 bits", Value(1e19), false, true, false},
        {"a text", Value("7"), false, false, false},
        {"true", Value(true), false, false, false},
        {"null", Value(), false, false, false},
    };
    for (const Fit& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.value.numberAs<int>().has_value(), c.intFits);
        EXPECT_EQ(c.value.numberAs<float>().has_value(), c.floatFits);
        EXPECT_EQ(c.value.numberAs<unsigned>().has_value(), c.unsignedFits);
    }
    // Unlike numberAs, asInt does not refuse a value out of range but gives the nearest 64-bit
    // limit.
    EXPECT_EQ(Value(1e300).asInt(), INT64_MAX);  // saturates instead of undefined behaviour
    EXPECT_EQ(Value(-1e300).asInt(), INT64_MIN);
}

}  // namespace
}  // namespace velora

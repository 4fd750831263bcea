// SPDX-License-Identifier: GPL-3.0-or-later
// A member list written once registers each member under its own name, however the
// list was wrapped, and a held record's fields appear at the holder's level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Reflect.hpp"

namespace velora::test {
namespace {

class Names final : public Reflector {
  public:
    std::vector<std::string> names;
    std::vector<Getter> getters;
    void AddField(std::string_view n, Getter g, Setter) override {
        names.emplace_back(n);
        getters.push_back(std::move(g));
    }
    void AddMethod(std::string_view, int, Caller) override {}
};

struct SplitCase {
    const char* names;
    std::vector<std::string> expected;
};

TEST(ReflectTest, FieldsTakesEachNameFromTheListInOrder) {
    const SplitCase cases[] = {
        {"a, b, c", {"a", "b", "c"}},
        {"a,b,c", {"a", "b", "c"}},
        {"  a ,\tb  ,  c  ", {"a", "b", "c"}},
        {"a,\n    b,\r\n    c", {"a", "b", "c"}},  // wrapped by the formatter
        {"a, b, c,", {"a", "b", "c"}},             // a trailing comma
        {"only", {"only"}},
    };
    for (const auto& c : cases) {
        int a = 1, b = 2, x = 3;
        Names r;
        if (c.expected.size() == 1)
            r.Fields(c.names, a);
        else
            r.Fields(c.names, a, b, x);
        EXPECT_EQ(r.names, c.expected) << c.names;
        for (std::size_t i = 0; i < r.getters.size(); ++i)
            EXPECT_EQ(r.getters[i](), Value(static_cast<long long>(i + 1))) << c.names;
    }
}

struct Sample {
    float speed = 4;
    int gear = 2;
    void Describe(Reflector& r) { VELORA_FIELDS(r, speed, gear); }
};

TEST(ReflectTest, TheMacroNamesMembersAsWrittenAndFlattenLiftsARecord) {
    Sample s;
    int lane = 1;
    Names r;
    VELORA_FIELDS(r, lane);
    r.Flatten(s);
    EXPECT_EQ(r.names, (std::vector<std::string>{"lane", "speed", "gear"}));
    EXPECT_EQ(ToValue(s), (Value::Object{{"speed", 4.0}, {"gear", 2}}));
}

}  // namespace
}  // namespace velora::test

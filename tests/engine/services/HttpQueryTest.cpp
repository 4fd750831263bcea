// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <httplib.h>

#include "engine/services/HttpQuery.hpp"

namespace velora {
namespace {

// The browser build has no cpp-httplib, so the query is built by our own code; it must give
// servers exactly what the desktop always sent.
std::string ByHttplib(const std::string& target, const HttpQuery::Params& params) {
    httplib::Params encoded;
    for (const auto& [key, value] : params)
        encoded.emplace(httplib::detail::encode_query_param(key), value);
    return encoded.empty() ? target : httplib::append_query_params(target, encoded);
}

TEST(HttpQueryTest, BuildsTheSameTargetAsCppHttplib) {
    struct Case {
        const char* target;
        HttpQuery::Params params;
    };
    const Case cases[] = {
        {"/", {}},
        {"/config?key=abc", {}},
        {"/switches.json", {{"user.id", "42"}, {"app.build", "7"}}},
        {"/config?key=abc", {{"user.name", "Ann & Bo"}, {"user.a=b&c", "x"}, {"app.v", "1/2=3#?"}}},
        {"/a", {{"k", "-_.!~*'()"}, {"k", "second"}, {"b", "first"}, {"k", ""}}},
        {"/a?", {{"\xc3\xa9t\xc3\xa9", "caf\xc3\xa9 \xff\x01"}, {"Z", "+%20"}, {"z", "\t\n"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(HttpQuery::Append(c.target, c.params), ByHttplib(c.target, c.params));
    }
}

}  // namespace
}  // namespace velora

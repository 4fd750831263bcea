// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "engine/services/HttpAddress.hpp"

namespace velora {
namespace {

TEST(HttpAddressTest, AcceptsWebAddressesAndSplitsThem) {
    struct Case {
        const char* text;
        const char* origin;
        const char* target;
    };
    const Case cases[] = {
        {"https://config.example.com/v1/switches.json", "https://config.example.com:443",
         "/v1/switches.json"},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080", "/"},
        {"http://localhost:9/collect?key=abc#frag", "http://localhost:9", "/collect?key=abc"},
        {"https://host?x=1", "https://host:443", "/?x=1"},
        {"http://[::1]:7000/a", "http://[::1]:7000", "/a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto a = HttpAddress::Parse(c.text);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->origin(), c.origin);
        EXPECT_EQ(a->target(), c.target);
        EXPECT_EQ(a->Redacted(), c.origin) << "paths and queries may carry keys";
    }
}

TEST(HttpAddressTest, RefusesEverythingElse) {
    for (const char* text :
         {"", "ftp://host/", "file:///etc/passwd", "javascript:alert(1)", "https://",
          "https://user:secret@host/", "http://host:0/", "http://host:99999/", "http://host:/",
          "http://ho st/", "https://host/a b", "http://[zz]/", "HTTP:/host",
          "http://host\n.example/"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(HttpAddress::Parse(text));
    }
}

}  // namespace
}  // namespace velora

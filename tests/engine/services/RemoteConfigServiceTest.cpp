// SPDX-License-Identifier: GPL-3.0-or-later
#include <atomic>

#include "LocalServer.hpp"
#include "ServicesFixture.hpp"
#include "engine/services/RemoteConfigService.hpp"

namespace velora::test {
namespace {

// A RemoteConfigService fetches switches from a real HTTP server on this machine, and the tests
// check what reaches the server and what comes back. FetchConfigs hands the request to a
// background worker; the result is delivered through FetchCompleted while frames run on the test's
// thread, so the tests must keep running frames to see it. Server handlers run on the server's
// thread and share local variables with the test, which are declared before the server so that
// they outlive it. Switches are then read with GetBool, whose second argument is the default.
class RemoteConfigServiceTest : public ServicesFixture {
  protected:
    static RemoteConfigSettings At(const std::string& url) { return RemoteConfigSettings{url, 5}; }

    // Fetches and waits until the worker is done and its result has had a frame.
    static void FetchAndSettle(RemoteConfigService& service) {
        service.FetchConfigs({}, {});
        // A failed ASSERT returns from this helper only; the calling test carries on.
        ASSERT_TRUE(FramesUntil([&] { return !service.busy(); }));
        // The worker can be done before its result has been handed over, so busy() turning false
        // is not enough on its own.
        Frames(2);
    }
};

TEST_F(RemoteConfigServiceTest, ADocumentCompletesTheFetchOnTheMainThreadWithItsSwitches) {
    std::string user, app;
    LocalServer server([&](httplib::Server& s) {
        s.Get("/switches.json", [&](const httplib::Request& req, httplib::Response& res) {
            user = req.get_param_value("user.id");
            app = req.get_param_value("app.build");
            // Two booleans, a text and a number: hence two switches and two ignored members below.
            res.set_content(R"({"BannerShow": true, "HideAllAds": false, "Native": "yes", "n": 3})",
                            "application/json");
        });
    });
    RemoteConfigService service(At(server.Url("/switches.json")));
    std::thread::id completedOn;
    int completions = 0;
    ConfigResponse last;
    service.FetchCompleted.Add([&](const ConfigResponse& r) {
        ++completions;
        completedOn = std::this_thread::get_id();
        last = r;
    });
    // The service adds the prefixes: the first map's "id" arrives as "user.id" and the second
    // map's "build" as "app.build".
    service.FetchConfigs({{"id", "42"}}, {{"build", "7"}});
    EXPECT_EQ(completions, 0) << "completed inside the call";
    ASSERT_TRUE(FramesUntil([&] { return completions > 0; }));
    // More frames after the first completion would bring out a second one.
    Frames(5);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(completedOn, std::this_thread::get_id());
    EXPECT_EQ(user, "42");
    EXPECT_EQ(app, "7");
    EXPECT_EQ(last.switches, 2u);
    EXPECT_EQ(last.ignored, 2u) << "only booleans are kept";
    // Each default here is the opposite of the served value, so a switch that was lost would fail
    // the check.
    EXPECT_TRUE(service.GetBool("BannerShow", false));
    EXPECT_FALSE(service.GetBool("HideAllAds", true));
    EXPECT_TRUE(service.GetBool("Native", true)) << "a text is not a switch: the default stands";
    EXPECT_FALSE(service.GetBool("Missing", false));
}

TEST_F(RemoteConfigServiceTest, AttributesReachTheServerAsWrittenAfterTheAddresssOwnQuery) {
    httplib::Params got;
    LocalServer server([&](httplib::Server& s) {
        s.Get("/config", [&](const httplib::Request& req, httplib::Response& res) {
            got = req.params;
            res.set_content("{}", "application/json");
        });
    });
    // The address already has a query, so the attributes have to be joined on to it without losing
    // "key".
    RemoteConfigService service(At(server.Url("/config?key=abc")));
    int completions = 0;
    service.FetchCompleted.Add([&](const ConfigResponse&) { ++completions; });
    service.FetchConfigs({{"name", "Ann & Bo"}, {"a=b&c", "x"}}, {{"v", "1/2=3#?"}});
    ASSERT_TRUE(FramesUntil([&] { return completions == 1; }));
    // These are decoded values in a multimap sorted by key, so the order of different names in the
    // query does not matter. The name "user.a=b&c" must arrive whole, not split at its own "=" or
    // "&".
    const httplib::Params expected{
        {"key", "abc"}, {"user.name", "Ann & Bo"}, {"user.a=b&c", "x"}, {"app.v", "1/2=3#?"}};
    EXPECT_EQ(got, expected);
}

TEST_F(RemoteConfigServiceTest, ASlowServerNeverHoldsUpAFrame) {
    Gate gate;
    LocalServer server([&](httplib::Server& s) {
        s.Get("/", [&](const httplib::Request&, httplib::Response& res) {
            gate.Wait();
            res.set_content(R"({"openApp": true})", "application/json");
        });
    });
    RemoteConfigService service(At(server.Url("/")));
    // Declared after the server and the service, so it is destroyed first and opens the gate
    // before either of them is torn down, even when an ASSERT leaves the test early.
    OpenOnExit release{gate};
    int completions = 0;
    service.FetchCompleted.Add([&](const ConfigResponse&) { ++completions; });
    service.FetchConfigs({}, {});
    // Once the handler is waiting, the request has truly reached the server, and the frames below
    // run during a live fetch.
    ASSERT_TRUE(FramesUntil([&] { return gate.waiting(); }));
    Frames(120);  // two seconds of frames while the server holds the answer
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(service.busy());
    gate.Open();
    ASSERT_TRUE(FramesUntil([&] { return completions == 1; }));
    EXPECT_TRUE(service.GetBool("openApp", false));
}

TEST_F(RemoteConfigServiceTest, AFetchBeforeTheNetworkIsAllowedWaitsAndGoesOnceItIs) {
    // Atomic because the server's thread adds to it while the test's thread may be reading it.
    std::atomic<int> requests{0};
    std::string user;
    LocalServer server([&](httplib::Server& s) {
        s.Get("/", [&](const httplib::Request& req, httplib::Response& res) {
            ++requests;
            user = req.get_param_value("user.id");
            res.set_content(R"({"openApp": true})", "application/json");
        });
    });
    WithoutConsent();
    RemoteConfigService service(At(server.Url("/")));
    int completions = 0;
    service.FetchCompleted.Add([&](const ConfigResponse&) { ++completions; });
    service.FetchConfigs({{"id", "1"}}, {});
    // The second call replaces the first while both are held back, so only id 2 is sent later.
    service.FetchConfigs({{"id", "2"}}, {});
    Frames(120);
    EXPECT_TRUE(service.heldBack());
    EXPECT_FALSE(service.busy()) << "nothing was handed to the network thread";
    EXPECT_EQ(requests, 0);
    EXPECT_EQ(completions, 0);

    Device::AllowNetwork();
    ASSERT_TRUE(FramesUntil([&] { return completions == 1; }));
    // Time for a second request to show itself, had the first call been kept as well.
    Frames(5);
    EXPECT_EQ(requests, 1) << "one fetch, the latest asked for";
    EXPECT_EQ(user, "2");
    EXPECT_FALSE(service.heldBack());
    EXPECT_TRUE(service.GetBool("openApp", false));
}

TEST_F(RemoteConfigServiceTest, NoAddressMeansNoFetchAndNoCompletion) {
    // An empty address and two with schemes other than http all count as having no address.
    for (const char* url : {"", "file:///etc/hosts", "ftp://127.0.0.1/"}) {
        SCOPED_TRACE(url);
        RemoteConfigService service(At(url));
        int completions = 0;
        service.FetchCompleted.Add([&](const ConfigResponse&) { ++completions; });
        service.FetchConfigs({}, {});
        EXPECT_FALSE(service.hasAddress());
        EXPECT_FALSE(service.busy());
        Frames(30);
        EXPECT_EQ(completions, 0);
    }
}

TEST_F(RemoteConfigServiceTest, NoAnswerOrABadAnswerCompletesNothingAndKeepsTheLastSwitches) {
    // The test changes the mode between fetches while the server's thread reads it, hence the
    // atomic.
    std::atomic<int> mode{0};
    LocalServer server([&](httplib::Server& s) {
        s.Get("/", [&](const httplib::Request&, httplib::Response& res) {
            switch (mode.load()) {
                case 0:
                    res.set_content(R"({"admobPriority": true})", "application/json");
                    break;
                case 1:
                    res.status = 500;
                    // The body would turn the switch off if it were read in spite of the status,
                    // and GetBool below would notice.
                    res.set_content(R"({"admobPriority": false})", "application/json");
                    break;
                case 2:
                    res.set_content("<html>maintenance</html>", "text/html");
                    break;
                case 3:
                    res.set_content("[false]", "application/json");
                    break;
                case 4:
                    // The JSON is well formed, so it is the length of just over 70000 bytes that
                    // has it turned down.
                    res.set_content("{\"pad\": \"" + std::string(70000, 'x') + "\"}",
                                    "application/json");
                    break;
                case 5:
                    res.set_redirect("http://127.0.0.1:1/elsewhere");
                    break;
            }
        });
    });
    RemoteConfigService service(At(server.Url("/")));
    int completions = 0;
    service.FetchCompleted.Add([&](const ConfigResponse&) { ++completions; });
    // Mode 0 sets the switch to true and gives the single completion that the count must stay at
    // from here on.
    FetchAndSettle(service);
    ASSERT_EQ(completions, 1);
    for (int m = 1; m <= 5; ++m) {
        SCOPED_TRACE(m);
        mode = m;
        FetchAndSettle(service);
        EXPECT_EQ(completions, 1);
        EXPECT_TRUE(service.GetBool("admobPriority", false));
    }

    int port = 0;
    {
        // This server lives just long enough to be given a port; once it is gone, nothing is
        // listening there and the connection fails.
        LocalServer gone([](httplib::Server&) {});
        port = gone.port();
    }
    service.SetAddress("http://127.0.0.1:" + std::to_string(port) + "/");
    FetchAndSettle(service);
    EXPECT_EQ(completions, 1);
}

}  // namespace
}  // namespace velora::test

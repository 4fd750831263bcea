// SPDX-License-Identifier: GPL-3.0-or-later
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "LocalServer.hpp"
#include "ServicesFixture.hpp"
#include "engine/services/AnalyticsSdk.hpp"

namespace velora::test {
namespace {

using nlohmann::json;

std::vector<json> Lines(const std::filesystem::path& file) {
    std::vector<json> out;
    std::istringstream in(ReadFile(file));
    for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
    return out;
}

// What a collector received, in order.
struct Inbox {
    std::mutex mutex;
    std::vector<std::string> names;
    int posts = 0;
    std::atomic<int> failuresLeft{0};

    void Take(const httplib::Request& req, httplib::Response& res) {
        if (failuresLeft > 0) {
            --failuresLeft;
            res.status = 503;
            return;
        }
        std::lock_guard lock(mutex);
        ++posts;
        for (const json& e : json::parse(req.body)) names.push_back(e.at("name"));
        res.status = 204;
    }
    std::size_t received() {
        std::lock_guard lock(mutex);
        return names.size();
    }
};

class AnalyticsSdkTest : public ServicesFixture {
  protected:
    AnalyticsSettings Settings(const std::string& collector = "") const {
        AnalyticsSettings s;
        s.checkSeconds = 0.3f;
        s.collector = CollectorSettings{collector, 3, 5, 5, 100};
        return s;
    }
    static void Enable(AnalyticsSdk& sdk) { sdk.SetAnalyticsCollectionEnabled(true); }

    TempDir dir;
};

TEST_F(AnalyticsSdkTest, TheDependencyCheckAnswersInALaterFrameWithTheConfiguredStatus) {
    for (DependencyStatus status :
         {DependencyStatus::Available, DependencyStatus::UnavailableMissing}) {
        AnalyticsSettings settings = Settings();
        settings.dependencyStatus = status;
        AnalyticsSdk sdk(settings, dir.path());
        std::optional<DependencyStatus> answer;
        Time::timeScale = 0;  // real time: the check ends while the game is paused
        sdk.CheckAndFixDependenciesAsync([&](DependencyStatus s) { answer = s; });
        EXPECT_FALSE(answer);
        Frames(17);
        EXPECT_FALSE(answer);
        Frames(2);
        ASSERT_TRUE(answer);
        EXPECT_EQ(*answer, status);
    }
    EXPECT_EQ(NameOf(DependencyStatus::UnavailableMissing), "UnavailableMissing");
}

TEST_F(AnalyticsSdkTest, EnabledEventsAreAppendedAsJsonLinesAndRecorded) {
    {
        AnalyticsSdk sdk(Settings(), dir.path());
        sdk.LogEvent("mainmenu", "mainmenu", "mainmenustarted");  // collection still off
        sdk.SetUserProperty("tier", "top");
        Enable(sdk);
        sdk.LogEvent("garage", "garage", "garage_started");
        sdk.SetUserProperty("tier", "top");
        Advance(1);
        sdk.LogEvent("career_mode_level_12_enviroment_selected_env3_selected_vehicle_4",
                     "career_mode_level_12_enviroment_selected_env3_selected_vehicle_4", "started");
    }
    {
        AnalyticsSdk again(Settings(), dir.path());  // a later run appends
        Enable(again);
        again.LogEvent("quote", "quote", "say \"hi\"\n");
    }
    const auto lines = Lines(dir.path() / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].at("name"), "garage");
    EXPECT_EQ(lines[0].at("parameter"), "garage");
    EXPECT_EQ(lines[0].at("value"), "garage_started");
    EXPECT_FALSE(lines[0].contains("userProperties"));
    EXPECT_EQ(lines[1].at("userProperties").at("tier"), "top");
    EXPECT_NEAR(lines[1].at("time").get<double>() - lines[0].at("time").get<double>(), 1, 0.02);
    EXPECT_EQ(lines[2].at("value"), "say \"hi\"\n");

    const auto recorded = Recorder::Since("analytics", 0, nullptr);
    ASSERT_EQ(recorded.size(), 3u);
    EXPECT_EQ(recorded[1].find("value")->asString(), "started");
    EXPECT_TRUE(recorded[1].find("time")->isNumber());
}

TEST_F(AnalyticsSdkTest, FullBatchesGoAtOnceAndAPartialBatchAfterItsWait) {
    Inbox inbox;
    LocalServer server([&](httplib::Server& s) {
        s.Post("/collect",
               [&](const httplib::Request& req, httplib::Response& res) { inbox.Take(req, res); });
    });
    AnalyticsSdk sdk(Settings(server.Url("/collect")), dir.path());
    Enable(sdk);
    for (const char* name : {"a", "b", "c", "d"}) sdk.LogEvent(name, name, "v");
    ASSERT_TRUE(FramesUntil([&] { return inbox.received() == 3 && !sdk.uploading(); }));
    EXPECT_EQ(sdk.pendingUpload(), 1u);
    Frames(60);
    EXPECT_EQ(inbox.received(), 3u) << "a partial batch waits for flushSeconds";
    Advance(4.5);
    ASSERT_TRUE(FramesUntil([&] { return inbox.received() == 4; }));
    std::lock_guard lock(inbox.mutex);
    EXPECT_EQ(inbox.posts, 2);
    EXPECT_EQ(inbox.names, (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(AnalyticsSdkTest, EventsStayLocalUntilTheNetworkIsAllowed) {
    Inbox inbox;
    LocalServer server([&](httplib::Server& s) {
        s.Post("/collect",
               [&](const httplib::Request& req, httplib::Response& res) { inbox.Take(req, res); });
    });
    WithoutConsent();
    AnalyticsSdk sdk(Settings(server.Url("/collect")), dir.path());
    Enable(sdk);
    for (const char* name : {"a", "b", "c", "d"}) sdk.LogEvent(name, name, "v");
    Advance(12);  // past the batch size and two flush waits
    EXPECT_FALSE(sdk.uploading());
    EXPECT_EQ(inbox.received(), 0u);
    EXPECT_EQ(sdk.pendingUpload(), 4u);
    EXPECT_EQ(Lines(dir.path() / "analytics.jsonl").size(), 4u) << "the local log is written";

    Device::AllowNetwork();
    ASSERT_TRUE(FramesUntil([&] { return inbox.received() == 3 && !sdk.uploading(); }));
    std::lock_guard lock(inbox.mutex);
    EXPECT_EQ(inbox.names, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(AnalyticsSdkTest, AFailedUploadIsRetriedLaterWithoutLosingOrRepeatingEvents) {
    Inbox inbox;
    inbox.failuresLeft = 2;
    LocalServer server([&](httplib::Server& s) {
        s.Post("/collect",
               [&](const httplib::Request& req, httplib::Response& res) { inbox.Take(req, res); });
    });
    AnalyticsSdk sdk(Settings(server.Url("/collect")), dir.path());
    Enable(sdk);
    for (const char* name : {"a", "b", "c"}) sdk.LogEvent(name, name, "v");
    ASSERT_TRUE(FramesUntil([&] { return inbox.failuresLeft == 1 && !sdk.uploading(); }));
    EXPECT_EQ(sdk.pendingUpload(), 3u);
    sdk.LogEvent("d", "d", "v");
    ASSERT_TRUE(FramesUntil([&] { return inbox.received() == 4; }));
    std::lock_guard lock(inbox.mutex);
    EXPECT_EQ(inbox.names, (std::vector<std::string>{"a", "b", "c", "d"}));
}

}  // namespace
}  // namespace velora::test

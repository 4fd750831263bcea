// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/acceptance/AcceptanceTest.hpp"

#include <fstream>
#include <iterator>

#include "tests/TestPaths.hpp"

namespace velora::acceptance {

namespace fs = std::filesystem;

// Starts the game as a child process and turns test steps into JSON commands, sending each one and
// reading its reply. Most helpers go through Ok, which records a test failure when a command is
// refused and still returns the reply. Launch adds the standard arguments and passes them to
// Start, which sends standard error to a file in the test's scratch directory.
fs::path AcceptanceTest::Assets() {
    return test::AssetsDir();
}

json AcceptanceTest::StartupAsset() {
    std::ifstream in(Assets() / "startup.json");
    // A missing or malformed file makes the parser throw, which fails the test.
    return json::parse(in);
}

std::unique_ptr<VeloraProcess> AcceptanceTest::Launch(const std::vector<std::string>& extra,
                                                      const fs::path& assets) {
    std::vector<std::string> args{
        "--headless", "--automation",     "--offline", "--seed",       "1",
        "--data-dir", dataDir().string(), "--assets",  assets.string()};
    // Extra arguments follow the standard ones, so a test can append options without restating
    // them.
    args.insert(args.end(), extra.begin(), extra.end());
    return Start(args);
}

std::unique_ptr<VeloraProcess> AcceptanceTest::Start(const std::vector<std::string>& args) {
    return std::make_unique<VeloraProcess>(args, scratch() / "stderr.txt");
}

std::string AcceptanceTest::StandardError() const {
    std::ifstream in(scratch() / "stderr.txt");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A reply without "ok" counts as refused. The check doesn't stop the test, so callers may go on
// with an error reply.
json AcceptanceTest::Ok(VeloraProcess& game, const json& request) {
    json reply = game.Send(request);
    EXPECT_EQ(reply.value("ok", false), true) << request.dump() << " -> " << reply.dump();
    return reply;
}

json AcceptanceTest::Advance(VeloraProcess& game, double seconds) {
    return Ok(game, {{"cmd", "advance"}, {"seconds", seconds}});
}

json AcceptanceTest::Frames(VeloraProcess& game, int frames) {
    return Ok(game, {{"cmd", "advance"}, {"frames", frames}});
}

double AcceptanceTest::AdvanceToScene(VeloraProcess& game, int index, double limitSeconds) {
    // The limit is counted in simulated frames, not wall time: 0.5 seconds allows 30 single-frame
    // steps.
    for (int frame = 0; frame * kFrame < limitSeconds; ++frame) {
        const json reply = Frames(game, 1);
        if (reply.value("scene", -1) == index) return reply["realtime"].get<double>();
    }
    ADD_FAILURE() << "scene " << index << " did not come within " << limitSeconds << " s";
    return -1;
}

// Uses Send rather than Ok because an absent object is a valid answer here, not a test failure.
bool AcceptanceTest::IsActive(VeloraProcess& game, const std::string& path) {
    const json reply = game.Send({{"cmd", "find"}, {"path", path}});
    return reply.value("ok", false) && reply.value("active", false);
}

json AcceptanceTest::Get(VeloraProcess& game, const std::string& path) {
    return Ok(game, {{"cmd", "get"}, {"path", path}});
}

void AcceptanceTest::Click(VeloraProcess& game, const std::string& path) {
    Ok(game, {{"cmd", "click"}, {"path", path}});
}

json AcceptanceTest::Prefs(VeloraProcess& game) {
    return Ok(game, {{"cmd", "prefs"}})["prefs"];
}

json AcceptanceTest::Device(VeloraProcess& game, const json& changes) {
    json request = changes;
    // Set last, so a "cmd" among the changes cannot replace it.
    request["cmd"] = "device";
    return Ok(game, request);
}

void AcceptanceTest::ConsentGivenBefore(VeloraProcess& game) {
    for (const char* key : {"IsFirsttime", "tutorials"})
        Ok(game, {{"cmd", "prefs_set"}, {"key", key}, {"type", "int"}, {"value", 1}});
}

}  // namespace velora::acceptance

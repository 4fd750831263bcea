// SPDX-License-Identifier: GPL-3.0-or-later
// Hostile input answered and saved progress kept: the real binary against lines, profiles,
// a second instance, a full disk and a server that trickles its answer.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdint>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/acceptance/AcceptanceTest.hpp"

namespace velora::acceptance {
namespace {

namespace fs = std::filesystem;

// Shared way into the game for the tests below. ToScene taps Yes in the consent dialog, so it
// needs a profile on which that dialog still appears. Index 3 goes on from the menu into a ride;
// other values stop at the menu.
class HardeningTest : public AcceptanceTest {
  protected:
    // Through consent and the splash to the menu, or on into a ride.
    void ToScene(VeloraProcess& game, int index) {
        Advance(game, 0.2);
        Click(game, paths::kYes);
        // A negative result means the scene was not reached. The ASSERT then leaves ToScene alone,
        // and the calling test goes on.
        ASSERT_GE(AdvanceToScene(game, 2, 8), 0);
        if (index == 3) {
            // Loads the ride by calling the loader directly, which spares the test the taps
            // through the menu.
            Ok(game, {{"cmd", "call"},
                      {"component", "SceneLoader"},
                      {"method", "LoadNewScene"},
                      {"args", {3}}});
            ASSERT_GE(AdvanceToScene(game, 3, 10), 0);
            Advance(game, 3);  // the bike is spawned and the ride under way
        }
    }
};

// One raw line and a piece of the error it must bring. The piece names the cause, so a line
// refused on other grounds fails the test.
struct HostileLine {
    const char* what;
    std::string line;
    const char* reason;  // part of the error
};

// Nested(2) gives {"cmd": "scene", "deep": [[]]}. The brackets balance and the command exists, so
// the depth is the one thing to object to.
std::string Nested(std::size_t depth) {
    return R"({"cmd": "scene", "deep": )" + std::string(depth, '[') + std::string(depth, ']') + "}";
}

TEST_F(HardeningTest, HostileLinesAreRefusedWithAReasonAndChangeNothing) {
    // Written as text because a JSON object could not hold some of these, such as two equal keys
    // or 1e400. The values lie well past the limits: 1099511627776 is 2 to the 40th where an int
    // ends at 2147483647, 1e300 is far above a float's 3.4e38 or so, and 2 << 20 is 2097152
    // characters of padding.
    const HostileLine lines[] = {
        {"an exponent beyond a double", R"({"cmd": "advance", "seconds": 1e400})",
         "number overflow"},
        {"a 400-digit frame count",
         R"({"cmd": "advance", "frames": )" + std::string(400, '9') + "}", "number overflow"},
        {"nesting far too deep", Nested(100000), "nesting deeper than"},
        {"a duplicate key", R"({"cmd": "scene", "cmd": "quit"})", "duplicate key"},
        {"a line of 2 MB", R"({"cmd": "scene", "pad": ")" + std::string(2 << 20, 'x') + "\"}",
         "line longer than"},
        {"a billion frames", R"({"cmd": "advance", "frames": 1000000000})", "an hour"},
        {"a year of seconds", R"({"cmd": "advance", "seconds": 31536000})", "an hour"},
        {"an int pref beyond 32 bits",
         R"({"cmd": "prefs_set", "key": "Coins", "type": "int", "value": 1099511627776})", "fits"},
        {"a fraction into an int pref",
         R"({"cmd": "prefs_set", "key": "Coins", "type": "int", "value": 2.5})", "fits"},
        {"a float pref beyond a float",
         R"({"cmd": "prefs_set", "key": "sfxVolume", "type": "float", "value": 1e300})", "fits"},
        {"an argument beyond 32 bits",
         R"({"cmd": "call", "component": "ConsentScript", "method": "loadScene", "args": [1e300]})",
         "does not fit"},
        {"a negative event cursor", R"({"cmd": "events", "kind": "log", "since": -1})", "since"},
        {"an event cursor beyond 64 bits", R"({"cmd": "events", "kind": "log", "since": 1e30})",
         "since"},
        {"memory beyond 32 bits", R"({"cmd": "device", "memory_mb": 1e30})", "memory_mb"},
    };
    auto game = Launch();
    // One frame first, so that what the game stores at its start is already in the profile that is
    // compared later.
    Frames(*game, 1);
    const json before = Frames(*game, 0);
    const json prefsBefore = Prefs(*game);
    for (const HostileLine& bad : lines) {
        SCOPED_TRACE(bad.what);
        const json reply = game->SendLine(bad.line);
        // The default is true, so a reply without an "ok" field counts as a failure too. The
        // printed reply is cut to 300 characters to keep the message readable.
        EXPECT_EQ(reply.value("ok", true), false) << reply.dump().substr(0, 300);
        EXPECT_NE(reply.value("error", std::string()).find(bad.reason), std::string::npos)
            << reply.dump().substr(0, 300);
    }
    // An unmoved clock shows that no refused advance ran in part. That the game still answers
    // shows that the second "cmd" of the duplicate key, a quit, was not carried out.
    EXPECT_EQ(Frames(*game, 0)["realtime"], before["realtime"]);
    EXPECT_EQ(Prefs(*game), prefsBefore);
    EXPECT_EQ(Device(*game)["memory_mb"].is_number(), true);
    Ok(*game, {{"cmd", "quit"}});
    EXPECT_EQ(game->Wait(), 0) << StandardError();
}

// Every operation a component registers, in the menu and in a ride, called with arguments a
// hostile client would send: the game answers each and keeps running.
class HostileCallTest : public HardeningTest, public ::testing::WithParamInterface<int> {};
INSTANTIATE_TEST_SUITE_P(Scenes, HostileCallTest, ::testing::Values(2, 3),
                         [](const auto& info) { return info.param == 2 ? "Menu" : "Ride"; });

// Walks from objects to components to their methods and calls what it finds, so a newly registered
// method is covered without a change here. An error is as good an answer as a success; what counts
// is that a reply comes and the game ends normally.
TEST_P(HostileCallTest, EveryOperationTakesHostileArgumentsAndTheGameGoesOn) {
    auto game = Launch();
    ToScene(*game, GetParam());
    // The smallest int is written as a subtraction because the literal 2147483648 does not fit an
    // int.
    const json hostile[] = {-1, 2147483647, -2147483647 - 1, 99999, 1e30, "x"};
    std::set<std::pair<std::string, std::string>> calls;  // component, method
    std::size_t made = 0;
    const json objects = Ok(*game, {{"cmd", "objects"}})["objects"];
    for (const json& object : objects) {
        // The list was made once, before the calls, and a call may remove objects. Hence Send and
        // a check of "ok" here, where a missing object is skipped and does not fail the test.
        const json found = game->Send({{"cmd", "find"}, {"path", object["path"]}});
        if (!found.value("ok", false)) continue;  // gone since the list was made
        for (const json& type : found["components"]) {
            const json described =
                game->Send({{"cmd", "inspect"}, {"path", object["path"]}, {"component", type}});
            if (!described.value("ok", false)) continue;
            for (const json& method : described["methods"]) {
                const std::string name = method["name"];
                // Quitting ends the session by design.
                if (name.find("Quit") != std::string::npos) continue;
                // The set remembers pairs of component and method. If three objects carry the same
                // component, its methods are called on the first one and skipped on the other two.
                if (!calls.insert({type.get<std::string>(), name}).second) continue;
                for (const json& value : hostile) {
                    // The same value fills as many places as the method takes, so the number of
                    // arguments is right and their content is put to the test. A method with two
                    // parameters gets [-1,-1] first, then [2147483647,2147483647].
                    const json args =
                        json(std::vector<json>(method["arity"].get<std::size_t>(), value));
                    const json reply = game->Send({{"cmd", "call"},
                                                   {"path", object["path"]},
                                                   {"component", type},
                                                   {"method", name},
                                                   {"args", args}});
                    ASSERT_TRUE(reply.contains("ok")) << type << "." << name << " " << args;
                    ++made;
                    // Without parameters the argument list is empty whatever the value, so one
                    // call is enough.
                    if (method["arity"] == 0) break;
                }
                // Runs two frames after each method, so that work it put off to a later frame
                // happens before the next method is tried.
                Frames(*game, 2);
            }
        }
    }
    // Guards against passing with nothing done, for instance if the object list came back almost
    // empty.
    EXPECT_GT(calls.size(), 40u);
    Ok(*game, {{"cmd", "quit"}});
    EXPECT_EQ(game->Wait(), 0) << made << " calls; " << StandardError();
}

TEST_F(HardeningTest, AStoredBikeOutsideTheCatalogueStillRidesWithOneLogLine) {
    for (int stored : {999, -4}) {
        SCOPED_TRACE(stored);
        // ToScene needs the consent dialog again, which the profile of the round before would
        // suppress. That round's game has ended by now, so the folder is not in use.
        fs::remove_all(dataDir());  // a first launch each time, consent dialog and all
        auto game = Launch();
        Ok(*game,
           {{"cmd", "prefs_set"}, {"key", "selectedVehicle"}, {"type", "int"}, {"value", stored}});
        ToScene(*game, 3);
        EXPECT_EQ(Ok(*game, {{"cmd", "find"}, {"component", "VehicleController"}})["active"], true);
        std::size_t lines = 0;
        const json events = Ok(*game, {{"cmd", "events"}, {"kind", "log"}})["events"];
        for (const json& e : events)
            if (e["text"].get<std::string>().find("selectedVehicle") != std::string::npos) ++lines;
        // Exactly one: none would mean the stored value was replaced without a word, more would
        // mean the message repeats.
        EXPECT_EQ(lines, 1u);
        Ok(*game, {{"cmd", "quit"}});
        EXPECT_EQ(game->Wait(), 0) << StandardError();
    }
}

// Every number the game keeps in the profile, edited to one hostile value before the launch:
// the menu, every garage tab, a ride and its results still run, and the game ends cleanly.
class HostileProfileTest : public HardeningTest, public ::testing::WithParamInterface<int> {
  protected:
    // Taken from the game's own list of bikes, so a bike added there gets hostile values too. A
    // missing or broken list makes the parser throw, which fails the test.
    static std::vector<std::string> BikeNames() {
        std::ifstream in(Assets() / "Zun_Assets/Zun_PlayerCars.json");
        std::vector<std::string> names;
        const json cars = json::parse(in)["cars"];
        for (const json& car : cars) names.push_back(car["vehicleInformation"]["vehicleName"]);
        return names;
    }
    // The value is sent as a floating-point number for a float pref and as an integer otherwise.
    // INT_MAX passes as a float as well: it is in range and merely rounded to 2147483648.
    void Store(VeloraProcess& game, const std::string& key, bool isFloat, int value) {
        const json reply =
            game.Send({{"cmd", "prefs_set"},
                       {"key", key},
                       {"type", isFloat ? "float" : "int"},
                       {"value", isFloat ? json(static_cast<double>(value)) : json(value)}});
        ASSERT_EQ(reply.value("ok", false), true) << key << ": " << reply.dump();
    }
    void Call(VeloraProcess& game, const char* component, const char* method,
              const json& args = json::array()) {
        Ok(game, {{"cmd", "call"}, {"component", component}, {"method", method}, {"args", args}});
        // Five frames after each call give the opened panel or the changed bike time to be updated
        // before the next step.
        Frames(game, 5);
    }
};
INSTANTIATE_TEST_SUITE_P(Values, HostileProfileTest, ::testing::Values(-4, 999, INT_MAX, INT_MIN),
                         [](const auto& info) { return "Value" + std::to_string(info.index); });

TEST_P(HostileProfileTest, EveryStoredNumberOutOfRangeStillRides) {
    const int hostile = GetParam();
    auto game = Launch();
    // Marks the consent as given, since this test does not tap through the dialog. The hostile
    // values are stored before the game is advanced to the menu, so the menu already starts with
    // them.
    ConsentGivenBefore(*game);
    std::vector<std::string> ints = {"Coins",
                                     "Currency",
                                     "selectedVehicle",
                                     "levelSelected",
                                     "QualitySetting",
                                     "controlsValue",
                                     "autoRace",
                                     "LastRideMode",
                                     "LastRideHighway",
                                     "CurrentCam",
                                     "SelectedPlayerCarIndex",
                                     "TotalPlayedCount",
                                     "bestScoreOneWay",
                                     "bestScoreTwoWay"};
    // Numbered keys, from CurrentSelected0 to unlockSelectedVehicle11: four names times twelve
    // makes 48 keys.
    for (int i = 0; i < 12; ++i)
        for (const char* key :
             {"CurrentSelected", "RewardDayValue", "WatchVideoForVehicle", "unlockSelectedVehicle"})
            ints.push_back(key + std::to_string(i));
    std::vector<std::string> floats = {"sfxVolume", "MUSIC_VOLUME"};
    for (const std::string& bike : BikeNames()) {
        for (const char* key :
             {"chosenColor", "chosenLightColor", "chosenWheel", "speedUpgradeLevel",
              "handlingUpgradeLevel", "breakingUpgradeLevel"})
            ints.push_back(bike + key);
        Store(*game, bike + "isDefaultColor", false, 0);  // so the stored choices are used
        Store(*game, bike + "isDefaultWheel", false, 0);
        floats.push_back(bike + "chosenStance");
    }
    for (const std::string& key : ints) Store(*game, key, false, hostile);
    for (const std::string& key : floats) Store(*game, key, true, hostile);

    ASSERT_GE(AdvanceToScene(*game, 2, 10), 0);
    Advance(*game, 1);
    Call(*game, "MainMenuManager", "EnableGaragePanel");
    Advance(*game, 1);
    for (int tab = 0; tab < 4; ++tab)
        Call(*game, "VehicleCustomizationManager", "ToggleChange", {tab});
    Call(*game, "VehicleCustomizationManager", "NextVehicle");
    Call(*game, "VehicleUpgradesHandler", "BuySpeedUpgrade");
    Call(*game, "MainMenuManager", "EnableDailyReward");
    Call(*game, "MainMenuManager", "EnableSettings");
    Call(*game, "MainMenuManager", "EnableMissionSelection");
    Call(*game, "MainMenuManager", "EnableMenuPanel");
    Ok(*game,
       {{"cmd", "call"}, {"component", "SceneLoader"}, {"method", "LoadNewScene"}, {"args", {3}}});
    ASSERT_GE(AdvanceToScene(*game, 3, 15), 0);
    Advance(*game, 8);
    EXPECT_EQ(Ok(*game, {{"cmd", "find"}, {"component", "VehicleController"}})["active"], true);
    Call(*game, "MissionManager", "MissionOver", {false});
    Advance(*game, 8);
    // A bad value is said once, however often it is read.
    const json events = Ok(*game, {{"cmd", "events"}, {"kind", "log"}})["events"];
    for (const std::string& key : ints) {
        // The space after the key matters: without it the search for CurrentSelected1 would also
        // count the lines about CurrentSelected10 and CurrentSelected11.
        const auto lines = std::count_if(events.begin(), events.end(), [&](const json& e) {
            return e["text"].get<std::string>().find("profile's " + key + " ") != std::string::npos;
        });
        // None is fine too, as a value may be valid for its key, or the key may not be read on
        // this route.
        EXPECT_LE(lines, 1) << key;
    }
    Ok(*game, {{"cmd", "quit"}});
    EXPECT_EQ(game->Wait(), 0) << StandardError();
}

TEST_F(HardeningTest, ASecondGameOnTheSameDataFolderRefusesInOneLine) {
    auto first = Launch();
    // One frame makes sure the first game is running on the folder before the second one tries.
    Frames(*first, 1);
    auto second = Launch();
    EXPECT_EQ(second->Wait(), 1);
    const std::string err = StandardError();
    EXPECT_NE(err.find("already using the data folder"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    // The first goes on untouched, and the folder is free again once it ends.
    Ok(*first, {{"cmd", "prefs_set"}, {"key", "Coins"}, {"type", "int"}, {"value", 5}});
    Ok(*first, {{"cmd", "quit"}});
    EXPECT_EQ(first->Wait(), 0);
    auto third = Launch();
    // Reads the coins written after the second game was turned away, so the refusal did not stop
    // the first game from saving.
    EXPECT_EQ(Prefs(*third)["Coins"], IntPref(5));
}

// A tmpfs of a few hundred KB as the data folder (root only), unmounted afterwards.
class SmallDisk {
  public:
    explicit SmallDisk(const fs::path& at) : at_(at) {
        fs::create_directories(at);
        // The folder must exist before something can be mounted on it. Without root the first
        // condition fails and mount is not tried; mounted_ then stays false and the test skips
        // itself.
        mounted_ = geteuid() == 0 && mount("tmpfs", at.c_str(), "tmpfs", 0, "size=512k") == 0;
    }
    ~SmallDisk() {
        // Detaches the file system at once even if a file on it is still open, so a failed test
        // leaves no mount behind.
        if (mounted_) umount2(at_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }

  private:
    fs::path at_;
    bool mounted_ = false;
};

TEST_F(HardeningTest, OnAFullDiskEveryAcknowledgedWriteIsInTheStore) {
    // Declared before the games, so it is destroyed after them and the folder stays mounted while
    // they run.
    SmallDisk disk(dataDir());
    if (!disk.mounted()) GTEST_SKIP() << "needs root to mount a small tmpfs as the data folder";
    // Room a player could make again afterwards.
    std::ofstream(dataDir() / "filler") << std::string(64 * 1024, 'f');
    // Holds just the writes the game confirmed. These are the ones it must be able to give back
    // later.
    std::map<std::string, std::string> acknowledged;
    std::size_t refused = 0;
    {
        auto game = Launch();
        Frames(*game, 1);
        // Four hundred values of over 2 KB are more than 819200 bytes and cannot fit the 524288 of
        // the disk, so refusals are bound to come. The number added to each value makes them
        // differ, which exposes a value stored under the wrong key.
        const std::string value(2048, 'v');
        for (int n = 0; n < 400; ++n) {
            const std::string key = "key" + std::to_string(n);
            const std::string stored = value + std::to_string(n);
            const json reply = game->Send(
                {{"cmd", "prefs_set"}, {"key", key}, {"type", "string"}, {"value", stored}});
            if (reply.value("ok", false)) {
                acknowledged[key] = stored;
            } else {
                // The loop goes on after the first refusal: a later write may still find room, and
                // if it is confirmed it counts like the earlier ones.
                ++refused;
                EXPECT_NE(reply.value("error", std::string()).find("could not be saved"),
                          std::string::npos)
                    << reply.dump();
            }
        }
        ASSERT_GT(refused, 0u) << "the disk never filled";
        // The game runs on (its own writes in these frames fail too) and tells the player, once.
        game->Send({{"cmd", "advance"}, {"frames", 2}});
        EXPECT_TRUE(IsActive(*game, "SaveWarningCanvas/Banner"));
        game->Send({{"cmd", "advance"}, {"seconds", 7}});
        EXPECT_FALSE(IsActive(*game, "SaveWarningCanvas/Banner"));
        game->Send({{"cmd", "quit"}});
        EXPECT_EQ(game->Wait(), 0) << StandardError();
    }
    // Room again, then every acknowledged write is read back.
    fs::remove(dataDir() / "filler");
    auto game = Launch();
    const json prefs = Prefs(*game);
    EXPECT_GT(acknowledged.size(), 10u);
    for (const auto& [key, value] : acknowledged) {
        ASSERT_TRUE(prefs.contains(key)) << key;
        EXPECT_EQ(prefs[key]["value"], value) << key;
    }
    Ok(*game, {{"cmd", "quit"}});
    EXPECT_EQ(game->Wait(), 0);
}

// Answers every connection with one byte a second, for as long as the client listens.
class TricklingServer {
  public:
    // The address has port 0, so the system picks a free port and getsockname tells which. The
    // thread starts last, when the socket is already listening and the port is known.
    TricklingServer() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        listen(fd_, 4);
        thread_ = std::thread([this] { Serve(); });
    }
    // The order matters: the flag ends the sending loop, shutdown wakes an accept still waiting
    // for a client, and then join can return. Without the shutdown a test that failed before the
    // game connected could hang here.
    ~TricklingServer() {
        stop_ = true;
        shutdown(fd_, SHUT_RDWR);
        close(fd_);
        thread_.join();
    }
    int port() const { return port_; }
    int connections() const { return connections_; }

  private:
    // Takes one client and stays with it until the client leaves or the server is stopped, so
    // connections() is 0 or 1.
    void Serve() {
        const int client = accept(fd_, nullptr, nullptr);
        if (client < 0) return;
        ++connections_;
        // Promises 100000 bytes, which at one a second takes more than a day. After the opening
        // brace come spaces, which JSON allows there, so the answer is neither finished nor
        // plainly wrong.
        const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n{";
        for (std::size_t i = 0; !stop_; ++i) {
            const char byte = i < answer.size() ? answer[i] : ' ';
            // With MSG_NOSIGNAL, a client that has gone makes send fail and ends the loop;
            // otherwise the signal for a broken connection could end the test process.
            if (send(client, &byte, 1, MSG_NOSIGNAL) != 1) break;
            // The second is slept in ten parts, so a stop is noticed within about 100 ms.
            for (int t = 0; t < 10 && !stop_; ++t)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        close(client);
    }

    int fd_ = -1;
    int port_ = 0;
    // Atomic because the test's thread and the serving thread both use them.
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::thread thread_;
};

TEST_F(HardeningTest, ATricklingConfigurationServerNeverHoldsUpTheExit) {
    TricklingServer server;
    auto game = Launch(
        {"--remote-config-url", "http://127.0.0.1:" + std::to_string(server.port()) + "/config"});
    ToScene(*game, 2);
    // The fetch is under way (the server answers a byte a second) when the player quits.
    for (int i = 0; i < 100 && server.connections() == 0; ++i) {
        Frames(*game, 1);
        // The connection is made in real time, not in game time. A hundred rounds of 50 ms allow
        // it about five seconds.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the worker's connect
    }
    ASSERT_EQ(server.connections(), 1);
    const auto quit = std::chrono::steady_clock::now();
    game->Send({{"cmd", "quit"}});
    // The limit of 20 s lies well above the 3 s allowed below, so an exit that is merely slow is
    // still measured before the wait gives up.
    EXPECT_EQ(game->Wait(std::chrono::seconds(20)), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - quit, std::chrono::seconds(3));
}

}  // namespace
}  // namespace velora::acceptance

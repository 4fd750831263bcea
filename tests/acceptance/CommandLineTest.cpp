// SPDX-License-Identifier: GPL-3.0-or-later
// The command line as a player and a script meet it: usage errors, --help, and where a run
// without --data-dir keeps its files.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>

#include "tests/acceptance/AcceptanceTest.hpp"

namespace velora::acceptance {
namespace {

namespace fs = std::filesystem;

// Reads the whole file into one string. A file that can't be opened gives an empty string rather
// than an error, so the caller has to check the content: the log test does so by counting lines.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One faulty command line. The args hold just the faulty part; the test adds the data folder and
// the assets itself.
struct Misuse {
    const char* name;
    std::vector<std::string> args;
};

class UsageErrorTest : public AcceptanceTest, public ::testing::WithParamInterface<Misuse> {};

INSTANTIATE_TEST_SUITE_P(
    CommandLine, UsageErrorTest,
    ::testing::Values(Misuse{"UnknownOption", {"--turbo"}}, Misuse{"StrayWord", {"play"}},
                      Misuse{"MissingValue", {"--seconds"}},
                      Misuse{"NotANumber", {"--seconds", "soon"}},
                      Misuse{"OutOfRange", {"--environment", "5"}},
                      Misuse{"UnknownMode", {"--mode", "sideways"}},
                      Misuse{"BadWindowSize", {"--window", "big"}},
                      Misuse{"BothConnections", {"--offline", "--online"}},
                      Misuse{"NoSuchChallenge", {"--headless", "--level", "999"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(UsageErrorTest, ExitsWith64AndOneLinePointingToHelp) {
    std::vector<std::string> args = GetParam().args;
    // The common options go after the faulty ones, so in the MissingValue case --seconds is
    // followed by --data-dir and not by the end of the line. That must still count as a usage
    // error.
    args.insert(args.end(), {"--data-dir", dataDir().string(), "--assets", Assets().string()});
    auto game = Start(args);
    EXPECT_EQ(game->Wait(), 64);
    const std::string err = StandardError();
    // Counts the line ends in the whole of standard error, so a second message, or one without its
    // line end, fails here.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_TRUE(err.starts_with("velora: ")) << err;
    EXPECT_NE(err.find("--help"), std::string::npos) << err;
    EXPECT_TRUE(game->output().empty()) << game->output();
    EXPECT_FALSE(fs::exists(dataDir() / "profile.db")) << "a usage error starts nothing";
}

// The help, as one text with a heading per group; the options listed under `heading`.
std::string Section(const std::string& help, const std::string& heading) {
    // Cuts from the heading to the next blank line, or to the end of the text for the last group.
    // With "A:\n x\n\nB:\n y", asking for "A" gives "A:\n x". An unknown heading gives an empty
    // string.
    const auto start = help.find(heading + ":");
    if (start == std::string::npos) return {};
    const auto end = help.find("\n\n", start);
    return help.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

TEST_F(AcceptanceTest, HelpListsThePlayersOptionsApartFromTheTestOptions) {
    auto game = Start({"--help"});
    EXPECT_EQ(game->Wait(), 0);
    const std::string& help = game->output();
    const std::string player = Section(help, "Player options");
    const std::string test = Section(help, "Test and development options");
    // Both groups must be found first: in an empty string the checks below that an option is
    // absent would pass for nothing.
    ASSERT_FALSE(player.empty()) << help;
    ASSERT_FALSE(test.empty()) << help;
    for (const char* option :
         {"--help", "--version", "--window", "--fullscreen", "--mute", "--data-dir"}) {
        EXPECT_NE(player.find(option), std::string::npos) << option;
        EXPECT_EQ(test.find(option), std::string::npos) << option;
    }
    for (const char* option : {"--headless", "--automation", "--autoplay", "--seed", "--offline",
                               "--assets", "--dev-scene-handler"}) {
        EXPECT_NE(test.find(option), std::string::npos) << option;
        EXPECT_EQ(player.find(option), std::string::npos) << option;
    }
}

// A run without --data-dir keeps its files where the desktop's conventions put them.
class XdgFoldersTest : public AcceptanceTest {
  protected:
    // Points the three variables at folders of the same names under scratch(), which Logs() and
    // the profile check rely on. The old values are copied into strings before setenv, since the
    // pointer from getenv may not outlive the change.
    void SetUp() override {
        for (const char* name : {"XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CONFIG_HOME"}) {
            if (const char* v = std::getenv(name)) saved_.emplace_back(name, v);
            setenv(name, (scratch() / name).c_str(), 1);
        }
    }
    void TearDown() override {
        // Unset first, then put back what was saved: a variable that did not exist before the test
        // is gone again, not left empty for later tests in this process.
        for (const char* name : {"XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CONFIG_HOME"})
            unsetenv(name);
        for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
    }
    void Run(int run) {
        auto game = Start({"--headless", "--offline", "--seconds", "0.5", "--seed",
                           std::to_string(run), "--assets", Assets().string()});
        // A failed ASSERT leaves Run but not the test that called it, so the remaining runs still
        // take place.
        ASSERT_EQ(game->Wait(), 0) << StandardError();
    }
    static fs::path Logs() { return "XDG_STATE_HOME/velora"; }

  private:
    std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_F(XdgFoldersTest, TheLogsOfTheLastFiveRunsAreKeptAsReadableLines) {
    // Seven runs for five places: velora.log should be run 7, velora.1.log run 6 and so on to
    // velora.4.log for run 3, with runs 1 and 2 dropped.
    for (int run = 1; run <= 7; ++run) Run(run);
    EXPECT_TRUE(fs::exists(scratch() / "XDG_DATA_HOME/velora/profile.db"));
    const fs::path logs = scratch() / Logs();
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(logs))
        names.push_back(entry.path().filename().string());
    // A directory is listed in no particular order. Sorted, the numbered names come before
    // velora.log, because digits sort before letters.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"velora.1.log", "velora.2.log", "velora.3.log",
                                               "velora.4.log", "velora.log"}));
    // Has to match a whole line: a date and time with milliseconds, a level in brackets and some
    // text, as in "[2000-01-02 03:04:05.678] [info] text". A message that breaks over two lines
    // fails on its second line.
    static const std::regex kLine(R"(\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}\] \[\w+\] .+)");
    for (const std::string& name : names) {
        const std::string text = ReadText(logs / name);
        std::istringstream lines(text);
        int count = 0;
        for (std::string line; std::getline(lines, line); ++count)
            EXPECT_TRUE(std::regex_match(line, kLine)) << name << ": " << line;
        EXPECT_GT(count, 0) << name;
        EXPECT_TRUE(text.starts_with("[")) << name;
        EXPECT_NE(text.find("] [info] velora "), std::string::npos) << "the run's first line";
    }
    // Newest first: velora.log, then velora.1.log and on.
    for (int run = 1; run < 5; ++run) {
        // Run 1 compares velora.log with velora.1.log, run 4 compares velora.3.log with
        // velora.4.log. Equal times pass, as short runs may end within one tick of the file clock.
        const fs::path newer =
            logs / (run == 1 ? "velora.log" : "velora." + std::to_string(run - 1) + ".log");
        EXPECT_GE(fs::last_write_time(newer),
                  fs::last_write_time(logs / ("velora." + std::to_string(run) + ".log")))
            << run;
    }
}

}  // namespace
}  // namespace velora::acceptance

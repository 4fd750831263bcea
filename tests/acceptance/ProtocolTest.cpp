// SPDX-License-Identifier: GPL-3.0-or-later
// The protocol itself: bad lines are answered, change nothing, and the session goes on; the
// commands it lists are the ones its page documents.
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/acceptance/AcceptanceTest.hpp"

namespace velora::acceptance {
namespace {

using ProtocolTest = AcceptanceTest;
using CommandFields = std::map<std::string, std::set<std::string>>;

// The directory macro has to expand to a string literal, because it is joined to the file name by
// literal concatenation at compile time.
constexpr const char* kProtocolPage = VELORA_TEST_DOCS_DIR "/automation.md";

// The names in backticks outside parentheses (inside them are values and asides).
std::set<std::string> NamesIn(const std::string& text) {
    std::set<std::string> names;
    // Counts the parentheses open at this point, and a name is kept only at zero. "`seconds` (`0`
    // or more), `frames`" gives frames and seconds but not 0.
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '(') ++depth;
        if (text[i] == ')') --depth;
        if (text[i] != '`') continue;
        // The scan carries on after the closing backtick, so a parenthesis inside a name never
        // changes the depth.
        const std::size_t end = text.find('`', i + 1);
        if (depth == 0) names.insert(text.substr(i + 1, end - i - 1));
        i = end;
    }
    return names;
}

// Splits a table row at its bars. It starts at 1 to skip the leading bar and drops whatever
// follows the last one, so "| `a` | b |" gives " `a` " and " b ", with the spaces kept.
std::vector<std::string> Cells(const std::string& row) {
    std::vector<std::string> cells;
    for (std::size_t at = 1, bar; (bar = row.find('|', at)) != std::string::npos; at = bar + 1)
        cells.push_back(row.substr(at, bar - at));
    return cells;
}

// The command table of docs/automation.md: each command with the fields it names.
CommandFields DocumentedCommands() {
    std::ifstream in(kProtocolPage);
    CommandFields commands;
    bool inCommands = false;
    for (std::string line; std::getline(in, line);) {
        // A "### " subheading does not match this prefix, so it leaves the section open; the next
        // "## " heading closes it.
        if (line.starts_with("## ")) inCommands = line == "## Commands";
        // The backtick in the prefix passes over the table's header and separator rows.
        if (!inCommands || !line.starts_with("| `")) continue;
        const std::vector<std::string> cells = Cells(line);
        // The set is sorted, so a first cell with several names would be filed under the
        // alphabetically first. A row with fewer than two cells makes at() throw.
        commands[*NamesIn(cells.at(0)).begin()] = NamesIn(cells.at(1));
    }
    return commands;
}

// Turns the help reply into the same shape as the documented table, so that the two compare with
// ==. Descriptions need only be non-empty; their wording is not held against the page.
CommandFields Listed(const json& help) {
    CommandFields commands;
    for (const json& command : help["commands"]) {
        SCOPED_TRACE(command.dump());
        EXPECT_FALSE(command["description"].get<std::string>().empty());
        // Taking the reference creates the entry even when the field list is empty, so a command
        // without fields still counts in the comparison.
        auto& fields = commands[command["name"]];
        for (const json& field : command["fields"]) {
            EXPECT_FALSE(field["description"].get<std::string>().empty());
            fields.insert(field["name"].get<std::string>());
        }
    }
    return commands;
}

TEST_F(ProtocolTest, HelpListsTheCommandsAndFieldsTheDocsName) {
    auto game = Launch();
    const CommandFields documented = DocumentedCommands();
    // A page that cannot be opened yields an empty map; this stops the test with the path instead
    // of a long mismatch.
    ASSERT_TRUE(documented.contains("advance")) << "no command table in " << kProtocolPage;
    EXPECT_EQ(Listed(Ok(*game, {{"cmd", "help"}})), documented);
}

// The line is raw text rather than json because several cases are not valid JSON; what labels the
// case in a failure message.
struct BadLine {
    const char* what;
    std::string line;
};

TEST_F(ProtocolTest, EveryBadLineGetsAReasonAndTheSessionGoesOn) {
    const BadLine lines[] = {
        {"not JSON", "ride fast"},
        {"cut short", R"({"cmd": "scene")"},
        {"not UTF-8", "\xff\xfe{}"},
        {"empty", ""},
        {"not an object", "[1, 2]"},
        {"no command", R"({"path": "ConsentCanvas"})"},
        {"unknown command", R"({"cmd": "wheelie"})"},
        {"unknown path", R"({"cmd": "get", "path": "ConsentCanvas/Nowhere"})"},
        {"click on no object", R"({"cmd": "click", "path": "Nowhere"})"},
        {"click on a hidden control",
         R"({"cmd": "click", "path": "ConsentCanvas/Dialog/YesButton"})"},
        {"unknown component", R"({"cmd": "inspect", "component": "Zun_Nothing"})"},
        {"unknown method", R"({"cmd": "call", "component": "ConsentScript", "method": "Maybe"})"},
        {"wrong arguments",
         R"({"cmd": "call", "component": "ConsentScript", "method": "Yes", "args": [1]})"},
        {"advance with nothing", R"({"cmd": "advance"})"},
        {"advance backwards", R"({"cmd": "advance", "frames": -1, "seconds": 1})"},
        {"fractional frames", R"({"cmd": "advance", "frames": 2.5})"},
        {"pref of the wrong type",
         R"({"cmd": "prefs_set", "key": "Coins", "type": "int", "value": "lots"})"},
        {"memory out of range", R"({"cmd": "device", "memory_mb": 99999999999})"},
        {"half a bad device change", R"({"cmd": "device", "memory_mb": 4096, "online": "yes"})"},
        {"unknown event kind", R"({"cmd": "events", "kind": "gossip"})"},
    };
    // The memory size differs from the 4096 in the half-bad device change, so applying its good
    // half before refusing the bad one would show at the end.
    auto game = Launch({"--memory-mb", "3000"});
    Frames(*game, 1);  // the consent scene, dialog not shown yet
    // Zero frames reads the state without moving the clock, which the realtime comparison below
    // depends on.
    const json before = Frames(*game, 0);
    const json prefsBefore = Prefs(*game);

    for (const BadLine& bad : lines) {
        SCOPED_TRACE(bad.what);
        const json reply = game->SendLine(bad.line);
        // The defaults are the failing values: a reply without "ok" counts as a success and one
        // without "error" as an empty reason, so both fail here.
        EXPECT_EQ(reply.value("ok", true), false) << reply.dump();
        EXPECT_FALSE(reply.value("error", std::string()).empty()) << reply.dump();
    }

    const json after = Frames(*game, 0);
    EXPECT_EQ(after["realtime"], before["realtime"]);
    EXPECT_EQ(after["scene"], 0);
    EXPECT_EQ(Prefs(*game), prefsBefore);
    EXPECT_EQ(Device(*game)["memory_mb"], 3000);
    // The session still works after the bad lines: a little more time brings up the consent
    // dialog, in the same scene.
    EXPECT_EQ(Advance(*game, 0.15)["scene"], 0);
    EXPECT_TRUE(IsActive(*game, paths::kDialog));
}

TEST_F(ProtocolTest, QuitFlushesTheProfileAndExitsCleanly) {
    {
        // The inner block destroys this process object before the second launch opens the profile,
        // so the values below can only come from what was saved.
        auto game = Launch();
        Ok(*game, {{"cmd", "prefs_set"}, {"key", "Coins"}, {"type", "int"}, {"value", 1250}});
        // 0.25 has an exact binary form, so it survives a float and still compares equal when read
        // back.
        Ok(*game, {{"cmd", "prefs_set"}, {"key", "sfxVolume"}, {"type", "float"}, {"value", 0.25}});
        Ok(*game, {{"cmd", "prefs_set"},
                   {"key", "lastDateTime"},
                   {"type", "string"},
                   {"value", "2026-12-23T10:00:00"}});
        EXPECT_EQ(Ok(*game, {{"cmd", "quit"}}), json({{"ok", true}}));
        EXPECT_EQ(game->Wait(), 0);
        EXPECT_EQ(game->output(), "");
    }
    auto game = Launch();
    const json prefs = Prefs(*game);
    EXPECT_EQ(prefs["Coins"], IntPref(1250));
    EXPECT_EQ(prefs["sfxVolume"], json({{"type", "float"}, {"value", 0.25}}));
    EXPECT_EQ(prefs["lastDateTime"], json({{"type", "string"}, {"value", "2026-12-23T10:00:00"}}));
}

}  // namespace
}  // namespace velora::acceptance

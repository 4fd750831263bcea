// SPDX-License-Identifier: GPL-3.0-or-later
// velora: the game. With a display it opens a window; without one, or with --headless,
// it runs the same game with no window and no sound device.
#include <sysexits.h>

#include <CLI/CLI.hpp>
#include <iostream>
#include <regex>

#include "apps/velora/Launcher.hpp"
#ifdef __EMSCRIPTEN__
#include "apps/velora/BrowserLaunch.hpp"
#endif

namespace {
// These two titles are the headings under which --help lists the options.
constexpr const char* kPlayer = "Player options";
constexpr const char* kTest = "Test and development options";

// A usage error is one line on standard error.
std::string OneLine(std::string text) {
    // Line breaks become spaces and trailing spaces are cut, so "a\nb\n" ends as "a b".
    for (char& c : text)
        if (c == '\n') c = ' ';
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// How main ends with `code` before the game starts; a browser page is told as BrowserLaunch
// says.
int End(int code) {
#ifdef __EMSCRIPTEN__
    return velora::BrowserLaunch::Stop(code);
#else
    return code;
#endif
}

// A CLI11 validator returns an empty string to accept the text and a message to refuse it.
const CLI::Validator kWindowSize(
    [](std::string& text) {
        // Each side has one to five digits and no leading zero, and the whole text must match:
        // 1600x900 passes, while 0x900 and 123456x900 are refused. Being static, the pattern is
        // built once.
        static const std::regex kSize("[1-9][0-9]{0,4}x[1-9][0-9]{0,4}");
        return std::regex_match(text, kSize) ? std::string() : "wants WIDTHxHEIGHT, like 1600x900";
    },
    "WxH");
}  // namespace

int main(int argc, char** argv) {
    // Parsing writes straight into these fields, so an option that is not given keeps its default
    // from LaunchOptions, and the std::optional ones stay empty to show that nothing was asked.
    velora::LaunchOptions o;
    CLI::App cli{"Velora - ride the endless highway through traffic."};
    cli.set_help_flag("-h,--help", "Print this help and exit")->group(kPlayer);
    cli.set_version_flag("--version", std::string("velora ") + VELORA_VERSION)->group(kPlayer);
    // The size stays text here; OpenWindow turns it into numbers later.
    cli.add_option("--window", o.window, "Window size (default 1280x720, or the last size)")
        ->check(kWindowSize)
        ->group(kPlayer);
    cli.add_flag("--fullscreen", o.fullscreen, "Start in full screen")->group(kPlayer);
    cli.add_flag("--mute", o.mute, "No sound device")->group(kPlayer);
    cli.add_option("--data-dir", o.dataDir,
                   "Folder of the profile, settings, logs and analytics log")
        ->group(kPlayer);
    cli.add_flag("--verbose", o.verbose, "Show every log line on standard error, not only warnings")
        ->group(kPlayer);

    cli.add_flag("--headless", o.headless, "Run without a window or sound device")->group(kTest);
    cli.add_flag("--automation", o.automation,
                 "Read automation commands (JSON lines) on standard input")
        ->group(kTest);
    cli.add_flag("--autoplay", o.autoplay,
                 "Play through the screens, ride with the built-in rider and print the result")
        ->group(kTest);
    // The default is "career", so --autoplay --level 3 needs no --mode. Launcher compares these
    // same words, so a new mode has to be added there as well.
    cli.add_option("--mode", o.mode,
                   "Ride of --autoplay: endless, two-way (endless against oncoming traffic), or "
                   "a career challenge")
        ->check(CLI::IsMember({"endless", "two-way", "career"}))
        ->group(kTest);
    // Only the lower bound can be checked here. The upper one depends on the number of missions,
    // so Launcher checks it once the content is loaded, even without --autoplay.
    cli.add_option("--level", o.level,
                   "Career challenge of --autoplay, numbered as the career list shows it "
                   "(default: the profile's selected challenge)")
        ->check(CLI::PositiveNumber)
        ->group(kTest);
    // Takes effect only for a career ride of --autoplay with a --level; in other launches
    // CheckLevelOpen returns before it looks at this flag.
    cli.add_flag("--unlock-level", o.unlockLevel,
                 "Test aid: open the --level challenge on this profile if it is still locked "
                 "(without it, a locked challenge is refused with exit code 2)")
        ->group(kTest);
    cli.add_flag("--json", o.json, "Print the ride's result of --autoplay as one JSON object")
        ->group(kTest);
    // Also caps an --autoplay run: whichever comes first, this limit or the end of the ride, stops
    // it.
    cli.add_option("--seconds", o.seconds,
                   "Stop after this many seconds of real time (default: a window runs until "
                   "the player quits, a headless run stops after 30 s, --autoplay when the ride "
                   "has ended)")
        ->check(CLI::PositiveNumber)
        ->group(kTest);
    cli.add_option("--seed", o.seed, "Seed of all randomness (default: from the clock)")
        ->group(kTest);
    // The range includes both ends. Launcher subtracts 1 and casts to an enum without another
    // check, so this is what keeps the value in bounds.
    cli.add_option("--environment", o.environment, "Environment of the ride, 1 to 4")
        ->check(CLI::Range(1, 4))
        ->group(kTest);
    cli.add_flag("--night", o.night, "Ride after dark")->group(kTest);
    cli.add_option("--assets", o.assetsDir, "Folder of the game's authored data")->group(kTest);
    cli.add_option("--memory-mb", o.memoryMB, "Pretend the device has this much memory")
        ->check(CLI::PositiveNumber)
        ->group(kTest);
    // The pointer is kept so that --online can name this flag as its opposite; giving both is a
    // usage error, and Launcher never has to choose.
    auto* offline = cli.add_flag("--offline", o.offline, "Pretend there is no internet connection")
                        ->group(kTest);
    cli.add_flag("--online", o.online, "Pretend there is an internet connection")
        ->excludes(offline)
        ->group(kTest);
    cli.add_option("--api-level", o.apiLevel, "Android API level the game sees")
        ->check(CLI::PositiveNumber)
        ->group(kTest);
    cli.add_option("--remote-config-url", o.remoteConfigUrl,
                   "Address of the remote ad configuration (http or https)")
        ->group(kTest);
    cli.add_flag("--dev-scene-handler", o.devSceneHandler,
                 "Add the development scene tool (keys Q, E, A, D, W load and unload scenes)")
        ->group(kTest);
    cli.add_option("--test-gamepad", o.testGamepad,
                   "Attach a virtual gamepad driven by lines read from this FIFO "
                   "(\"button a down\", \"axis lefty -20000\")")
        ->group(kTest);
    // CLI11 reports through exceptions, both for bad input and for --help and --version, so the
    // handler has to tell them apart by exit code.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version end parsing as "errors" that succeed.
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return cli.exit(e);
        // The reason goes out before End, because in a browser page End stops the program.
        std::cerr << "velora: " << OneLine(e.what()) << " (see velora --help)\n";
        return End(EX_USAGE);
    }
#ifdef __EMSCRIPTEN__
    // Start takes its own copy of the options, which matters because main returns, and o is gone,
    // while the game runs on in the page.
    return velora::BrowserLaunch::Start(o);
#else
    // On the desktop this blocks until the game is over, and its result is the process exit code.
    return velora::Launch(o);
#endif
}

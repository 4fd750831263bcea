// SPDX-License-Identifier: GPL-3.0-or-later
// velora: the game. With a display it opens a window; without one, or with --headless,
// it runs the same game with no window and no sound device.
#include <CLI/CLI.hpp>

#include "apps/velora/Launcher.hpp"

int main(int argc, char** argv) {
    velora::LaunchOptions o;
    CLI::App cli{"Velora - ride the endless highway through traffic."};
    cli.set_version_flag("--version", std::string("velora ") + VELORA_VERSION);
    cli.add_flag("--headless", o.headless, "Run without a window or sound device");
    cli.add_flag("--automation", o.automation,
                 "Read automation commands (JSON lines) on standard input");
    cli.add_flag("--autoplay", o.autoplay,
                 "Play through the screens, ride with the built-in rider and print the result");
    cli.add_option("--mode", o.mode, "Ride of --autoplay: endless, or a career challenge")
        ->check(CLI::IsMember({"endless", "career"}));
    cli.add_option("--level", o.level,
                   "Career challenge of --autoplay, numbered as the career list shows it "
                   "(default: the profile's selected challenge)")
        ->check(CLI::PositiveNumber);
    cli.add_flag("--json", o.json, "Print the ride's result of --autoplay as one JSON object");
    cli.add_option("--data-dir", o.dataDir, "Folder of the profile, logs and analytics log");
    cli.add_option("--assets", o.assetsDir, "Folder of the game's authored data");
    cli.add_option("--seed", o.seed, "Seed of all randomness (default: from the clock)");
    cli.add_option("--seconds", o.seconds,
                   "Stop after this many seconds of real time (default: a window runs until "
                   "the player quits, a headless run stops after 30 s, --autoplay when the ride "
                   "has ended)")
        ->check(CLI::PositiveNumber);
    cli.add_option("--memory-mb", o.memoryMB, "Pretend the device has this much memory")
        ->check(CLI::PositiveNumber);
    auto* offline = cli.add_flag("--offline", o.offline, "Pretend there is no internet connection");
    cli.add_flag("--online", o.online, "Pretend there is an internet connection")
        ->excludes(offline);
    cli.add_option("--api-level", o.apiLevel, "Android API level the game sees")
        ->check(CLI::PositiveNumber);
    cli.add_flag("--mute", o.mute, "No sound device");
    cli.add_option("--window", o.window, "Window size WxH (default 1280x720)");
    cli.add_flag("--fullscreen", o.fullscreen, "Start in fullscreen");
    cli.add_flag("--dev-scene-handler", o.devSceneHandler,
                 "Add the development scene tool (keys Q, E, A, D, W load and unload scenes)");
    cli.add_option("--remote-config-url", o.remoteConfigUrl,
                   "Address of the remote ad configuration (http or https)");
    cli.add_option("--environment", o.environment, "Environment of the ride, 1 to 4")
        ->check(CLI::Range(1, 4));
    cli.add_flag("--night", o.night, "Ride after dark");
    cli.add_flag("--verbose", o.verbose,
                 "Show every log line on standard error, not only warnings");
    cli.add_option("--test-gamepad", o.testGamepad,
                   "Attach a virtual gamepad driven by lines read from this FIFO "
                   "(\"button a down\", \"axis lefty -20000\")")
        ->group("Testing");
    CLI11_PARSE(cli, argc, argv);
    return velora::Launch(o);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/acceptance/WindowPlayer.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace velora::acceptance {

namespace fs = std::filesystem;
using json = nlohmann::json;
using namespace std::chrono_literals;

namespace {
// What a person leaves between pressing and letting go, and after letting go.
constexpr double kPressTime = 0.1;
// Widget rectangles are measured in this canvas space, whatever the window's size; Centre converts
// them to window pixels.
constexpr double kCanvasWidth = 1920, kCanvasHeight = 1080;
// How long a person looks at a new screen before moving the focus.
constexpr double kFocusSettle = 0.5;
}  // namespace

// The order of the steps matters: the FIFO has to exist before the game is started with its path,
// and its write end is opened last, once a window shows that the game is up. Any failure throws,
// and the members built so far clean up after themselves, which ends a game already started.
WindowPlayer::WindowPlayer(const Options& options) : options_(options) {
    // Starts from an empty directory, so the pictures left there belong to this run. A second
    // player given the same directory erases those of the first.
    fs::remove_all(options.artifacts);
    fs::create_directories(options.artifacts);
    std::vector<std::string> args{"--automation", "--mute",  "--offline", "--seed", "1",
                                  "--window",     "1280x720"};
    args.insert(args.end(),
                {"--data-dir", options.dataDir.string(), "--assets", options.assets.string()});
    if (options.gamepad) {
        fifo_ = options.scratch / "gamepad";
        // mkfifo also fails when the path already exists, so each gamepad player needs a scratch
        // directory without a FIFO left in it.
        if (mkfifo(fifo_.c_str(), 0600) != 0) throw std::runtime_error("mkfifo " + fifo_.string());
        args.insert(args.end(), {"--test-gamepad", fifo_.string()});
    }
    game_ = std::make_unique<VeloraProcess>(args, options.scratch / "stderr.txt");
    x_ = std::make_unique<XInputDriver>();
    if (!x_->AttachTo(game_->pid(), 30s))
        throw std::runtime_error("the game's window did not show within 30 s");
    if (options.gamepad) {
        // The game opened its end before its window showed.
        padFd_ = open(fifo_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        // A non-blocking open for writing fails at once when no process has the FIFO open for
        // reading; a blocking one would hang the test here.
        if (padFd_ < 0) throw std::runtime_error("the game does not read the gamepad FIFO");
    }
}

WindowPlayer::~WindowPlayer() {
    if (padFd_ >= 0) close(padFd_);
}

// A reply without an "ok" field counts as a failure too. Since this throws, callers can read the
// fields of the reply without checking it first.
json WindowPlayer::Ok(const json& request) {
    json reply = game_->Send(request);
    if (!reply.value("ok", false))
        throw std::runtime_error(request.dump() + " failed: " + reply.dump());
    return reply;
}

void WindowPlayer::Run(double seconds) {
    Ok({{"cmd", "advance"}, {"seconds", seconds}});
}

// Uses Send and not Ok because a missing object is an ordinary answer here. That lets a wait poll
// for something that does not exist yet.
bool WindowPlayer::Active(const std::string& path) {
    const json reply = game_->Send({{"cmd", "find"}, {"path", path}});
    return reply.value("ok", false) && reply.value("active", false);
}

json WindowPlayer::Get(const std::string& path) {
    return Ok({{"cmd", "get"}, {"path", path}});
}

// A reply that lacks "fields" gives a null value and no exception, because indexing a non-const
// JSON object adds the missing key.
json WindowPlayer::Inspect(const std::string& path, const std::string& component) {
    return Ok({{"cmd", "inspect"}, {"path", path}, {"component", component}})["fields"];
}

json WindowPlayer::Prefs() {
    return Ok({{"cmd", "prefs"}})["prefs"];
}

int WindowPlayer::Scene() {
    return Ok({{"cmd", "scene"}})["index"].get<int>();
}

// An object that exists but is inactive gives "" just like one that is not found.
std::string WindowPlayer::PathOf(const std::string& name) {
    const json reply = game_->Send({{"cmd", "find"}, {"name", name}});
    return reply.value("ok", false) && reply.value("active", false)
               ? reply["path"].get<std::string>()
               : "";
}

bool WindowPlayer::RunUntil(const std::function<bool()>& ready, double limitSeconds) {
    // Advancing by zero frames serves to read the game's clock, on which the limit is counted.
    const double until =
        Ok({{"cmd", "advance"}, {"frames", 0}})["realtime"].get<double>() + limitSeconds;
    // The condition is tested before the first advance, so one that already holds runs no frames.
    // When the limit passes, it gets a last look, as the frames just run may have fulfilled it.
    while (!ready())
        if (Ok({{"cmd", "advance"}, {"seconds", 0.1}})["realtime"].get<double>() > until)
            return ready();
    return true;
}

bool WindowPlayer::WaitFor(const std::string& what, const std::function<bool()>& ready,
                           double limitSeconds) {
    if (RunUntil(ready, limitSeconds)) return true;
    std::string name = what;
    // The name becomes part of a file name, where the slashes of an object path would mean
    // directories: "A/B" gives "timeout-A_B".
    std::replace(name.begin(), name.end(), '/', '_');
    Shot("timeout-" + name);
    return false;
}

bool WindowPlayer::WaitForActive(const std::string& path, double limitSeconds) {
    return WaitFor(
        path, [&] { return Active(path); }, limitSeconds);
}

void WindowPlayer::Shot(const std::string& name) {
    char number[16];
    // Counts from 01, and two digits keep the files in order by name up to 99. The number is used
    // up even if the screenshot then fails.
    std::snprintf(number, sizeof number, "%02d-", ++shots_);
    const fs::path file = options_.artifacts / (number + name + ".png");
    Ok({{"cmd", "screenshot"}, {"file", file.string()}});
}

// The rectangle is x, y, width, height from the canvas's bottom left. For example, 860, 200, 200,
// 100 has its centre at 960, 250. A 1280x960 window gives a scale of 2/3 and bars of 120 pixels
// above and below, so the result is x 640 and y 960 - (120 + 166.7), rounded to 673.
WindowPlayer::Point WindowPlayer::Centre(const std::string& path) {
    const json rect = Inspect(path, "RectTransform")["rect"];
    const double cx = rect[0].get<double>() + rect[2].get<double>() / 2;
    const double cy = rect[1].get<double>() + rect[3].get<double>() / 2;
    // The canvas is fitted into the window and centred, y up.
    const double w = x_->width(), h = x_->height();
    const double s = std::min(w / kCanvasWidth, h / kCanvasHeight);
    const double ox = (w - kCanvasWidth * s) / 2, oy = (h - kCanvasHeight * s) / 2;
    return {static_cast<int>(std::lround(ox + cx * s)),
            static_cast<int>(std::lround(h - (oy + cy * s)))};
}

// Frames run after each change, so a press and its release do not fall into the same frame.
void WindowPlayer::Key(const std::string& key, bool down) {
    x_->Key(key, down);
    Run(kPressTime);
}

void WindowPlayer::Tap(const std::string& key) {
    Key(key, true);
    Key(key, false);
}

// The pointer arrives and rests for half a press time before the button changes, so the game can
// see it over the widget first. The centre is worked out anew on each call, so the release in
// Click follows a widget that moved when pressed.
void WindowPlayer::Pointer(const std::string& path, bool down) {
    const Point p = Centre(path);
    x_->MoveTo(p.x, p.y);
    Run(kPressTime / 2);
    x_->Button(down);
    Run(kPressTime);
}

void WindowPlayer::Release() {
    x_->Button(false);
    Run(kPressTime);
}

void WindowPlayer::Click(const std::string& path) {
    Pointer(path, true);
    Pointer(path, false);
}

// The newline ends the command. A player made without the gamepad option has no descriptor and
// throws here, as does a full FIFO or a partial write.
void WindowPlayer::Pad(const std::string& line) {
    const std::string bytes = line + '\n';
    if (padFd_ < 0 ||
        write(padFd_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        throw std::runtime_error("cannot write to the test gamepad: " + line);
    Run(kPressTime);
}

void WindowPlayer::PadTap(const std::string& button) {
    Pad("button " + button + " down");
    Pad("button " + button + " up");
}

// Asks about the active objects one by one until one has the focus, so a call can cost many
// requests.
std::string WindowPlayer::Focused() {
    const json objects = Ok({{"cmd", "objects"}})["objects"];
    for (const json& o : objects) {
        if (!o["active"].get<bool>()) continue;
        const std::string path = o["path"].get<std::string>();
        if (Get(path).value("focused", false)) return path;
    }
    return "";
}

bool WindowPlayer::FocusOn(const std::string& path, const std::function<void(const char*)>& step) {
    // A screen that just opened puts the focus on its main action first.
    const auto there = [&] { return Get(path).value("focused", false); };
    if (RunUntil(there, kFocusSettle)) return true;
    // Each round makes one or two steps, so the search gives up after 32 steps at most.
    for (int moves = 0; moves < 16; ++moves) {
        std::string from;
        if (!RunUntil([&] { return !(from = Focused()).empty(); }, kFocusSettle)) return false;
        // Towards the target as the player sees it: along the longer way first, the other
        // way when that one does not move the focus.
        const Point a = Centre(from), b = Centre(path);
        // Window pixels grow downwards, so a positive dy means "Down". From 640, 200 to 700, 500
        // the differences are 60 and 300: "Down" is tried first, and "Right" if the focus stayed.
        const int dx = b.x - a.x, dy = b.y - a.y;
        const char* across = dx > 0 ? "Right" : "Left";
        const char* along = dy > 0 ? "Down" : "Up";
        const bool wide = std::abs(dx) >= std::abs(dy);
        step(wide ? across : along);
        if (there()) return true;
        // With no difference along the other axis there is no sensible second direction, so that
        // step is left out.
        if (Focused() == from && (wide ? dy : dx) != 0) step(wide ? along : across);
        if (there()) return true;
    }
    return false;
}

// The game's input stays open during this wait, so the exit must come from the window event and
// not from the end of its input.
int WindowPlayer::WaitForExit() {
    const auto code = game_->ExitCodeWithin(20s);
    if (!code) throw std::runtime_error("the game did not end within 20 s");
    return *code;
}

int WindowPlayer::CloseWindow() {
    x_->Close();
    Run(1);  // the frame that sees the close ends the session
    return WaitForExit();
}

// Goes to the driver directly, so no frames are requested between the four events, and Alt is down
// around the whole F4 press.
int WindowPlayer::QuitWithAltF4() {
    x_->Key("Alt_L", true);
    x_->Key("F4", true);
    x_->Key("F4", false);
    x_->Key("Alt_L", false);
    Run(1);
    return WaitForExit();
}

}  // namespace velora::acceptance

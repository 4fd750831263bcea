// SPDX-License-Identifier: GPL-3.0-or-later
#include "apps/velora/Launcher.hpp"

#include <sysexits.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <memory>

#include "apps/velora/AssetsLocator.hpp"
#include "apps/velora/RideReport.hpp"
#include "apps/velora/SettingsFile.hpp"
#include "engine/app/Application.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/automation/AutomationServer.hpp"
#include "engine/content/AssetReader.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Recorder.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Time.hpp"
#include "engine/device/Device.hpp"
#include "engine/graphics/Screen.hpp"
#include "engine/prefs/FolderLock.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "engine/services/Services.hpp"
#include "engine/services/SimulatedAdNetwork.hpp"
#include "engine/vehicle/VehicleInput.hpp"
#include "game/content/GameContent.hpp"
#include "game/missions/MissionSelectionManager.hpp"
#include "game/profile/PlayerPrefHandler.hpp"
#include "game/scenes/Scenes.hpp"
#include "game/startup/AutoPilot.hpp"
#include "game/visuals/AppIcon.hpp"

#if VELORA_WITH_RENDER
#include "engine/render/SdlHost.hpp"
#endif

namespace fs = std::filesystem;

namespace velora {

namespace {
// The first source that is set wins: --data-dir, then XDG_DATA_HOME, then HOME, then a folder
// relative to the working directory. A variable that is set but empty counts as unset. With only
// HOME=/home/p the result is /home/p/.local/share/velora.
fs::path DataDirectory(const LaunchOptions& o) {
    if (!o.dataDir.empty()) return o.dataDir;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return fs::path(xdg) / "velora";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local/share/velora";
    return "velora-data";
}

// --assets and VELORA_ASSETS are taken as given, without a look at what they hold; a wrong folder
// shows up when Start loads the content.
fs::path AssetsDirectory(const LaunchOptions& o) {
    if (!o.assetsDir.empty()) return o.assetsDir;
    if (const char* env = std::getenv("VELORA_ASSETS"); env && *env) return env;
    return AssetsLocator::Find(AssetsLocator::BinaryDir());
}

// The logs' folder: the data folder when one is given, else $XDG_STATE_HOME/velora.
fs::path LogDirectory(const LaunchOptions& o, const fs::path& dataDir) {
    // A run with its own --data-dir keeps its logs there too and writes none to the player's usual
    // state folder.
    if (!o.dataDir.empty()) return dataDir;
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && *xdg)
        return fs::path(xdg) / "velora";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local/state/velora";
    return dataDir;
}
constexpr int kLoggedRuns = 5;

// Creating the folder proves little, since create_directories also succeeds on an existing
// read-only one. Writing a small probe file shows that the profile and the lock can be written
// later.
bool PrepareDataDirectory(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    const fs::path probe = dir / ".velora-write-check";
    if (!ec) {
        if (FILE* f = std::fopen(probe.c_str(), "w")) {
            std::fclose(f);
            // The write has already succeeded, so a failure to remove the probe does not change
            // the answer.
            fs::remove(probe, ec);
            return true;
        }
    }
    // ec is clear when the folder exists but the probe could not be opened; the message then
    // leaves out the bracketed reason.
    std::cerr << "velora: the data directory " << dir << " cannot be written"
              << (ec ? " (" + ec.message() + ")" : std::string())
              << "; choose another with --data-dir\n";
    return false;
}

// Must run after GameContent::Load, because the reachability hosts come from the content. They are
// set only when neither --offline nor --online has fixed the answer.
void ApplyDeviceOptions(const LaunchOptions& o) {
    if (o.memoryMB) Device::OverrideMemoryMB(*o.memoryMB);
    if (o.offline) Device::OverrideOnline(false);
    if (o.online) Device::OverrideOnline(true);
    if (o.apiLevel) Device::SetApiLevel(*o.apiLevel);
    const auto& hosts = GameContent::Get().startup.reachabilityHosts;
    if (!o.offline && !o.online) Device::SetReachabilityHosts(hosts);
}

// The game window, or nullptr (with a one-line notice) to play headless.
std::unique_ptr<Host> OpenWindow(const LaunchOptions& o, SettingsFile& settings) {
#if VELORA_WITH_RENDER
    HostOptions options;
    // The remembered window goes in first so that the command line can override it. --fullscreen
    // can only turn full screen on; without the flag the remembered state stands.
    settings.ApplyWindow(options);
    if (o.fullscreen) options.fullscreen = true;
    options.iconSize = 64;
    options.iconPixels = AppIcon::Paint(options.iconSize);
    options.testGamepad = o.testGamepad;
    options.fixedFrames = o.fixedFrames;
    // A size that does not parse only costs a notice, and the window still opens.
    if (!o.window.empty() && !SdlHost::ParseWindowSize(o.window, options))
        std::cerr << "velora: --window wants WIDTHxHEIGHT, like 1600x900; using the default size\n";
    std::string why;
    std::unique_ptr<SdlHost> window = SdlHost::Open(options, &why);
    if (!window) std::cerr << "velora: no window (" << why << "); running headless\n";
    // Watching starts only once a window exists. The callback it installs points back into
    // settings, so settings must outlive the window's use of it.
    if (window) settings.Watch(*window);
    return window;
#else
    (void)o;
    (void)settings;
    std::cerr << "velora: this build has no renderer; running headless\n";
    return nullptr;
#endif
}

// --level against the career; a message and false when it is not a challenge.
bool CheckLevel(const LaunchOptions& o) {
    // The count comes from the loaded content, so this runs after GameContent::Load. The test for
    // 1 or more comes before the cast, so a negative level never turns into a huge unsigned
    // number. With 20 missions, 20 passes and 21 is refused.
    const auto count = GameContent::Get().missions.size();
    if (!o.level || (*o.level >= 1 && static_cast<std::size_t>(*o.level) <= count)) return true;
    std::cerr << "velora: --level " << *o.level << " is not a challenge; the career has 1 to "
              << count << " (see velora --help)\n";
    return false;
}

// A career ride of --autoplay needs its challenge open on this profile, as the career list
// would; --unlock-level opens it. The first visit's seeding happens here as it would there.
bool CheckLevelOpen(const LaunchOptions& o) {
    // Any other launch leaves the profile untouched here: no seeding and no change of selection.
    if (!o.autoplay || !o.level || o.mode != "career") return true;
    MissionSelectionManager::SeedCareerOnce(static_cast<int>(GameContent::Get().missions.size()));
    // The lock state is read through the selected challenge, so the wanted one is selected for the
    // query: --level 3 selects index 2. The old selection is put back afterwards, except when the
    // challenge is unlocked here, which leaves it selected.
    const int selected = PlayerPrefHandler::levelSelected();
    PlayerPrefHandler::levelSelected(*o.level - 1);
    const bool locked = PlayerPrefHandler::CurrentlevelUnlock() == MissionSelectionManager::kLocked;
    if (locked && o.unlockLevel) {
        PlayerPrefHandler::CurrentlevelUnlock(MissionSelectionManager::kUnlocked);
        return true;
    }
    PlayerPrefHandler::levelSelected(selected);
    if (!locked) return true;
    std::cerr << "velora: challenge " << *o.level
              << " is locked on this profile; win the ones before it, or pass --unlock-level\n";
    return false;
}

// An endless ride may never end; an autoplay run stops after an hour of play.
constexpr double kAutoplayLimit = 3600;
// A headless run with no limit given stops, so a mistyped command never hangs a terminal or CI.
constexpr double kHeadlessLimit = 30;

// Real seconds the run may last: --seconds when given; a window is the player's until they quit.
double RunLimit(const LaunchOptions& o, bool windowed) {
    // --seconds beats the other rules, also for a ride or a window. Autoplay is tested before the
    // window, so a headless ride gets the hour and not the 30 seconds.
    if (o.seconds) return *o.seconds;
    if (o.autoplay) return kAutoplayLimit;
    return windowed ? std::numeric_limits<double>::infinity() : kHeadlessLimit;
}

// The option is optional, so --seed 0 is a real seed and does not fall back to the clock.
std::uint64_t Seed(const LaunchOptions& o) {
    if (o.seed) return *o.seed;
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}
}  // namespace

// Members are destroyed in reverse order, and the declarations rely on it: the server goes before
// the app it was built on, the app before its host, the window before the settings its callback
// uses, and the store before the lock on its folder.
struct Launcher::State {
    AdsSettings adsSettings;
    ServicesSettings servicesSettings;
    std::unique_ptr<FolderLock> lock;
    std::unique_ptr<PreferenceStore> store;
    std::unique_ptr<Services> services;
    std::unique_ptr<SettingsFile> settings;
    HeadlessHost headless;
    std::unique_ptr<Host> window;
    std::unique_ptr<Application> app;
    std::unique_ptr<AutomationServer> server;
    double seconds = 0;  // the run's limit of real time
};

Launcher::Launcher(LaunchOptions options) : o_(std::move(options)), s_(std::make_unique<State>()) {}

Launcher::~Launcher() = default;

int Launcher::Start() {
    const LaunchOptions& o = o_;
    State& s = *s_;
    // The root comes first because the loads below read from it. They finish before the data
    // folder is created, so broken content leaves no trace on disk.
    Assets::SetRoot(AssetsDirectory(o));
    try {
        GameContent::Load();
        s.adsSettings = AdsSettings::Load();
        s.servicesSettings = ServicesSettings::Load();
    } catch (const ContentError& e) {
        std::cerr << "velora: " << e.what() << '\n';
        return 2;
    }
    if (!CheckLevel(o)) return EX_USAGE;

    const fs::path dataDir = DataDirectory(o);
    if (!PrepareDataDirectory(dataDir)) return 1;
    std::string error;
    // The lock is taken before the log and the profile are opened, so a launch that cannot get it
    // touches neither. It is held in State until the launcher is destroyed.
    s.lock = FolderLock::Acquire(dataDir, &error);
    if (!s.lock) {
        std::cerr << "velora: " << error << '\n';
        return 1;
    }
    const fs::path log = LogDirectory(o, dataDir) / "velora.log";
    // A log that cannot be opened is not fatal, unlike the data folder, the lock or the profile.
    if (!Debug::OpenLogFile(log, kLoggedRuns, std::string("velora ") + VELORA_VERSION + " started"))
        std::cerr << "velora: cannot write the log " << log << "; logging to standard error only\n";
    Debug::SetConsoleVerbose(o.verbose);
    Recorder::SetEnabled(o.automation);  // only a protocol client reads the recorded events

    fs::path keptAside;
    // Two outcomes differ here: a null store ends the launch, while a filled keptAside means that
    // a fresh profile was opened in place of an unreadable one and play goes on.
    s.store = PreferenceStore::Open(dataDir / "profile.db", &error, &keptAside);
    if (!s.store) {
        std::cerr << "velora: " << error << '\n';
        return 1;
    }
    if (!keptAside.empty())
        Debug::LogError("The profile could not be read; it was kept as " + keptAside.string() +
                        " and a fresh profile started");
    // PlayerPrefs is given a plain pointer while State owns the store. It must be bound before
    // CheckLevelOpen, which reads the profile, and unbound on the early return below, since the
    // store dies with the launcher.
    PlayerPrefs::Bind(s.store.get());
    if (!CheckLevelOpen(o)) {
        PlayerPrefs::Bind(nullptr);
        return 2;
    }

    // The runtime is reset before anything is built in it, and the seed is set before the first
    // scene loads, so random draws made while loading follow the seed too.
    Runtime::Reset();
    Random::InitState(Seed(o));
    ApplyDeviceOptions(o);
    AudioSystem::Start(!o.headless && !o.mute);  // a sound device only for a player to hear
    // An address on the command line replaces the one from the content, and has to do so before
    // Services is built from these settings.
    if (!o.remoteConfigUrl.empty()) s.servicesSettings.remoteConfig.url = o.remoteConfigUrl;
    s.services = std::make_unique<Services>(s.adsSettings, s.servicesSettings, dataDir);
    // The option counts from 1 and the enum from 0, so --environment 1 becomes value 0.
    if (o.environment)
        PlayerPrefHandler::enviroments = static_cast<PlayerPrefHandler::env>(*o.environment - 1);
    RegisterScenes({.devSceneHandler = o.devSceneHandler, .night = o.night});

    // This takes the option as typed, not the resolved dataDir, so without --data-dir an empty
    // path reaches DesktopSettings::PathFor.
    s.settings = std::make_unique<SettingsFile>(o.dataDir);
    s.window = o.headless ? nullptr : OpenWindow(o, *s.settings);
    // OpenWindow may also return null, so a failed window ends up on the headless host just as
    // --headless does.
    s.app = std::make_unique<Application>(s.window ? *s.window : static_cast<Host&>(s.headless));
    // Links (privacy policy, rate us, other games) open the player's browser; a test or the
    // built-in rider only has them recorded.
    Device::SetLaunchUrls(s.window && !o.automation && !o.autoplay);
    Screen::pointerMoved().Add([](float x) { VehicleInput::SetTilt(x); });  // mouse as tilt

    // The pilot is created and filled in before the first scene loads. Two-way is an endless ride
    // with one more flag, so it sets both. --level 3 becomes index 2; without --level the pilot
    // keeps its own default.
    if (o.autoplay) {
        ConstructionScope scope;
        auto* pilot = GameObject::Create("AutoPilot")->AddComponent<AutoPilot>();
        pilot->endless = o.mode == "endless" || o.mode == "two-way";
        pilot->twoWay = o.mode == "two-way";
        if (o.level) pilot->level = *o.level - 1;
    }
    SceneManager::LoadScene(0);

    if (o.automation) {
        s.server = std::make_unique<AutomationServer>(*s.app);
        AutomationServer& server = *s.server;
        server.AddDeviceField("audio_paused", [] { return Value(AudioListener::pause()); });
        server.AddDeviceField("master_volume", [] { return Value(AudioListener::volume()); });
        server.Register(s.services->adNetwork().AdsCommand());
        server.Register(VehicleInput::InputCommand());
    } else {
        // Under --automation the limit stays 0, which does no harm in Run: it hands over to the
        // server and never asks Over.
        s.seconds = RunLimit(o, s.window != nullptr);
    }
    return 0;
}

int Launcher::Run() {
    State& s = *s_;
    // The server's return value becomes the exit code. A run without the protocol ends with 0,
    // whatever the outcome of the ride.
    if (s.server) return Finish(s.server->Serve(std::cin, std::cout));
    s.app->Run([this] { return Over(); });
    return Finish(0);
}

// The pilot's instance is checked for null before it is asked. The small slack covers rounding: a
// sum of many 1/60 s steps can land a hair below a whole second and would otherwise cost one more
// frame. An infinite limit is never reached.
bool Launcher::Over() const {
    const bool rideDone = o_.autoplay && AutoPilot::Instance && AutoPilot::Instance->done();
    return rideDone || Time::realtimeSinceStartup >= s_->seconds - 1e-9;
}

// Applies the same end test as Run, so a browser run stops under the same conditions.
bool Launcher::Frame() {
    return s_->app->Tick([this] { return Over(); });
}

AutomationServer* Launcher::automation() {
    return s_->server.get();
}

// The order matters. The report reads the pilot, the scene and the frame count, so it is printed
// before Runtime::Reset clears the world. Preferences are saved while the store is still bound,
// and it is unbound only after the reset, so objects being torn down can still reach the profile.
int Launcher::Finish(int code) {
    State& s = *s_;
    if (s.server) {
        // A protocol run prints no summary, which keeps standard output to what the server wrote.
        s.server.reset();
    } else if (o_.autoplay && AutoPilot::Instance) {
        PrintRideResult(AutoPilot::Instance->Result(), o_.json, std::cout);
    } else {
        // With no active scene the summary shows -1 and "none".
        Scene* scene = SceneManager::GetActiveScene();
        std::cout << "velora: ran " << s.app->frames() << " frames (" << Time::realtimeSinceStartup
                  << " s); scene " << (scene ? scene->buildIndex : -1) << " ("
                  << (scene ? scene->name : "none") << ")\n";
    }
    PlayerPrefs::Save();
    Runtime::Reset();
    PlayerPrefs::Bind(nullptr);
    AudioSystem::Shutdown();
    return code;
}

// A failed Start returns without Finish, as there is no run to report; the launcher's destructor
// then releases what was opened, including the folder lock.
int Launch(const LaunchOptions& options) {
    Launcher launcher(options);
    if (const int code = launcher.Start()) return code;
    return launcher.Run();
}

}  // namespace velora

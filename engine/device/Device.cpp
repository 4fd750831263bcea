// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/device/Device.hpp"

#include <mutex>

#include "engine/core/Debug.hpp"
#include "engine/core/Recorder.hpp"
#include "engine/core/Time.hpp"
#include "engine/device/DevicePlatform.hpp"

namespace velora {

namespace {
// Keeps one process-wide set of device values and answers the game's queries from it, falling back
// to DevicePlatform or the real clock where an optional override is empty. Reachability needs both
// the player's consent and a list of hosts, which may arrive in either order; without an online
// override, whichever comes second starts the probe. Opened addresses are recorded first and
// launched only when launching is switched on. Reset replaces the whole state at once.
struct DeviceState {
    std::optional<int> memoryMB;
    std::optional<bool> online;
    int apiLevel = 33;
    std::optional<DateTime> nowBase;
    double nowSetAt = 0;
    int quality = 2;
    int targetFrameRate = -1;
    int sleepTimeout = -2;  // the platform's system setting
    bool launchUrls = false;
    bool quit = false;
    bool networkAllowed = false;
    std::vector<std::string> hosts;
};
DeviceState& S() {
    static DeviceState s;
    return s;
}

// Held while the host list is replaced or handed to a probe.
std::mutex g_probeMutex;
}  // namespace

int Device::systemMemorySize() {
    if (S().memoryMB) return *S().memoryMB;
    // Measured on the first call that finds no override, then kept for the life of the process,
    // even across Reset.
    static const int real = DevicePlatform::MemoryMB();
    return real;
}
void Device::OverrideMemoryMB(std::optional<int> mb) {
    S().memoryMB = mb;
}

NetworkReachability Device::internetReachability() {
    bool online;
    // An override wins even before the player has given consent.
    if (S().online) {
        online = *S().online;
    } else {
        online = S().networkAllowed && DevicePlatform::Online();
    }
    return online ? NetworkReachability::ReachableViaLocalAreaNetwork
                  : NetworkReachability::NotReachable;
}
void Device::OverrideOnline(std::optional<bool> online) {
    S().online = online;
}

void Device::SetReachabilityHosts(std::vector<std::string> hostPorts) {
    std::lock_guard lock(g_probeMutex);
    // Stored even when no probe may start yet, so that a later AllowNetwork finds the list.
    S().hosts = std::move(hostPorts);
    if (S().networkAllowed && !S().online && !S().hosts.empty())
        DevicePlatform::StartProbe(S().hosts);
}

void Device::AllowNetwork() {
    if (S().networkAllowed) return;
    S().networkAllowed = true;
    Debug::Log("The player allowed the network");
    std::lock_guard lock(g_probeMutex);
    if (!S().online && !S().hosts.empty()) DevicePlatform::StartProbe(S().hosts);
}
bool Device::networkAllowed() {
    return S().networkAllowed;
}
bool Device::reachabilityKnown() {
    // Consent counts at once, before a desktop probe has finished.
    return S().online.has_value() || S().networkAllowed;
}

int Device::apiLevel() {
    return S().apiLevel;
}
void Device::SetApiLevel(int level) {
    S().apiLevel = level;
}

DateTime Device::Now() {
    if (!S().nowBase) return DateTime::LocalNow();
    // The cast drops fractions, so the clock moves in whole seconds: 2.9 s after the override it
    // has advanced by 2.
    const auto elapsed = static_cast<std::int64_t>(Time::realtimeSinceStartup - S().nowSetAt);
    return S().nowBase->AddSeconds(elapsed);
}
void Device::OverrideNow(std::optional<DateTime> now) {
    S().nowBase = now;
    S().nowSetAt = Time::realtimeSinceStartup;
}

int Device::GetQualityLevel() {
    return S().quality;
}
void Device::SetQualityLevel(int level) {
    S().quality = level;
}
int Device::targetFrameRate() {
    return S().targetFrameRate;
}
void Device::SetTargetFrameRate(int fps) {
    S().targetFrameRate = fps;
}
int Device::sleepTimeout() {
    return S().sleepTimeout;
}
void Device::SetSleepTimeout(int value) {
    S().sleepTimeout = value;
}

bool Device::OpenURL(std::string_view url) {
    if (!(url.starts_with("http://") || url.starts_with("https://"))) {
        Debug::LogWarning("OpenURL refused an address that is not http or https");
        return false;
    }
    Recorder::Record("urls", Value::Object{{"url", std::string(url)}});
    // With launching off, a recorded address counts as opened.
    if (!S().launchUrls) return true;
    return DevicePlatform::Launch(std::string(url));
}
void Device::SetLaunchUrls(bool launch) {
    S().launchUrls = launch;
}

void Device::Quit() {
    S().quit = true;
}
bool Device::quitRequested() {
    return S().quit;
}

void Device::Reset() {
    // This also withdraws consent and empties the host list, so both must be given again before a
    // probe can start.
    S() = DeviceState{};
}

}  // namespace velora

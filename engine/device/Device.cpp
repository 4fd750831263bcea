// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/device/Device.hpp"

#include <netdb.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <thread>

#include "engine/core/Debug.hpp"
#include "engine/core/Recorder.hpp"
#include "engine/core/Time.hpp"

extern char** environ;

namespace velora {

namespace {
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

std::atomic<int> g_probe{-1};  // -1 unknown, 0 offline, 1 online
std::mutex g_probeMutex;

int ReadMemInfoMB() {
    std::ifstream in("/proc/meminfo");
    std::string key;
    long kb = 0;
    while (in >> key >> kb) {
        if (key == "MemTotal:") return static_cast<int>(kb / 1024);
        in.ignore(256, '\n');
    }
    return 0;
}

bool CanConnect(const std::string& hostPort) {
    const auto colon = hostPort.rfind(':');
    const std::string host = hostPort.substr(0, colon);
    const std::string port = colon == std::string::npos ? "443" : hostPort.substr(colon + 1);
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* res = nullptr;
    if (getaddrinfo(host.c_str(), port.c_str(), &hints, &res) != 0) return false;
    bool ok = false;
    for (addrinfo* a = res; a && !ok; a = a->ai_next) {
        const int fd = socket(a->ai_family, a->ai_socktype, a->ai_protocol);
        if (fd < 0) continue;
        timeval tv{2, 0};
        setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
        ok = connect(fd, a->ai_addr, a->ai_addrlen) == 0;
        close(fd);
    }
    freeaddrinfo(res);
    return ok;
}

// Checks in the background so that asking never blocks a frame.
void StartProbe(std::vector<std::string> hosts) {
    std::thread([hosts = std::move(hosts)] {
        bool ok = false;
        for (const auto& h : hosts) ok = ok || CanConnect(h);
        g_probe = ok ? 1 : 0;
    }).detach();
}
}  // namespace

int Device::systemMemorySize() {
    if (S().memoryMB) return *S().memoryMB;
    static const int real = ReadMemInfoMB();
    return real;
}
void Device::OverrideMemoryMB(std::optional<int> mb) {
    S().memoryMB = mb;
}

NetworkReachability Device::internetReachability() {
    bool online;
    if (S().online) {
        online = *S().online;
    } else {
        online = S().networkAllowed && g_probe.load() == 1;
    }
    return online ? NetworkReachability::ReachableViaLocalAreaNetwork
                  : NetworkReachability::NotReachable;
}
void Device::OverrideOnline(std::optional<bool> online) {
    S().online = online;
}

void Device::SetReachabilityHosts(std::vector<std::string> hostPorts) {
    std::lock_guard lock(g_probeMutex);
    S().hosts = std::move(hostPorts);
    if (S().networkAllowed && !S().online && !S().hosts.empty()) StartProbe(S().hosts);
}

void Device::AllowNetwork() {
    if (S().networkAllowed) return;
    S().networkAllowed = true;
    Debug::Log("The player allowed the network");
    std::lock_guard lock(g_probeMutex);
    if (!S().online && !S().hosts.empty()) StartProbe(S().hosts);
}
bool Device::networkAllowed() {
    return S().networkAllowed;
}
bool Device::reachabilityKnown() {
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
    if (!S().launchUrls) return true;
    std::string arg(url);
    char* argv[] = {const_cast<char*>("xdg-open"), arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        Debug::LogWarning("xdg-open is not available to open the address");
        return false;
    }
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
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
    S() = DeviceState{};
}

}  // namespace velora

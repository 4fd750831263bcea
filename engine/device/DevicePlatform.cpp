// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/device/DevicePlatform.hpp"

#include <netdb.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "engine/core/Debug.hpp"

// Answers Device's questions on the desktop from /proc/meminfo, TCP connections and xdg-open. A
// probe runs on a detached thread and leaves its verdict in one atomic, which Online reads without
// waiting, so the answer lags behind StartProbe.
extern char** environ;

namespace velora {

namespace {
std::atomic<int> g_probe{-1};  // -1 unknown, 0 offline, 1 online

bool CanConnect(const std::string& hostPort) {
    // The last colon splits host from port. Without one, rfind gives npos, substr keeps the whole
    // text as the host and the port becomes 443.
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
        // On Linux the send timeout also limits connect, so each silent address costs at most two
        // seconds.
        timeval tv{2, 0};
        setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
        ok = connect(fd, a->ai_addr, a->ai_addrlen) == 0;
        close(fd);
    }
    freeaddrinfo(res);
    return ok;
}
}  // namespace

int DevicePlatform::MemoryMB() {
    std::ifstream in("/proc/meminfo");
    std::string key;
    long kb = 0;
    // For "MemTotal: 16384000 kB" this reads the key and the number, giving 16000 MB; ignore then
    // skips the unit on lines that do not match.
    while (in >> key >> kb) {
        if (key == "MemTotal:") return static_cast<int>(kb / 1024);
        in.ignore(256, '\n');
    }
    return 0;
}

// Checks in the background so that asking never blocks a frame.
void DevicePlatform::StartProbe(std::vector<std::string> hostPorts) {
    std::thread([hosts = std::move(hostPorts)] {
        bool ok = false;
        // The first success skips the remaining hosts; an empty list counts as offline.
        for (const auto& h : hosts) ok = ok || CanConnect(h);
        g_probe = ok ? 1 : 0;
    }).detach();
}

bool DevicePlatform::Online() {
    return g_probe.load() == 1;
}

bool DevicePlatform::Launch(const std::string& url) {
    std::string arg(url);
    char* argv[] = {const_cast<char*>("xdg-open"), arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        Debug::LogWarning("xdg-open is not available to open the address");
        return false;
    }
    // Waiting reaps the child so it does not stay a zombie, and the thread keeps the caller from
    // blocking meanwhile.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

}  // namespace velora

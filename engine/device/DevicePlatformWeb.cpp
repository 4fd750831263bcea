// SPDX-License-Identifier: GPL-3.0-or-later
// The browser: the page knows the memory and the connection, and opens addresses in a tab.
#include <emscripten/emscripten.h>

#include "engine/device/DevicePlatform.hpp"

namespace velora {

namespace {
// Browsers that do not tell (navigator.deviceMemory is Chromium's) get a mid-range phone's.
constexpr int kUnknownMemoryMB = 4096;

// navigator.deviceMemory is in GiB, rounded and capped by the browser (0.25 to 8).
EM_JS(int, velora_device_memory_mb, (), {
    var gib = typeof navigator != "undefined" ? navigator.deviceMemory : undefined;
    return typeof gib == "number" && gib > 0 ? Math.round(gib * 1024) : 0;
});

// Read on every call, so it follows the browser's online and offline events.
EM_JS(int, velora_device_online, (),
      { return typeof navigator != "undefined" && navigator.onLine ? 1 : 0; });

// "noopener": the game's page is not reachable from the opened one.
EM_JS(void, velora_device_open, (const char* url),
      { window.open(UTF8ToString(url), "_blank", "noopener"); });
}  // namespace

int DevicePlatform::MemoryMB() {
    const int mb = velora_device_memory_mb();
    return mb > 0 ? mb : kUnknownMemoryMB;
}

// The browser keeps the connection state itself: nothing to probe.
void DevicePlatform::StartProbe(std::vector<std::string>) {}

bool DevicePlatform::Online() {
    return velora_device_online() != 0;
}

bool DevicePlatform::Launch(const std::string& url) {
    velora_device_open(url.c_str());
    return true;
}

}  // namespace velora

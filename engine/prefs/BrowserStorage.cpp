// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/prefs/BrowserStorage.hpp"

#include <emscripten/emscripten.h>

#include <string>

#include "engine/core/Debug.hpp"

namespace velora {

namespace {
// Both go to BrowserStorage.js (quoted names, which a minifier keeps); without it nothing is
// kept.
EM_JS(int, velora_storage_sync, (),
      { return Module.veloraStorage && Module.veloraStorage.sync() ? 1 : 0; });

EM_JS(int, velora_storage_owned, (),
      { return Module.veloraStorage && Module.veloraStorage.owned ? 1 : 0; });

bool g_warnedUnkept = false;
}  // namespace

// BrowserStorage.js reports a failed copy here, with the file system's error number (0 when
// IndexedDB itself refused).
extern "C" EMSCRIPTEN_KEEPALIVE void velora_storage_sync_failed(int error) {
    Debug::LogWarning("The profile could not be saved to the browser's storage (error " +
                      std::to_string(error) + "); the next write tries again");
}

void BrowserStorage::Persist() {
    if (velora_storage_sync() == 0 && !g_warnedUnkept) {
        g_warnedUnkept = true;
        Debug::LogWarning(
            "The browser's storage is not available to this tab; the profile is "
            "lost when the tab closes");
    }
}

bool BrowserStorage::ownsProfile() {
    return velora_storage_owned() != 0;
}

}  // namespace velora

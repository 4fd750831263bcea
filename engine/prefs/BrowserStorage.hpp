// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The profile's folder in a browser: /data, an IndexedDB-backed file system that
// BrowserStorage.js mounts and fills from IndexedDB before main runs. Files there live in memory;
// Persist copies the folder back to IndexedDB. Only the tab that owns the profile (the first one
// open, through a Web Lock) ever copies back, so a second tab cannot overwrite the first's.
namespace velora {

class BrowserStorage {
  public:
    static constexpr const char* kDataDirectory = "/data";

    // Asks for a copy to IndexedDB. One copy runs at a time; asking during one starts one more
    // after it, so the last write always gets there. A failed copy is logged as a warning.
    static void Persist();
    // False when another tab holds the profile. A tab that owns it but could not read IndexedDB
    // plays on with a profile that is not kept (Persist warns once).
    static bool ownsProfile();
};

}  // namespace velora

// SPDX-License-Identifier: GPL-3.0-or-later
// In a browser each tab has its own copy of the folder in memory, so a lock file guards nothing:
// the tab holding the profile's Web Lock (taken by BrowserStorage.js before main) owns it.
#include "engine/prefs/BrowserStorage.hpp"
#include "engine/prefs/FolderLock.hpp"

namespace velora {

std::unique_ptr<FolderLock> FolderLock::Acquire(const std::filesystem::path& folder,
                                                std::string* error) {
    if (!BrowserStorage::ownsProfile()) {
        *error = "another tab is already playing Velora with the profile in " + folder.string();
        return nullptr;
    }
    return std::unique_ptr<FolderLock>(new FolderLock(-1));
}

FolderLock::~FolderLock() = default;

}  // namespace velora

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An advisory lock on a data folder, so two games never write one profile at once. The
// kernel drops it when the process ends, however it ends, so a crash never leaves it behind.
#include <filesystem>
#include <memory>
#include <string>

namespace velora {

class FolderLock {
  public:
    // The lock on `folder`, or nullptr with the reason in `error` (another process holds it, or
    // the lock file cannot be made).
    static std::unique_ptr<FolderLock> Acquire(const std::filesystem::path& folder,
                                               std::string* error);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

  private:
    explicit FolderLock(int fd) : fd_(fd) {}
    [[maybe_unused]] int fd_;  // -1 in a browser, where the tab's Web Lock is the lock
};

}  // namespace velora

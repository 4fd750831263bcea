// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/prefs/FolderLock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace velora {

std::unique_ptr<FolderLock> FolderLock::Acquire(const std::filesystem::path& folder,
                                                std::string* error) {
    const std::filesystem::path file = folder / "velora.lock";
    // O_CLOEXEC keeps a program started by the game from inheriting the descriptor, which would
    // hold the lock after the game ends.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        *error = "cannot create " + file.string() + ": " + std::generic_category().message(errno);
        return nullptr;
    }
    // LOCK_NB makes a held lock fail at once instead of waiting.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because close may overwrite errno.
        const int why = errno;
        ::close(fd);
        *error = why == EWOULDBLOCK
                     ? "another Velora is already using the data folder " + folder.string()
                     : "cannot lock " + file.string() + ": " + std::generic_category().message(why);
        return nullptr;
    }
    return std::unique_ptr<FolderLock>(new FolderLock(fd));
}

// Closing the descriptor releases the lock. The file stays, which blocks nobody: the lock counts,
// not the file's existence.
FolderLock::~FolderLock() {
    ::close(fd_);
}

}  // namespace velora

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads an SQLite write-ahead log the way SQLite's recovery does, to tell damage from the
// ordinary leftovers of a crash. SQLite replays frames up to the first bad checksum and drops
// the rest silently; a torn last transaction is normal, a bad frame with current frames after
// it, or a blank frame, means committed writes are being thrown away.
#include <filesystem>
#include <string>

namespace velora {

class WalCheck {
  public:
    // Empty when the log is absent, empty or sound; otherwise what is wrong with it.
    static std::string Damage(const std::filesystem::path& wal);
};

}  // namespace velora

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SQLite's own memory: every allocation SQLite makes comes from the block pool, so once a store
// has done each kind of write, writing again (a coin pickup) allocates nothing. (Debian builds
// SQLite without lookaside memory, so this is the way.)
namespace velora {

class SqliteMemory {
  public:
    // Hands SQLite these allocators; does nothing after the first call, or when SQLite is in
    // use already (then its own allocator stays).
    static void Install();
};

}  // namespace velora

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Bullet's own memory: every allocation Bullet makes (a new pair's algorithm and its child
// lists, contact manifolds, array growth) comes from the block pool, so pairs that come and go
// in a steady ride, as a car passes the bike, reuse the blocks of the pairs before them.

namespace velora::detail {

class BulletMemory {
  public:
    // Before Bullet's first allocation; does nothing after the first call.
    static void Install();
};

}  // namespace velora::detail

// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/physics/detail/BulletMemory.hpp"

#include <LinearMath/btAlignedAllocator.h>

#include "engine/core/BlockPool.hpp"

namespace velora::detail {

// Hands Bullet the block pool's functions from a static's initializer, which C++ runs once even
// with several threads calling.
void BulletMemory::Install() {
    [[maybe_unused]] static const bool installed = [] {
        btAlignedAllocSetCustom(BlockPool::Allocate, BlockPool::Free);
        return true;
    }();
}

}  // namespace velora::detail

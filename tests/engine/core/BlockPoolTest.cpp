// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/BlockPool.hpp"

namespace velora::test {
namespace {

// Checks the block allocator by size class: a parameterized test runs one allocate, fill, free and
// allocate cycle per case, and a plain test follows one block through growing and shrinking. Each
// case pairs a request with the capacity the pool must report for it. The listed capacities are
// powers of two from 32 up to 65536, and above that they equal the request.
struct SizeCase {
    std::size_t size;
    std::size_t capacity;
};

class BlockPoolSizeTest : public ::testing::TestWithParam<SizeCase> {};

// A block holds at least what was asked, aligned like malloc's, and a freed block of a pooled
// size is the one handed out next for that size.
TEST_P(BlockPoolSizeTest, HoldsTheSizeAndReusesFreedBlocks) {
    const auto [size, capacity] = GetParam();
    void* block = BlockPool::Allocate(size);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u);
    EXPECT_EQ(BlockPool::SizeOf(block), capacity);
    EXPECT_EQ(BlockPool::RoundUp(size), capacity);
    std::memset(block, 0xAB, size);
    BlockPool::Free(block);
    void* again = BlockPool::Allocate(size);
    // Blocks over 64 KiB carry no promise of the same address, so 65537 and 200000 skip this
    // check.
    if (capacity <= 64 * 1024) {
        EXPECT_EQ(again, block);
    }
    BlockPool::Free(again);
}

INSTANTIATE_TEST_SUITE_P(Sizes, BlockPoolSizeTest,
                         ::testing::Values(SizeCase{1, 32}, SizeCase{32, 32}, SizeCase{33, 64},
                                           SizeCase{1000, 1024}, SizeCase{65536, 65536},
                                           SizeCase{65537, 65537}, SizeCase{200000, 200000}));

TEST(BlockPoolTest, ReallocateKeepsTheContentsAndTheBlockWhileItFits) {
    auto* block = static_cast<unsigned char*>(BlockPool::Allocate(40));
    for (int i = 0; i < 40; ++i) block[i] = static_cast<unsigned char>(i);
    EXPECT_EQ(BlockPool::Reallocate(block, 60), block);  // 64 bytes of room
    // 100000 bytes cannot fit in the 64-byte block, so the contents move and the old pointer must
    // not be used again.
    auto* grown = static_cast<unsigned char*>(BlockPool::Reallocate(block, 100000));
    ASSERT_NE(grown, nullptr);
    std::vector<unsigned char> kept(grown, grown + 40);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(kept[static_cast<std::size_t>(i)], i);
    // 10 bytes need only the 32-byte class, so shrinking this far gives up the large block.
    auto* shrunk = static_cast<unsigned char*>(BlockPool::Reallocate(grown, 10));
    for (int i = 0; i < 10; ++i) EXPECT_EQ(shrunk[i], i);
    EXPECT_EQ(BlockPool::SizeOf(shrunk), 32u);
    BlockPool::Free(shrunk);
    EXPECT_EQ(BlockPool::Allocate(0), nullptr);
    BlockPool::Free(nullptr);
}

}  // namespace
}  // namespace velora::test

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Seeded mutations of real inputs, for fuzzing with the ordinary toolchain: bit flips, cuts,
// splices, deep nesting and the numbers and bytes that break parsers (1e400, 2^31, 0xffffffff
// in a header field). The same seed gives the same inputs.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace velora::fuzz {

class Mutator {
  public:
    explicit Mutator(std::uint64_t seed) : rng_(seed) {}

    // One of the seeds with one to five edits.
    std::string Mutate(const std::vector<std::string>& seeds);

  private:
    std::size_t Below(std::size_t n) { return n == 0 ? 0 : rng_() % n; }
    void Edit(std::string& s, const std::vector<std::string>& seeds);

    std::mt19937_64 rng_;
};

}  // namespace velora::fuzz

// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/fuzz/Mutator.hpp"

#include <array>
#include <cctype>
#include <cstring>

namespace velora::fuzz {

namespace {
// Each input starts as a copy of a randomly chosen seed and is then changed in place by a handful
// of random edits. Mutate makes the copy and hands it by reference to Edit, so later edits work on
// the result of earlier ones. Choices of seed, edit, position and replacement come from Below,
// which advances the one generator the mutator owns. Adding, dropping or reordering a draw
// therefore changes every input that follows for a given seed.
const std::vector<std::string>& Tokens() {
    // Case 5 of Edit draws only from the first twelve entries, the plain numbers up to
    // 18446744073709551616. An entry inserted among them shifts that range, so append new ones or
    // adjust the bound there.
    static const std::vector<std::string> tokens = {"1e400",
                                                    "-1e400",
                                                    "1e-400",
                                                    "-1",
                                                    "0",
                                                    "-0",
                                                    "2147483647",
                                                    "2147483648",
                                                    "-2147483649",
                                                    "4294967296",
                                                    "9223372036854775808",
                                                    "18446744073709551616",
                                                    std::string(400, '9'),
                                                    "1.5",
                                                    "NaN",
                                                    "null",
                                                    "true",
                                                    "\"\"",
                                                    "[]",
                                                    "{}",
                                                    "\"\\ud800\"",
                                                    "\"\\u0000\"",
                                                    "\xff\xfe",
                                                    std::string(200, '['),
                                                    std::string(5000, 'a'),
                                                    "\"cmd\"",
                                                    ":",
                                                    ",",
                                                    "\"",
                                                    "\\"};
    return tokens;
}

constexpr std::array<std::uint32_t, 8> kWords = {0,          1,          0x7fffffff, 0x80000000,
                                                 0xffffffff, 0x00010000, 0x7ffffffe, 0xfffffffe};
// The literal carries a terminating NUL, which is why Edit draws below sizeof kBytes - 1.
constexpr char kBytes[] = "{}[]\",:-+.eE0123456789\\ntfu \n";
}  // namespace

// The seeds must not be empty: Below(0) gives 0, and the list is indexed with it regardless.
std::string Mutator::Mutate(const std::vector<std::string>& seeds) {
    std::string s = seeds[Below(seeds.size())];
    const std::size_t edits = 1 + Below(5);
    for (std::size_t i = 0; i < edits; ++i) Edit(s, seeds);
    return s;
}

void Mutator::Edit(std::string& s, const std::vector<std::string>& seeds) {
    // The range includes s.size(), so an insertion can also land at the very end.
    const std::size_t at = Below(s.size() + 1);
    switch (Below(10)) {
        case 0:  // a bit
            if (!s.empty()) s[Below(s.size())] ^= static_cast<char>(1u << Below(8));
            break;
        case 1:  // a byte a parser cares about
            if (!s.empty()) s[Below(s.size())] = kBytes[Below(sizeof kBytes - 1)];
            break;
        case 2:
            s.insert(at, Tokens()[Below(Tokens().size())]);
            break;
        case 3:
            // The count is clipped at the end of the string, and nothing is erased when at equals
            // the size.
            s.erase(at, 1 + Below(16));
            break;
        case 4: {  // a piece repeated elsewhere
            // The piece is copied out first because the insertion moves the characters it came
            // from.
            const std::string piece = s.substr(Below(s.size() + 1), 1 + Below(64));
            s.insert(Below(s.size() + 1), piece);
            break;
        }
        case 5: {  // a number swapped for a hostile one
            std::size_t d = s.find_first_of("0123456789", at);
            // With no digit from at onwards, the search starts again from the front.
            if (d == std::string::npos) d = s.find_first_of("0123456789");
            if (d == std::string::npos) break;
            std::size_t end = d;
            // The run takes digits and dots but no sign or exponent: with at 0, "-12.5e3" loses
            // "12.5", and the token 1e400 makes it "-1e400e3".
            while (end < s.size() &&
                   (std::isdigit(static_cast<unsigned char>(s[end])) || s[end] == '.'))
                ++end;
            s.replace(d, end - d, Tokens()[Below(12)]);
            break;
        }
        case 6:
            s.resize(at);
            break;
        case 7: {  // a piece of another seed
            const std::string& other = seeds[Below(seeds.size())];
            s.insert(at, other.substr(Below(other.size() + 1), 1 + Below(256)));
            break;
        }
        case 8: {  // a piece nested deep
            const std::size_t depth = 1 + Below(120);
            const std::size_t len = Below(s.size() - std::min(at, s.size()) + 1);
            // The closing brackets go in first so that at stays valid for the opening ones. With
            // "abcd", at 1, len 2 and depth 2 the result is "a[[bc]]d".
            s.insert(at + len, std::string(depth, ']'));
            s.insert(at, std::string(depth, '['));
            break;
        }
        case 9: {  // a 32-bit field, most often in a header
            if (s.size() < 4) break;
            // A four-byte write can start at s.size() - 3 places: 10 bytes allow offsets 0 to 6.
            // About half the draws keep the start within the first 64.
            const std::size_t limit =
                Below(2) ? std::min<std::size_t>(s.size() - 3, 64) : s.size() - 3;
            const std::uint32_t w = kWords[Below(kWords.size())];
            std::memcpy(s.data() + Below(limit), &w, 4);
            break;
        }
    }
}

}  // namespace velora::fuzz

// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/prefs/WalCheck.hpp"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace velora {

namespace {
constexpr std::size_t kHeaderBytes = 32;
constexpr std::size_t kFrameHeaderBytes = 24;
constexpr std::uint32_t kMagic = 0x377f0682;  // the low bit says big-endian checksums

std::uint32_t BigEndian(const unsigned char* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

std::uint32_t LittleEndian(const unsigned char* p) {
    return std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
}

// SQLite's running checksum over 8-byte steps.
struct Checksum {
    bool bigEndian;
    std::uint32_t s0 = 0, s1 = 0;
    void Add(const unsigned char* data, std::size_t bytes) {
        for (std::size_t i = 0; i + 8 <= bytes; i += 8) {
            const auto word = [&](std::size_t at) {
                return bigEndian ? BigEndian(data + at) : LittleEndian(data + at);
            };
            s0 += word(i) + s1;
            s1 += word(i + 4) + s0;
        }
    }
    bool Matches(const unsigned char* stored) const {
        return s0 == BigEndian(stored) && s1 == BigEndian(stored + 4);
    }
};
}  // namespace

std::string WalCheck::Damage(const std::filesystem::path& wal) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(wal, ec) || std::filesystem::file_size(wal, ec) == 0)
        return {};
    std::ifstream in(wal, std::ios::binary);
    const std::vector<unsigned char> log((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
    if (log.empty()) return {};
    if (log.size() < kHeaderBytes) return "its header is cut short";
    const std::uint32_t magic = BigEndian(log.data());
    if ((magic & ~1u) != kMagic) return "it does not start as a write-ahead log";
    std::uint32_t pageSize = BigEndian(log.data() + 8);
    if (pageSize == 1) pageSize = 65536;
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
        return "its header names an impossible page size";
    Checksum sum{(magic & 1) != 0};
    sum.Add(log.data(), 24);
    if (!sum.Matches(log.data() + 24)) return "its header checksum does not match";

    const unsigned char* salts = log.data() + 16;
    const std::size_t frameBytes = kFrameHeaderBytes + pageSize;
    // SQLite stops at the first frame with other salts or a bad checksum. Frames with other
    // salts are left from an earlier pass over the file and never carry the current salts, so
    // a current frame after the stop point is a committed write the replay will drop.
    std::size_t stop = 0;  // 1-based frame where the replay stops; 0 while all are sound
    for (std::size_t at = kHeaderBytes, n = 1; at + frameBytes <= log.size();
         at += frameBytes, ++n) {
        const unsigned char* frame = log.data() + at;
        // A killed write leaves real bytes; zeros where a frame starts are a damaged disk.
        if (std::all_of(frame, frame + kFrameHeaderBytes, [](unsigned char b) { return b == 0; }))
            return "frame " + std::to_string(n) + " is blank";
        const bool current = BigEndian(frame + 8) == BigEndian(salts) &&
                             BigEndian(frame + 12) == BigEndian(salts + 4);
        if (stop != 0) {
            if (current)
                return "frame " + std::to_string(stop) + " is damaged and later frames follow it";
            continue;
        }
        if (!current) {
            stop = n;
            continue;
        }
        sum.Add(frame, 8);
        sum.Add(frame + kFrameHeaderBytes, pageSize);
        if (!sum.Matches(frame + 16)) stop = n;
    }
    return {};
}

}  // namespace velora

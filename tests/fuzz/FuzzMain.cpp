// SPDX-License-Identifier: GPL-3.0-or-later
// A seeded mutation loop over the real inputs, bounded in time, built with the ordinary
// toolchain and run under the sanitizers in CI:
//   velora_fuzz protocol --seconds 10
//   velora_fuzz asset missions.json --seconds 10
//   velora_fuzz asset sounds/engine_loop.wav --replay last-input.bin
// Each input is written to <target>.last before it runs, so a crash the sanitizers stop
// leaves the input behind; an exception other than the expected answer fails at once.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/fuzz/AssetTarget.hpp"
#include "tests/fuzz/Mutator.hpp"
#include "tests/fuzz/ProtocolTarget.hpp"

namespace fs = std::filesystem;
using velora::fuzz::AssetTarget;
using velora::fuzz::Mutator;
using velora::fuzz::ProtocolTarget;

namespace {

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The example session of the protocol's reference: every line a client sends there.
std::vector<std::string> ProtocolSeeds(const fs::path& source) {
    std::vector<std::string> seeds;
    std::ifstream in(source / "docs/automation.md");
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("> ")) seeds.push_back(line.substr(2));
    return seeds;
}

// The real file; a sound target takes every sound as a seed.
std::vector<std::string> AssetSeeds(const fs::path& assets, const std::string& relative) {
    if (fs::path(relative).extension() == ".json") return {ReadFile(assets / relative)};
    std::vector<std::string> seeds;
    for (const auto& entry : fs::directory_iterator(assets / "sounds"))
        if (entry.path().extension() == ".wav") seeds.push_back(ReadFile(entry.path()));
    return seeds;
}

int Usage() {
    std::cerr << "usage: velora_fuzz protocol|asset <file under assets/> [--seconds S] "
                 "[--seed N] [--replay FILE]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return Usage();
    const std::string kind = args[0];
    std::string file, replay;
    double seconds = 5;
    std::uint64_t seed = 1;
    std::size_t i = 1;
    if (kind == "asset") {
        if (args.size() < 2) return Usage();
        file = args[1];
        i = 2;
    } else if (kind != "protocol") {
        return Usage();
    }
    for (; i + 1 < args.size(); i += 2) {
        if (args[i] == "--seconds")
            seconds = std::stod(args[i + 1]);
        else if (args[i] == "--seed")
            seed = std::stoull(args[i + 1]);
        else if (args[i] == "--replay")
            replay = args[i + 1];
        else
            return Usage();
    }
    const fs::path source = VELORA_SOURCE_DIR;
    const fs::path assets = source / "assets";

    std::vector<std::string> seeds;
    std::function<void(const std::string&)> run;
    std::unique_ptr<ProtocolTarget> protocol;
    std::unique_ptr<AssetTarget> asset;
    if (kind == "protocol") {
        seeds = ProtocolSeeds(source);
        protocol = std::make_unique<ProtocolTarget>(assets);
        run = [&](const std::string& input) { protocol->Run(input); };
    } else {
        seeds = AssetSeeds(assets, file);
        asset = std::make_unique<AssetTarget>(assets, file);
        run = [&](const std::string& input) { asset->Run(input); };
    }
    if (seeds.empty()) {
        std::cerr << "velora_fuzz: no seeds for " << kind << ' ' << file << '\n';
        return 2;
    }
    if (!replay.empty()) {
        run(ReadFile(replay));
        return 0;
    }

    const std::string name = kind == "protocol" ? kind : fs::path(file).filename().string();
    const fs::path last = name + ".last";
    Mutator mutator(seed);
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    std::size_t runs = 0;
    for (const std::string& s : seeds) run(s);  // the real inputs must pass as they are
    while (std::chrono::steady_clock::now() < end) {
        const std::string input = mutator.Mutate(seeds);
        std::ofstream(last, std::ios::binary | std::ios::trunc) << input;
        try {
            run(input);
        } catch (const std::exception& e) {
            std::cerr << "velora_fuzz: " << name << ": input " << runs << " threw: " << e.what()
                      << " (kept in " << fs::absolute(last).string() << ")\n";
            return 1;
        }
        ++runs;
    }
    fs::remove(last);
    std::cout << "velora_fuzz: " << name << ": " << runs << " inputs in " << seconds << " s (seed "
              << seed << "), no failure\n";
    return 0;
}

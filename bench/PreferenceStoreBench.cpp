// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/prefs/PreferenceStore.hpp"

namespace velora {
namespace {

namespace fs = std::filesystem;

// Times single integer writes and reads against a real preference store on disk. Each benchmark
// builds its own BenchStore before the timed loop, so opening the store is not measured, then
// cycles through one fixed set of keys.
constexpr int kKeys = 64;

// A real store in a temporary directory, removed when the run ends.
class BenchStore {
  public:
    BenchStore() {
        // mkdtemp overwrites the trailing X's in place, so the name must sit in a mutable string;
        // afterwards it holds the real directory.
        std::string pattern = (fs::temp_directory_path() / "velora-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        dir_ = pattern;
        std::string error;
        store_ = PreferenceStore::Open(dir_ / "profile.db", &error);
        if (!store_) throw std::runtime_error(error);
        for (int n = 0; n < kKeys; ++n) keys_.push_back("key" + std::to_string(n));
    }
    ~BenchStore() {
        // The store goes before its directory does. The error_code overload keeps a failed removal
        // from throwing out of the destructor.
        store_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    PreferenceStore& store() { return *store_; }
    // Wraps round the ready-made names, so 64 gives "key0" again and no string is built while
    // timing.
    const std::string& key(int n) const { return keys_[n % kKeys]; }

  private:
    fs::path dir_;
    std::unique_ptr<PreferenceStore> store_;
    std::vector<std::string> keys_;
};

// Each write is its own committed transaction, as the game issues them.
void BM_PreferenceSetInt(benchmark::State& state) {
    BenchStore bench;
    int n = 0;
    for (auto _ : state) {
        if (!bench.store().SetInt(bench.key(n), n)) state.SkipWithError("write failed");
        ++n;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PreferenceSetInt)->UseRealTime();  // the time spent in I/O counts

void BM_PreferenceGetInt(benchmark::State& state) {
    BenchStore bench;
    // Every key is written first, so the timed reads look up keys that were set.
    for (int n = 0; n < kKeys; ++n) bench.store().SetInt(bench.key(n), n);
    int n = 0;
    for (auto _ : state) benchmark::DoNotOptimize(bench.store().GetInt(bench.key(n++)));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PreferenceGetInt);

}  // namespace
}  // namespace velora

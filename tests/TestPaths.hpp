// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where tests find the game binary and the shipped assets: VELORA_BIN / VELORA_ASSETS when set,
// else the build's own folders.
#include <cstdlib>
#include <filesystem>

namespace velora::test {

inline std::filesystem::path FromEnvOr(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    return value && *value ? value : fallback;
}
inline std::filesystem::path BinDir() {
    return FromEnvOr("VELORA_BIN", VELORA_TEST_BIN_DIR);
}
inline std::filesystem::path AssetsDir() {
    return FromEnvOr("VELORA_ASSETS", VELORA_TEST_ASSETS_DIR);
}

}  // namespace velora::test

// SPDX-License-Identifier: GPL-3.0-or-later
#include "apps/velora/AssetsLocator.hpp"

#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace velora {

namespace {
// The error_code overload keeps a missing or unreadable folder from throwing; it counts as holding
// no data.
bool HoldsData(const fs::path& dir) {
    std::error_code ec;
    return fs::is_regular_file(dir / "startup.json", ec);
}
}  // namespace

fs::path AssetsLocator::Find(const fs::path& binaryDir) {
    const fs::path installed = (binaryDir / VELORA_DATA_FROM_BIN).lexically_normal();
    if (HoldsData(installed)) return installed;
    std::ifstream marker(binaryDir / "velora-assets.path");
    std::string line;
    // The read is tested first, so with no marker file nothing further is checked and the
    // installed path is returned.
    if (std::getline(marker, line) && HoldsData(line)) return line;
    return installed;
}

fs::path AssetsLocator::BinaryDir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // Where the link cannot be read, the working directory stands in.
    return ec ? fs::current_path(ec) : exe.parent_path();
}

}  // namespace velora

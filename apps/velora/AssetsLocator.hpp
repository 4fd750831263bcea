// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finds the game's data folder from where the binary lies, so an installed tree works from any
// prefix and no build path is compiled in.
#include <filesystem>

namespace velora {

class AssetsLocator {
  public:
    // The installed folder (`<bin>/../share/velora`) when it holds the data; else the folder
    // named by `velora-assets.path` beside the binary (the build tree's marker); else the
    // installed folder, so the content loader names what is missing.
    static std::filesystem::path Find(const std::filesystem::path& binaryDir);
    // The folder of the running binary.
    static std::filesystem::path BinaryDir();
};

}  // namespace velora

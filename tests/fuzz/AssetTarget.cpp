// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/fuzz/AssetTarget.hpp"

#include <stdlib.h>

#include <fstream>

#include "engine/audio/AudioClip.hpp"
#include "engine/content/AssetReader.hpp"
#include "engine/core/Debug.hpp"
#include "engine/services/AdsSettings.hpp"
#include "engine/services/ServicesSettings.hpp"
#include "game/content/GameContent.hpp"

namespace velora::fuzz {

namespace fs = std::filesystem;

// Copies the assets to a temporary directory, makes that copy the asset root, and on each run
// overwrites one file in it before loading, so the originals stay untouched.
AssetTarget::AssetTarget(const fs::path& assets, std::string relative)
    : relative_(std::move(relative)) {
    std::string pattern = (fs::temp_directory_path() / "velora-fuzz-XXXXXX").string();
    // Replaces the X's in the string itself, so the pattern becomes the real path.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
    fs::copy(assets, root_, fs::copy_options::recursive);
    Debug::SetQuiet(true);
    Assets::SetRoot(root_);
}

AssetTarget::~AssetTarget() {
    // With an error code the removal does not throw for file errors, which in a destructor would
    // end the process.
    std::error_code ec;
    fs::remove_all(root_, ec);
}

void AssetTarget::Run(const std::string& bytes) {
    const fs::path file = root_ / relative_;
    // The temporary stream closes at the end of this statement, so the bytes are written before
    // anything loads them.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    if (file.extension() != ".json") {
        std::string why;
        AudioClip::Decode(file, why);
        return;
    }
    try {
        GameContent::Load();
        AdsSettings::Load();
        ServicesSettings::Load();
    } catch (const ContentError&) {
        // the answer a broken file gets: start-up stops with exit code 2
    }
}

}  // namespace velora::fuzz

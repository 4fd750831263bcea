// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/acceptance/ScratchDir.hpp"

#include <stdlib.h>

#include <stdexcept>
#include <string>

namespace velora::acceptance {

namespace fs = std::filesystem;

// Makes a uniquely named directory under the system's temporary path on construction and deletes
// the whole tree on destruction.
ScratchDir::ScratchDir() {
    std::string pattern = (fs::temp_directory_path() / "velora-acceptance-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch directory");
    path_ = pattern;
}

ScratchDir::~ScratchDir() {
    // Taking the error code keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

}  // namespace velora::acceptance

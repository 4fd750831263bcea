// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One asset file of a copy of the real assets, replaced by each input and loaded the way
// start-up loads it: every file through the whole content load (files refer to each other),
// a sound through the clip decoder. Content errors are the expected answer; anything else
// escapes to the driver.
#include <filesystem>
#include <string>

namespace velora::fuzz {

class AssetTarget {
  public:
    AssetTarget(const std::filesystem::path& assets, std::string relative);
    ~AssetTarget();

    void Run(const std::string& bytes);

  private:
    std::filesystem::path root_;
    std::string relative_;
};

}  // namespace velora::fuzz

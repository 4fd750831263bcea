// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sound slots of sounds/clips.json by their place in it ("vehicle.horn",
// "music.gameplay[1]", "soundClips[7]"), so other assets name clips instead of files.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/AssetReader.hpp"

namespace velora {

class ClipCatalog {
  public:
    static ClipCatalog Load();  // throws ContentError

    // Reads a required slot name at `key` and gives its file name under sounds/.
    void Require(ObjectReader& r, std::string_view key, std::string& file) const;
    void RequireList(ObjectReader& r, std::string_view key, std::vector<std::string>& files) const;

  private:
    std::string Resolve(const ObjectReader& r, const std::string& path,
                        const std::string& slot) const;
    void Collect(const Value& v, const std::string& path);

    std::map<std::string, std::string, std::less<>> files_;
};

}  // namespace velora

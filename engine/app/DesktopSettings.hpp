// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop game's own settings, apart from the profile: the window's size and full-screen
// state and the riding keys, in one small JSON file ($XDG_CONFIG_HOME/velora/settings.json).
// Written whole to a temporary file and renamed over the old one, so a crash mid-write leaves
// the old file. A file that cannot be read is kept aside (settings.json.corrupt-<time>) with one
// log line, and the defaults are used. Members this build does not know are kept as they are.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velora {

class DesktopSettings {
  public:
    struct Window {
        int width = 0;  // 0: never set
        int height = 0;
        bool fullscreen = false;
    };

    Window window;
    // Keys per riding action id ("throttle": ["W", "Up"]); only what the player changed.
    std::map<std::string, std::vector<std::string>> keys;

    // Where the file lives: under the data folder when one is given (so tests and portable
    // installs keep everything together), else $XDG_CONFIG_HOME/velora, else ~/.config/velora.
    static std::filesystem::path PathFor(const std::filesystem::path& dataDir);

    // The settings in `file`; defaults when it is missing. A broken file is moved aside and
    // `keptAside` says where.
    static DesktopSettings Load(const std::filesystem::path& file,
                                std::filesystem::path* keptAside = nullptr);
    // False with a reason when the folder or file cannot be written.
    bool Save(const std::filesystem::path& file, std::string* error = nullptr) const;

  private:
    std::map<std::string, std::string> unknown_;  // member name -> its JSON text
};

}  // namespace velora

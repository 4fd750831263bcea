// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop settings file as one launch uses it: read at start (the keys go into
// KeyBindings, the window's size and full-screen state into the window's options unless the
// command line says otherwise), and written again whenever the player rebinds a key, resizes
// the window or switches full screen.
#include <filesystem>

#include "engine/app/DesktopSettings.hpp"
#include "engine/core/Event.hpp"

namespace velora {

struct HostOptions;
class SdlHost;

class SettingsFile {
  public:
    explicit SettingsFile(const std::filesystem::path& dataDir);
    ~SettingsFile();
    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;

    // The remembered window, before the command line's --window and --fullscreen.
    void ApplyWindow(HostOptions& options) const;
    // Keeps the window's size and full-screen state from now on.
    void Watch(SdlHost& window);

    const std::filesystem::path& path() const { return path_; }

  private:
    void KeysChanged();
    void Save();

    std::filesystem::path path_;
    DesktopSettings settings_;
    EventHandle keysChanged_{};
};

}  // namespace velora

// SPDX-License-Identifier: GPL-3.0-or-later
#include "apps/velora/SettingsFile.hpp"

#include "engine/app/Host.hpp"
#include "engine/core/Debug.hpp"
#include "engine/vehicle/KeyBindings.hpp"

#if VELORA_WITH_RENDER
#include "engine/render/SdlHost.hpp"
#endif

namespace velora {

namespace {
// Only what the player changed is written, so new default keys reach them in a later build.
void Load(const std::map<std::string, std::vector<std::string>>& keys) {
    // An unknown id or a refused list is skipped with a warning and the rest still load. Set is
    // reached only for a known action.
    for (const auto& [id, list] : keys) {
        const auto action = KeyBindings::FromId(id);
        if (!action || !KeyBindings::Set(*action, list))
            Debug::LogWarning("The settings' keys for '" + id + "' are ignored");
    }
}
}  // namespace

SettingsFile::SettingsFile(const std::filesystem::path& dataDir)
    : path_(DesktopSettings::PathFor(dataDir)), settings_(DesktopSettings::Load(path_)) {
    // Defaults come first, so actions absent from the file get them. The handler is added last;
    // otherwise loading the keys could itself trigger a save.
    KeyBindings::ResetToDefaults();
    Load(settings_.keys);
    keysChanged_ = KeyBindings::changed().Add([this] { KeysChanged(); });
}

SettingsFile::~SettingsFile() {
    // The handler captures this, so it must not outlive the object.
    KeyBindings::changed().Remove(keysChanged_);
}

void SettingsFile::ApplyWindow(HostOptions& options) const {
    // The size is used only when both sides are positive; otherwise the options keep their own.
    if (settings_.window.width > 0 && settings_.window.height > 0) {
        options.width = settings_.window.width;
        options.height = settings_.window.height;
    }
    options.fullscreen = settings_.window.fullscreen;
}

void SettingsFile::Watch([[maybe_unused]] SdlHost& window) {
#if VELORA_WITH_RENDER
    window.OnWindowChanged([this](int width, int height, bool fullscreen) {
        settings_.window = {width, height, fullscreen};
        Save();
    });
#endif
}

void SettingsFile::KeysChanged() {
    // Clearing first lets a key that was set back to its default drop out of the file.
    settings_.keys.clear();
    for (KeyBindings::Action a : KeyBindings::kActions)
        if (KeyBindings::Keys(a) != KeyBindings::Defaults(a))
            settings_.keys[std::string(KeyBindings::Id(a))] = KeyBindings::Keys(a);
    Save();
}

void SettingsFile::Save() {
    std::string error;
    // A failed save is only logged; the new settings still hold for this run.
    if (!settings_.Save(path_, &error)) Debug::LogWarning("The settings were not saved: " + error);
}

}  // namespace velora

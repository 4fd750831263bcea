// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/app/DesktopSettings.hpp"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/Debug.hpp"
#include "engine/core/Json.hpp"

namespace fs = std::filesystem;
using nlohmann::json;

namespace velora {

namespace {
// Finds, reads and writes the JSON file of window and key settings. Load gives defaults when the
// file cannot be opened, and tries to move one it cannot read aside so that a later Save does not
// overwrite it. Members with other names are held as text in `unknown_` and written back by Save.
constexpr const char* kWindow = "window";
constexpr const char* kKeys = "keys";

// Width and height are required and fullscreen is optional. Whatever throws here or in ReadKeys
// makes Load reject the whole file, not just this member.
void ReadWindow(const json& w, DesktopSettings::Window& out) {
    const int width = w.at("width").get<int>();
    const int height = w.at("height").get<int>();
    if (width < 1 || height < 1) throw std::invalid_argument("window size must be at least 1x1");
    out = {width, height, w.value("fullscreen", false)};
}

void ReadKeys(const json& k, std::map<std::string, std::vector<std::string>>& out) {
    for (const auto& [action, list] : k.items()) out[action] = list.get<std::vector<std::string>>();
}

// A settings file is a few hundred bytes; one far larger is not ours to hold in memory.
constexpr std::size_t kMaxFileBytes = 64 * 1024;

std::string ReadBounded(std::istream& in) {
    // Room for one byte over the limit tells a file of exactly 65536 bytes, which passes, from a
    // longer one, without reading the rest.
    std::string text(kMaxFileBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxFileBytes)
        throw std::length_error("larger than " + std::to_string(kMaxFileBytes) + " bytes");
    return text;
}

// settings.json.corrupt-<seconds since 1970>, numbered when one from that second exists.
fs::path KeptAsideName(const fs::path& file) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const std::string base =
        file.string() + ".corrupt-" +
        std::to_string(std::chrono::duration_cast<std::chrono::seconds>(now).count());
    fs::path name = base;
    // The first clash within a second gets "-2", the next "-3".
    for (int n = 2; fs::exists(name); ++n) name = base + "-" + std::to_string(n);
    return name;
}
}  // namespace

// An explicit data directory wins, then XDG_CONFIG_HOME, then HOME. A variable set to nothing
// counts as unset, and the last resort is relative to the working directory.
fs::path DesktopSettings::PathFor(const fs::path& dataDir) {
    if (!dataDir.empty()) return dataDir / "settings.json";
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        return fs::path(xdg) / "velora" / "settings.json";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".config" / "velora" / "settings.json";
    return "velora-settings.json";
}

DesktopSettings DesktopSettings::Load(const fs::path& file, fs::path* keptAside) {
    DesktopSettings s;
    std::ifstream in(file, std::ios::binary);
    // A file that does not open is not treated as corrupt: nothing is renamed and `keptAside` is
    // left untouched.
    if (!in) return s;
    try {
        const std::string text = ReadBounded(in);
        // Bounded first: the tree below is copied out by recursion, which deep nesting overflows.
        Json::Parse(text);
        const json doc = json::parse(text);
        if (!doc.is_object()) throw std::invalid_argument("not a JSON object");
        for (const auto& [name, value] : doc.items()) {
            if (name == kWindow)
                ReadWindow(value, s.window);
            else if (name == kKeys)
                ReadKeys(value, s.keys);
            else
                s.unknown_[name] = value.dump();
        }
        return s;
    } catch (const std::exception& e) {
        // Closed before the rename, which some platforms refuse for an open file.
        in.close();
        const fs::path aside = KeptAsideName(file);
        std::error_code ec;
        fs::rename(file, aside, ec);
        Debug::LogWarning("The settings file " + file.string() + " could not be read (" + e.what() +
                          "); it was kept as " + aside.string() + " and the defaults are used");
        // An empty path tells the caller that the rename failed.
        if (keptAside) *keptAside = ec ? fs::path() : aside;
        // A fresh object, since `s` may already hold members read before the error.
        return DesktopSettings{};
    }
}

bool DesktopSettings::Save(const fs::path& file, std::string* error) const {
    json doc = json::object();
    for (const auto& [name, text] : unknown_) doc[name] = json::parse(text);
    // A size that was never set is left out; written as 0, it would make ReadWindow reject the
    // file at the next Load.
    if (window.width > 0 && window.height > 0)
        doc[kWindow] = {
            {"width", window.width}, {"height", window.height}, {"fullscreen", window.fullscreen}};
    if (!keys.empty()) doc[kKeys] = keys;

    std::error_code ec;
    // A failure here is not checked, as opening the temporary file then fails and reports it.
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    // Kept beside the target so the rename stays within one filesystem.
    const fs::path temp = file.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << doc.dump(2) << '\n';
        // Pushes buffered text out, so that a full disk shows in the check below. The block then
        // closes the file before the rename.
        out.flush();
        if (!out) {
            if (error) *error = "cannot write " + temp.string();
            fs::remove(temp, ec);
            return false;
        }
    }
    fs::rename(temp, file, ec);
    if (ec) {
        // The message is taken before the removal below reuses `ec`.
        if (error) *error = "cannot replace " + file.string() + ": " + ec.message();
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace velora

// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/content/ClipCatalog.hpp"

#include "game/content/ContentReading.hpp"

namespace velora {

namespace {
// Flattens the nested sounds/clips.json into one map from slot path to file name, so that other
// loaders can name a clip by its slot. Load parses the file and hands the root to Collect, which
// walks it recursively and fills the map. Require and RequireList later read slot names from
// another asset and pass them to Resolve, which looks up the file and checks that it exists. A bad
// slot is therefore reported at the place in the asset that named it. This limit shortens only the
// text of that error, never the lookup.
constexpr std::size_t kLongestName = 255;  // of a name quoted in an error
}  // namespace

ClipCatalog ClipCatalog::Load() {
    std::string path;
    const Value doc = content::LoadFile("sounds/clips.json", path);
    // Collect would accept any kind of value: a lone string at the top would be stored under the
    // empty path, and a number would give an empty catalogue.
    if (!doc.isObject()) throw ContentError(path + ": at the top level: expected an object");
    ClipCatalog c;
    c.Collect(doc, "");
    return c;
}

// {"music": {"gameplay": ["a", "b"]}} stores "a" under "music.gameplay[0]" and "b" under
// "music.gameplay[1]". Numbers, booleans and nulls are skipped, so their paths are unknown slots
// later.
void ClipCatalog::Collect(const Value& v, const std::string& path) {
    if (v.isString()) {
        files_[path] = v.asString();
    } else if (v.isArray()) {
        for (std::size_t i = 0; i < v.asArray().size(); ++i)
            Collect(v.asArray()[i], path + "[" + std::to_string(i) + "]");
    } else if (v.isObject()) {
        for (const auto& [k, child] : v.asObject())
            Collect(child, path.empty() ? k : path + "." + k);
    }
}

std::string ClipCatalog::Resolve(const ObjectReader& r, const std::string& path,
                                 const std::string& slot) const {
    // Only paths that end at a string are in the map, so "music.gameplay" fails when it is a list;
    // an entry of it must be named.
    const auto it = files_.find(slot);
    if (it == files_.end())
        r.Fail(
            path,
            "a clip slot of sounds/clips.json such as \"vehicle.horn\" or \"music.gameplay[0]\"");
    const std::string& name = it->second;
    if (!Assets::IsFile("sounds/" + name))
        r.Fail(path,
               "a clip whose file exists (sounds/" + name.substr(0, kLongestName) + " is missing)");
    return it->second;
}

void ClipCatalog::Require(ObjectReader& r, std::string_view key, std::string& file) const {
    std::string slot;
    r.Require(key, slot);
    file = Resolve(r, r.Child(key), slot);
}

// Keeps the authored order and any repeated slot, and an error names the index of the bad entry.
void ClipCatalog::RequireList(ObjectReader& r, std::string_view key,
                              std::vector<std::string>& files) const {
    std::vector<std::string> slots;
    r.Require(key, slots);
    content::Check(r, !slots.empty(), key, "at least one clip slot");
    files.clear();
    for (std::size_t i = 0; i < slots.size(); ++i)
        files.push_back(Resolve(r, r.Child(key) + "[" + std::to_string(i) + "]", slots[i]));
}

}  // namespace velora

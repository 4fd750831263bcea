// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/physics/LayerMask.hpp"

#include <array>

namespace velora {

namespace {
// Keeps one table of layer names, built on first use, which the lookups read and SetLayerName
// changes. Bit guards the indexing, so an out-of-range layer reads as the empty name and is
// ignored on writing.
std::array<std::string, LayerMask::kLayerCount>& Names() {
    static std::array<std::string, LayerMask::kLayerCount> names = [] {
        std::array<std::string, LayerMask::kLayerCount> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so an empty name would otherwise match layer 3.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < kLayerCount; ++i)
        if (names[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

const std::string& LayerMask::LayerToName(int layer) {
    static const std::string none;
    return Bit(layer) ? Names()[static_cast<std::size_t>(layer)] : none;
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (Bit(layer)) Names()[static_cast<std::size_t>(layer)] = std::move(name);
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    unsigned mask = 0;
    // An unknown name gives -1, whose Bit is 0; "Water" and "UI" give 16 | 32 = 48.
    for (std::string_view n : names) mask |= Bit(NameToLayer(n));
    return static_cast<int>(mask);
}

}  // namespace velora

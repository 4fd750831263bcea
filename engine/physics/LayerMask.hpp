// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Names of the 32 object layers. Like the project settings they stand for, they outlive
// Runtime::Reset: the game names its layers once at start-up.
#include <initializer_list>
#include <string>
#include <string_view>

namespace velora {

class LayerMask {
  public:
    static constexpr int kLayerCount = 32;

    // -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // "" for an unnamed or out-of-range layer.
    static const std::string& LayerToName(int layer);
    static void SetLayerName(int layer, std::string name);
    // The mask of every named layer; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    // The single bit of a layer, or 0 outside 0..31.
    static unsigned Bit(int layer) { return layer >= 0 && layer < kLayerCount ? 1u << layer : 0u; }
};

}  // namespace velora

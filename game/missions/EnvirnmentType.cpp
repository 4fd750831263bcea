// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/missions/EnvirnmentType.hpp"

namespace velora {

// Uses the enumeration value as an index into the name table; a negative value becomes a huge
// index and so also gives the empty text.
std::string_view ToString(EnvirnmentType type) {
    const auto i = static_cast<std::size_t>(type);
    return i < kEnvirnmentTypeNames.size() ? kEnvirnmentTypeNames[i] : std::string_view{};
}

}  // namespace velora

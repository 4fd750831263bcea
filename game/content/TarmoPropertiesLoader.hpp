// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Zun_Assets/Zun_TarmoProperties.json: the global ride settings.
#include "game/content/ClipCatalog.hpp"
#include "game/run/Zun_TarmoProperties.hpp"

namespace velora {

class TarmoPropertiesLoader {
  public:
    static constexpr const char* kFile = "Zun_Assets/Zun_TarmoProperties.json";
    static Zun_TarmoProperties Load(const ClipCatalog& clips);  // throws ContentError
};

}  // namespace velora

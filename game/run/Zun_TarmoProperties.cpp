// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/run/Zun_TarmoProperties.hpp"

#include "game/content/GameContent.hpp"

namespace velora {

// Copies the loaded content's settings on the first call, so later changes leave the content
// untouched.
Zun_TarmoProperties& Zun_TarmoProperties::Shared() {
    static Zun_TarmoProperties shared = GameContent::Get().tarmoProperties;
    return shared;
}

}  // namespace velora

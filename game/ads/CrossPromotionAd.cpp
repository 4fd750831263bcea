// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/ads/CrossPromotionAd.hpp"

#include "engine/core/Reflect.hpp"

namespace velora {

// Exposes a promoted app's title, icon and address as reflected fields.
void CrossPromotionAd::Describe(Reflector& r) {
    VELORA_FIELDS(r, title, icon, url);
}

}  // namespace velora

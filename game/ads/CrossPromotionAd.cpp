// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/ads/CrossPromotionAd.hpp"

#include "engine/core/Reflect.hpp"

namespace velora {

void CrossPromotionAd::Describe(Reflector& r) {
    r.Field("title", title);
    r.Field("icon", icon);
    r.Field("url", url);
}

}  // namespace velora

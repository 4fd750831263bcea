// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

namespace velora {

class Reflector;

// One promoted app of the cross-promotion slot.
struct CrossPromotionAd {
    std::string title;  // shown under the icon and reported to analytics
    std::string icon;   // sprite name
    std::string url;    // opened on a tap
    void Describe(Reflector& r);
};

}  // namespace velora

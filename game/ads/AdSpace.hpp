// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where ads sit on the 1920x1080 canvas, for the screens that lay themselves out around them:
// the banners on screen now (as the ad network places them) and the banner backdrop, and the
// spot the rectangle banner takes when the pause menu or the results ask for it.
#include <vector>

#include "engine/services/AdMobTypes.hpp"
#include "engine/ui/RectTransform.hpp"

namespace velora {

class AdSpace {
  public:
    // The canvas point a banner at `position` is anchored to (0..1 on each axis).
    static Vector2 AnchorOf(AdPosition position);
    // A banner of `size` at `position`, inside the canvas edge the SDK anchors it to.
    static Rect BannerRect(AdSize size, AdPosition position);
    // The banners on screen and the backdrop, when shown.
    static std::vector<Rect> Covered();
    // The standard banner's strip along the top is in use: a banner or its backdrop shows there.
    static bool TopBandTaken();
    // The rectangle banner's spot, from the ad settings and the manager's authored position.
    static Rect RectangleBanner();
    // The widest part of the canvas beside the rectangle banner's spot, less a margin.
    static Rect BesideRectangleBanner();
};

}  // namespace velora

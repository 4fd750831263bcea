// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What each quality level (0 low .. 2 high) draws.

namespace velora {

struct RenderQuality {
    int maxLocalLights = 8;     // point and spot lights beside the sun
    float particleRate = 1;     // share of each system's emission that is drawn
    bool projectors = true;     // light pools under the bikes
    bool renderTargets = true;  // mirror cameras
    int targetInterval = 2;     // frames between redraws of a mirror camera
    bool halos = true;          // glows around lamps
    float drawDistance = 1;     // share of each camera's far plane that is drawn

    static RenderQuality ForLevel(int level);
};

}  // namespace velora

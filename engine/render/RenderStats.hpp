// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the last frame cost: draw calls and what was drawn or skipped.

namespace velora {

struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int renderersDrawn = 0;
    int renderersCulled = 0;
    int localLights = 0;  // point and spot lights of the last camera
    int particles = 0;
    int cameras = 0;
    int programsBuilt = 0;  // mesh programs built (and compiled by the driver) in the frame
};

}  // namespace velora

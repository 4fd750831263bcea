// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// GLSL sources of the renderer's programs: 3.30 core on the desktop, ES 3.00 in a browser.
#include <string>

namespace velora::shaders {

// Lit, flat-shaded meshes: sun, point and spot lights, projector pools, emission and fog, with
// the number of local lights and pools and the fog mode (0 none, else FogMode) fixed.
std::string MeshVertex(int lights, int projectors);
std::string MeshFragment(int lights, int projectors, int fogMode);
// The sky behind everything: the sky colour overhead fading to the horizon colour.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// Textured, coloured triangles: sprites, particles, halos, UI and text; fog mode as above.
std::string QuadVertex();
std::string QuadFragment(int fogMode);

constexpr int kMaxLocalLights = 8;
constexpr int kMaxProjectors = 4;
constexpr int kFogModes = 4;
constexpr int kMaterialSlots = 8;  // the materials one mesh draw can take

}  // namespace velora::shaders

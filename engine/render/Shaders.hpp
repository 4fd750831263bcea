// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// GLSL 3.30 sources of the renderer's programs.
#include <string>

namespace velora::shaders {

// Lit, flat-shaded meshes: sun, point and spot lights, projector pools, emission and fog.
extern const char* const kMeshVertex;
extern const std::string kMeshFragment;
// The sky behind everything: the sky colour overhead fading to the horizon colour.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// Textured, coloured triangles: sprites, particles, halos, UI and text.
extern const char* const kQuadVertex;
extern const std::string kQuadFragment;

constexpr int kMaxLocalLights = 8;
constexpr int kMaxProjectors = 4;
constexpr int kSunBit = 8;  // in uLightMask, after the local lights

}  // namespace velora::shaders

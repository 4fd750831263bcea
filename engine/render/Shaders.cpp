// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/Shaders.hpp"

namespace velora::shaders {

namespace {
// GLSL 3.30 core on the desktop; GLSL ES 3.00 for WebGL 2, which has no default precision for
// floats in fragment shaders (high everywhere, as the desktop computes).
#ifdef __EMSCRIPTEN__
#define VELORA_GLSL_VERSION "#version 300 es\nprecision highp float;\nprecision highp int;\n"
#else
#define VELORA_GLSL_VERSION "#version 330 core\n"
#endif

// The fog the lit and the textured programs share, chosen when the program is built: none (0),
// linear (1) or exponential (2, 3) in the depth the vertex shaders hand over.
const char* const kFog = R"(uniform vec4 uFogColor;   // rgb
uniform vec4 uFogParams;  // mode, density, start, end
out vec4 fragColor;

float fogVisibility(float d) {
#if FOG_MODE == 1
    float span = max(uFogParams.w - uFogParams.z, 0.0001);
    return clamp((uFogParams.w - d) / span, 0.0, 1.0);
#elif FOG_MODE == 2
    return exp(-uFogParams.y * d);
#elif FOG_MODE == 3
    float k = uFogParams.y * d;
    return exp(-k * k);
#else
    return 1.0;
#endif
}
)";

std::string Header(int fogMode) {
    return VELORA_GLSL_VERSION "#define FOG_MODE " + std::to_string(fogMode) + "\n";
}

// Fog goes by depth along the view, as Unity measures it: a triangle interpolates depth exactly,
// so the vertex hands it over and only the curve is per pixel.
const char* const kFogDepth = R"(uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
out float vFogDepth;
float fogDepth(vec3 world) {
    return dot(world - uCameraPosition, uCameraForward);
}
)";
}  // namespace

// The sun and the ambient light are lit per vertex: faces are flat, so that is exact for them
// and spares the software renderer most of its per-pixel work. Local lights and projector
// pools stay per pixel, as their pools are smaller than a road's triangles.
std::string MeshVertex(int lights, int projectors) {
    return VELORA_GLSL_VERSION "#define PER_PIXEL " + std::to_string(lights + projectors > 0) +
           "\n" + kFogDepth + R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aSlot;  // the vertex's submesh, so one draw covers them all
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform vec4 uSlotColor[8];
uniform vec4 uSlotEmission[8];
uniform vec3 uAmbient;
uniform vec3 uSunDirection;  // the way the sunlight travels
uniform vec3 uSunColor;      // black where the sun does not light this draw
out vec4 vColor;  // the vertex's colour times its material's
out vec3 vLight;  // ambient and sun
flat out vec3 vEmission;
#if PER_PIXEL
out vec3 vWorld;
out vec3 vNormal;
#endif
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 n = normalize(uNormalMatrix * aNormal);
    int slot = int(aSlot + 0.5);
    vColor = aColor * uSlotColor[slot];
    vEmission = uSlotEmission[slot].rgb;
    vLight = uAmbient + uSunColor * max(dot(n, -uSunDirection), 0.0);
    vFogDepth = fogDepth(world.xyz);
#if PER_PIXEL
    vWorld = world.xyz;
    vNormal = n;
#endif
    gl_Position = uViewProjection * world;
}
)";
}

// The loops have fixed counts and no early exits: the software renderer runs every instruction
// for every pixel whatever a branch decides, so a draw pays for exactly the lights it is given.
std::string MeshFragment(int lights, int projectors, int fogMode) {
    return Header(fogMode) + "#define LIGHTS " + std::to_string(lights) + "\n#define PROJECTORS " +
           std::to_string(projectors) + "\n" + R"(in vec4 vColor;
in vec3 vLight;
in float vFogDepth;
flat in vec3 vEmission;
#if LIGHTS > 0 || PROJECTORS > 0
in vec3 vWorld;
in vec3 vNormal;
#endif
#if LIGHTS > 0
uniform vec4 uLightPosition[LIGHTS];   // xyz, w = 1 / range^2
uniform vec4 uLightColor[LIGHTS];      // rgb x intensity, w = the cone's scale
uniform vec4 uLightDirection[LIGHTS];  // xyz, w = the cone's offset (0 and 1: no cone)
#endif
#if PROJECTORS > 0
uniform mat4 uProjector[PROJECTORS];
uniform vec4 uProjectorColor[PROJECTORS];
uniform vec4 uProjectorDirection[PROJECTORS];
#endif
)" + kFog + R"(
void main() {
    vec3 base = vColor.rgb;
    vec3 light = vLight;
#if LIGHTS > 0 || PROJECTORS > 0
    vec3 n = normalize(vNormal);
#endif
#if PROJECTORS > 0
    for (int i = 0; i < PROJECTORS; ++i) {
        vec4 p = uProjector[i] * vec4(vWorld, 1.0);
        float pool = (1.0 - smoothstep(0.45, 1.0, length(p.xy))) * step(abs(p.z), 1.0);
        float facing = smoothstep(0.1, 0.5, dot(n, -uProjectorDirection[i].xyz));
        base = mix(base, uProjectorColor[i].rgb, clamp(pool * facing * uProjectorColor[i].a, 0.0, 1.0));
    }
#endif
#if LIGHTS > 0
    for (int i = 0; i < LIGHTS; ++i) {
        vec3 toLight = uLightPosition[i].xyz - vWorld;
        float d2 = dot(toLight, toLight);
        vec3 l = toLight * inversesqrt(max(d2, 1e-8));
        float fall = max(1.0 - d2 * uLightPosition[i].w, 0.0);
        float t = clamp(dot(-l, uLightDirection[i].xyz) * uLightColor[i].w + uLightDirection[i].w,
                        0.0, 1.0);
        light += uLightColor[i].rgb * (max(dot(n, l), 0.0) * fall * fall * t * t * (3.0 - 2.0 * t));
    }
#endif
    vec3 color = base * light + vEmission;
    fragColor = vec4(mix(uFogColor.rgb, color, fogVisibility(vFogDepth)), vColor.a);
}
)";
}

// The far-plane point is projective in the screen, so it is interpolated whole and divided per
// pixel: exact, without a matrix product per pixel.
const char* const kSkyVertex = VELORA_GLSL_VERSION R"(uniform mat4 uInverseViewProjection;
out vec4 vFar;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vFar = uInverseViewProjection * vec4(p, 1.0, 1.0);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = VELORA_GLSL_VERSION R"(in vec4 vFar;
uniform vec3 uCameraPosition;
uniform vec3 uSkyColor;
uniform vec3 uHorizonColor;
out vec4 fragColor;
void main() {
    vec3 dir = normalize(vFar.xyz / vFar.w - uCameraPosition);
    float up = clamp(dir.y * 2.5, 0.0, 1.0);
    fragColor = vec4(mix(uHorizonColor, uSkyColor, sqrt(up)), 1.0);
}
)";

std::string QuadVertex() {
    return std::string(VELORA_GLSL_VERSION) + kFogDepth +
           R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    vFogDepth = fogDepth(aPosition);
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";
}

std::string QuadFragment(int fogMode) {
    return Header(fogMode) + R"(in vec2 vUv;
in vec4 vColor;
in float vFogDepth;
uniform sampler2D uTexture;
uniform int uCoverage;   // 1: the texture is a glyph coverage map
uniform int uFog;        // 1 fade to the fog colour, 2 fade out (glows)
)" + kFog + R"(
void main() {
    vec4 t = texture(uTexture, vUv);
    vec4 c = uCoverage == 1 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
#if FOG_MODE != 0
    float v = fogVisibility(vFogDepth);
    if (uFog == 1) c.rgb = mix(uFogColor.rgb, c.rgb, v);
    else c.a *= v;
#endif
    if (c.a <= 0.002) discard;
    fragColor = c;
}
)";
}

}  // namespace velora::shaders

// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/Shaders.hpp"

#include <string>

namespace velora::shaders {

namespace {
// The fog the lit and the textured programs share: linear (mode 1) or exponential (2, 3),
// with the camera position the distance is measured from.
const char* const kFog = R"(uniform vec3 uCameraPosition;
uniform vec4 uFogColor;   // rgb, a = 1 when fog is on
uniform vec4 uFogParams;  // mode, density, start, end
out vec4 fragColor;

float fogVisibility(float d) {
    if (uFogColor.a < 0.5) return 1.0;
    int mode = int(uFogParams.x + 0.5);
    if (mode == 1) {
        float span = max(uFogParams.w - uFogParams.z, 0.0001);
        return clamp((uFogParams.w - d) / span, 0.0, 1.0);
    }
    float k = uFogParams.y * d;
    return mode == 2 ? exp(-k) : exp(-k * k);
}
)";
}  // namespace

const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

const std::string kMeshFragment = std::string(R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uAmbient;
uniform vec3 uSunDirection;   // the way the sunlight travels
uniform vec3 uSunColor;
uniform int uLightCount;
uniform vec4 uLightPosition[8];   // xyz, w = range
uniform vec4 uLightColor[8];      // rgb x intensity, w = 1 for spot lights
uniform vec4 uLightDirection[8];  // xyz, w = cosine of the cone's half angle
uniform int uLightMask;           // bits 0..7 local lights, bit 8 the sun
uniform int uProjectorCount;
uniform mat4 uProjector[4];
uniform vec4 uProjectorColor[4];
uniform vec4 uProjectorDirection[4];
uniform int uProjectorMask;
)") + kFog + R"(
void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 base = uColor.rgb * vColor.rgb;
    for (int i = 0; i < uProjectorCount; ++i) {
        if (((uProjectorMask >> i) & 1) == 0) continue;
        vec4 p = uProjector[i] * vec4(vWorld, 1.0);
        if (abs(p.z) > 1.0) continue;
        float pool = 1.0 - smoothstep(0.45, 1.0, length(p.xy));
        float facing = smoothstep(0.1, 0.5, dot(n, -uProjectorDirection[i].xyz));
        base = mix(base, uProjectorColor[i].rgb, clamp(pool * facing * uProjectorColor[i].a, 0.0, 1.0));
    }
    vec3 light = uAmbient;
    if (((uLightMask >> 8) & 1) == 1) light += uSunColor * max(dot(n, -uSunDirection), 0.0);
    for (int i = 0; i < uLightCount; ++i) {
        if (((uLightMask >> i) & 1) == 0) continue;
        vec3 toLight = uLightPosition[i].xyz - vWorld;
        float d = length(toLight);
        float range = uLightPosition[i].w;
        if (d >= range) continue;
        vec3 l = toLight / max(d, 0.0001);
        float fall = 1.0 - (d * d) / (range * range);
        float att = fall * fall;
        if (uLightColor[i].w > 0.5) {
            float c = dot(-l, uLightDirection[i].xyz);
            float edge = uLightDirection[i].w;
            att *= smoothstep(edge, mix(edge, 1.0, 0.25), c);
        }
        light += uLightColor[i].rgb * max(dot(n, l), 0.0) * att;
    }
    vec3 color = base * light + uEmission;
    float visibility = fogVisibility(distance(vWorld, uCameraPosition));
    fragColor = vec4(mix(uFogColor.rgb, color, visibility), uColor.a * vColor.a);
}
)";

const char* const kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uSkyColor;
uniform vec3 uHorizonColor;
out vec4 fragColor;
void main() {
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPosition);
    float up = clamp(dir.y * 2.5, 0.0, 1.0);
    fragColor = vec4(mix(uHorizonColor, uSkyColor, sqrt(up)), 1.0);
}
)";

const char* const kQuadVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vUv = aUv;
    vColor = aColor;
    vWorld = aPosition;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const std::string kQuadFragment = std::string(R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform sampler2D uTexture;
uniform int uCoverage;   // 1: the texture is a glyph coverage map
uniform int uFog;        // 0 none, 1 fade to the fog colour, 2 fade out (glows)
)") + kFog + R"(
void main() {
    vec4 t = texture(uTexture, vUv);
    vec4 c = uCoverage == 1 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
    if (uFog != 0) {
        float v = fogVisibility(distance(vWorld, uCameraPosition));
        if (uFog == 1) c.rgb = mix(uFogColor.rgb, c.rgb, v);
        else c.a *= v;
    }
    if (c.a <= 0.002) discard;
    fragColor = c;
}
)";

}  // namespace velora::shaders

#include "engine/render/Shaders.h"

namespace engine::shaders {

// Colours arrive as the game gives them (0..1, display space); lighting is
// done on their linear values and the result turned back for display.
#define MAZE_COLOR_SPACE                                    \
    "vec3 toLinear(vec3 c) { return pow(c, vec3(2.2)); }\n" \
    "vec3 toDisplay(vec3 c) { return pow(c, vec3(1.0 / 2.2)); }\n"

// The per-instance colour is made linear here, once a vertex, rather than
// once a pixel: the pows of the colour space were a large share of a
// software-rendered frame, and a power of a product is the product of the
// powers, so a texture's colour is made linear on its own.
const char* const kMeshVertex = MAZE_COLOR_SPACE R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
layout(location = 7) in vec4 iColor;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
uniform vec2 uTexScale;
uniform float uNormalBias;
uniform int uLit;
uniform int uFog;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vShadow;
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    vec4 w = m * vec4(aPos, 1.0);
    mat3 r = mat3(m);
    // Inverse transpose of rotation * scale, without an inverse.
    vec3 s2 = vec3(dot(r[0], r[0]), dot(r[1], r[1]), dot(r[2], r[2]));
    vNormal = r * (aNormal / s2);
    vWorld = w.xyz;
    vUv = aUv * uTexScale;
    vColor = uLit == 0 && uFog == 0 ? iColor : vec4(toLinear(iColor.rgb), iColor.a);
    vShadow = uShadowMatrix * vec4(w.xyz + normalize(vNormal) * uNormalBias, 1.0);
    gl_Position = uViewProj * w;
}
)";

const char* const kMeshFragment = MAZE_COLOR_SPACE R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vShadow;
uniform int uLit;
uniform int uHasTex;
uniform sampler2D uMainTex;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uLight2Dir;
uniform vec3 uLight2Color;
uniform float uSheen;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform int uHasSColor;
uniform vec3 uSColor;
uniform float uGloss;
uniform vec3 uCamPos;
uniform int uShadows;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform float uShadowDistance;
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 outColor;

float ShadowLight() {
    vec3 p = vShadow.xyz / vShadow.w;
    if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
    // Four bilinear comparisons a texel apart: a soft edge about three texels wide.
    float d = uShadowTexel;
    float s = texture(uShadowMap, vec3(p.xy + vec2(-d, -d), p.z)) + texture(uShadowMap, vec3(p.xy + vec2(d, -d), p.z)) +
              texture(uShadowMap, vec3(p.xy + vec2(-d, d), p.z)) + texture(uShadowMap, vec3(p.xy + vec2(d, d), p.z));
    return s * 0.25;
}

float Shine(vec3 n, vec3 v, vec3 toLight) {
    vec3 h = normalize(toLight + v);
    return uGloss > 0.0 ? pow(max(dot(n, h), 0.0), mix(8.0, 96.0, uGloss)) * uGloss : 0.0;
}

// The second light seen mirrored in a dull surface: a broad patch that
// follows the light's turn.
vec3 Sheen() {
    vec3 v = normalize(uCamPos - vWorld);
    vec3 n = normalize(vNormal);
    if (dot(n, v) < 0.0) n = -n;
    float s = max(dot(reflect(-uLight2Dir, n), v), 0.0);
    return uLight2Color * (s * s) * (s * s) * uSheen;
}

void main() {
    // Unlit and unfogged, the colour is shown as given: no round trip
    // through linear (the backdrop behind everything is such a pixel).
    if (uLit == 0 && uFog == 0) {
        outColor = uHasTex == 1 ? vColor * texture(uMainTex, vUv) : vColor;
        if (uSheen > 0.0) outColor.rgb = toDisplay(toLinear(outColor.rgb) + Sheen());
        return;
    }
    vec3 albedo = vColor.rgb;
    float alpha = vColor.a;
    if (uHasTex == 1) {
        vec4 t = texture(uMainTex, vUv);
        albedo *= toLinear(t.rgb);
        alpha *= t.a;
    }
    vec3 color = albedo;
    float dist = length(vWorld - uCamPos);
    if (uLit == 1) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 v = normalize(uCamPos - vWorld);
        float lit = 1.0;
        if (uShadows == 1) {
            float fade = clamp((uShadowDistance - dist) / (uShadowDistance * 0.1), 0.0, 1.0);
            lit = mix(1.0, ShadowLight(), uShadowStrength * fade);
        }
        float ndl = max(dot(n, uLightDir), 0.0);
        float ndl2 = max(dot(n, uLight2Dir), 0.0);
        vec3 ambient = uHasSColor == 1 ? uSColor
                                        : mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
        float edge = 1.0 - max(dot(n, v), 0.0);
        float rim = edge * edge * edge * 0.25;
        color = albedo * (ambient + uLightColor * ndl * lit + uLight2Color * ndl2 + rim * ambient) +
                uLightColor * Shine(n, v, uLightDir) * lit + uLight2Color * Shine(n, v, uLight2Dir);
    }
    if (uFog == 1) {
        float f = clamp((uFogRange.y - dist) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
        color = mix(uFogColor, color, f);
    }
    outColor = vec4(toDisplay(color), alpha);
}
)";

// Attribute locations match kMeshVertex, so a vertex layout set up for meshes also feeds this
// stage; the normal, UV and colour slots are simply not read.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
uniform mat4 uLightViewProj;
void main() {
    gl_Position = uLightViewProj * mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0);
}
)";

// ShadowMap sets its framebuffer's draw buffer to none, so this colour is dropped there and only
// the rasterised depth is kept.
const char* const kShadowFragment = R"(
out vec4 outColor;
void main() { outColor = vec4(1.0); }
)";

// The far plane's points are an affine function of the screen's, so the
// point a pixel looks at is worked out at the corners and interpolated.
// Drawn after the opaque batches, at the far plane: only what they leave
// open is shaded.
const char* const kSkyVertex = R"(
uniform mat4 uInvViewProj;
out vec3 vFar;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 w = uInvViewProj * vec4(p, 1.0, 1.0);
    vFar = w.xyz / w.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = MAZE_COLOR_SPACE R"(
in vec3 vFar;
uniform vec3 uCamPos;
uniform vec3 uTop;      // linear
uniform vec3 uHorizon;  // linear
out vec4 outColor;
void main() {
    vec3 dir = normalize(vFar - uCamPos);
    float t = smoothstep(0.0, 0.7, dir.y);
    outColor = vec4(toDisplay(mix(uHorizon, uTop, t)), 1.0);
}
)";

// Positions are pixels with the origin at the bottom left: on a 540 wide screen, x = 270 maps to 0
// and x = 540 to 1.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec2 aParams;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
out vec2 vParams;
void main() {
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    vParams = aParams;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// vParams: corner radius, mode (0 solid, 1 sprite, 2 text); vShape: point
// relative to the rectangle's centre and the half size, both in pixels.
const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
in vec2 vParams;
uniform sampler2D uTex;
out vec4 outColor;
void main() {
    vec4 c = vColor;
    vec4 t = texture(uTex, vUv);
    if (vParams.y > 1.5) c.a *= t.r;
    else if (vParams.y > 0.5) c *= t;
    if (vParams.x > 0.0) {
        vec2 q = abs(vShape.xy) - (vShape.zw - vParams.x);
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vParams.x;
        c.a *= clamp(0.5 - d, 0.0, 1.0);
    }
    outColor = c;
}
)";

}  // namespace engine::shaders

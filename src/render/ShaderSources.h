#pragma once
// GLSL ES 3.00 sources of the 3D materials, the pass that puts the scene on the window and the
// UI. Lighting is in world space; the light comes from above, a little from the left and the
// front, so the three visible faces of a road box get three shades. Fragments work in highp: a
// software rasteriser that honours mediump rounds every value through half floats it has no
// hardware for, which costs several times the arithmetic itself.
namespace ShaderSources {

// Scene vertices arrive in world space, batched: the colour is the material's (for glass, the
// colour of the face the object-space normal points out of) and the mark kind is the
// material's, both worked out as the batch is built; the object-space position and normal come
// along for patterns that ride on the object. The uniforms are per frame or per batch and
// shared by every scene program (SceneUniforms in GlRenderer).
inline constexpr const char* sceneVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aObjectNormal;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec3 aObjectPosition;
layout(location = 5) in float aMark;
uniform mat4 uViewProjection;
out vec3 vWorldPos;
out vec3 vObjectPos;
out vec3 vObjectNormal;
out vec3 vWorldNormal;
out vec4 vColor;
flat out float vMark;
void main() {
    vWorldPos = aPosition;
    vObjectPos = aObjectPosition;
    vObjectNormal = aObjectNormal;
    vWorldNormal = aNormal;
    vColor = aColor;
    vMark = aMark;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The one light, shared by the lit shaders.
#define HUEROLL_LIGHT "const vec3 lightDir = vec3(-0.25, 0.85, -0.55);\n"

// Roads and arrows are flat boxes, so their light is worked out per vertex: a face's normal is
// the same at every pixel. The fog is per pixel (smoothstep is not linear) from a ramp that is,
// and so interpolates exactly; the facing test is per vertex too. The pixels, most of the scene,
// are left with a few operations each, as a software rasteriser needs.
inline constexpr const char* plainVertex = "#version 300 es\n" HUEROLL_LIGHT R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uViewDir;
uniform vec2 uFog;
out vec4 vColor;
out float vFogRamp;
out float vAway;
void main() {
    vec3 n = normalize(aNormal);
    vAway = dot(n, uViewDir);
    vec3 facing = vAway > 0.0 ? -n : n;
    float diffuse = max(dot(facing, normalize(lightDir)), 0.0);
    vColor = vec4(aColor.rgb * (0.64 + 0.36 * diffuse), aColor.a);
    vFogRamp = uFog.x > uFog.y ? (uFog.x - aPosition.y) / (uFog.x - uFog.y) : -1.0;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* plainFragment = R"(#version 300 es
precision highp float;
in vec4 vColor;
in float vFogRamp;
in float vAway;
out vec4 fragColor;
void main() {
    float fog = smoothstep(0.0, 1.0, vFogRamp);
    if (fog >= 1.0 || (fog > 0.0 && vAway > 0.0)) {
        discard;
    }
    fragColor = vec4(vColor.rgb, vColor.a * (1.0 - fog));
}
)";

// The same faces where no fog reaches them: nothing to fade, discard or blend, so a software
// rasteriser tests depth before the shader and writes the colour straight.
inline constexpr const char* opaqueFragment = R"(#version 300 es
precision highp float;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// Height fog and the colour-assist marks, shared by the lit and glass shaders. Below uFog.x
// (world y) a fragment fades with depth into what is already drawn behind it, the backdrop,
// and is gone at uFog.y; off while uFog.x <= uFog.y. Fogged fragments keep only the faces
// turned to the camera, so a box's far side never doubles its own fade.
// vMark: 0 none; 1 dark stripes, for the darker set; 2 white dots, for the lighter set: the
// marks push the two sets further apart in lightness as well as in pattern.
#define HUEROLL_SCENE_COMMON                                                                       \
    "precision highp float;\n"                                                                     \
    "in vec3 vWorldPos;\n"                                                                         \
    "in vec3 vObjectPos;\n"                                                                        \
    "in vec3 vObjectNormal;\n"                                                                     \
    "in vec3 vWorldNormal;\n"                                                                      \
    "in vec4 vColor;\n"                                                                            \
    "flat in float vMark;\n"                                                                       \
    "uniform vec3 uViewDir;\n"                                                                     \
    "uniform vec2 uFog;\n"                                                                         \
    "out vec4 fragColor;\n" HUEROLL_LIGHT "vec3 FacingNormal() {\n"                                \
    "    vec3 n = normalize(vWorldNormal);\n"                                                      \
    "    return dot(n, uViewDir) > 0.0 ? -n : n;\n"                                                \
    "}\n"                                                                                          \
    "float Fog() {\n"                                                                              \
    "    if (uFog.x <= uFog.y) return 0.0;\n"                                                      \
    "    return smoothstep(0.0, 1.0, (uFog.x - vWorldPos.y) / (uFog.x - uFog.y));\n"               \
    "}\n"                                                                                          \
    "void DropFogged(float fog, vec3 normal, vec3 viewDir) {\n"                                    \
    "    if (fog >= 1.0 || (fog > 0.0 && dot(normal, viewDir) > 0.0)) discard;\n"                  \
    "}\n"                                                                                          \
    "float Coverage(vec2 p) {\n"                                                                   \
    "    if (vMark > 1.5) {\n"                                                                     \
    "        return 1.0 - smoothstep(0.26, 0.32, length(fract(p) - 0.5));\n"                       \
    "    }\n"                                                                                      \
    "    return vMark > 0.5 ? smoothstep(0.2, 0.26, abs(fract(p.x + p.y) - 0.5)) : 0.0;\n"         \
    "}\n"                                                                                          \
    "vec3 Marked(vec3 base, vec2 p) {\n"                                                           \
    "    vec3 ink = vMark > 1.5 ? vec3(1.0) : base * 0.3;\n"                                       \
    "    return mix(base, ink, 0.85 * Coverage(p));\n"                                             \
    "}\n"

// The marks ride on the ball (object space, radius 0.5), so they roll with it.
inline constexpr const char* ballFragment = "#version 300 es\n" HUEROLL_SCENE_COMMON R"(
void main() {
    float fog = Fog();
    DropFogged(fog, normalize(vWorldNormal), uViewDir);
    vec3 n = FacingNormal();
    vec3 l = normalize(lightDir);
    float diffuse = max(dot(n, l), 0.0);
    vec3 halfway = normalize(l - uViewDir);
    float specular = pow(max(dot(n, halfway), 0.0), 28.0) * 0.28;
    vec3 base = Marked(vColor.rgb, vObjectPos.xz * 2.6 + vObjectPos.y * 1.3);
    vec3 lit = base * (0.58 + 0.46 * diffuse) + vec3(specular);
    fragColor = vec4(min(lit, vec3(1.0)), vColor.a * (1.0 - fog));
}
)";

// Back faces are dropped by the normal, not the winding, so a pane never blends its far side
// over its near side. The marks lie in the face's own plane, in world units, so a thin pane
// shows them whole.
inline constexpr const char* glassFragment = "#version 300 es\n" HUEROLL_SCENE_COMMON R"(
void main() {
    if (dot(vWorldNormal, uViewDir) > 0.0) {
        discard;
    }
    float fog = Fog();
    DropFogged(fog, vWorldNormal, uViewDir);
    vec3 a = abs(vObjectNormal);
    vec2 plane = vWorldPos.xy;
    if (a.y >= a.x && a.y >= a.z) {
        plane = vWorldPos.xz;
    } else if (a.x >= a.z) {
        plane = vWorldPos.zy;
    }
    vec4 c = vec4(Marked(vColor.rgb, plane * 3.2),
                  mix(vColor.a, 1.0, 0.6 * Coverage(plane * 3.2)));
    fragColor = vec4(c.rgb, c.a * (1.0 - fog));
}
)";

inline constexpr const char* vertexColorFragment = "#version 300 es\n" HUEROLL_SCENE_COMMON R"(
void main() {
    fragColor = vColor;
}
)";

#undef HUEROLL_SCENE_COMMON
#undef HUEROLL_LIGHT

// One triangle that covers the window. The four points between the diagonal neighbours are
// worked out here, so the smoothing reads them as plain interpolated coordinates, which a
// software rasteriser looks up on its fast path.
inline constexpr const char* composeVertex = R"(#version 300 es
uniform vec2 uTexel;
out vec2 vUv;
out vec4 vNorth;
out vec4 vSouth;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    vec2 h = 0.5 * uTexel;
    vNorth = vec4(p + vec2(-h.x, h.y), p + h);
    vSouth = vec4(p - h, p + vec2(h.x, -h.y));
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// FXAA in its cheapest form, with no branch (a software rasteriser runs both sides anyway):
// four filtered lookups between the diagonal neighbours give the luma around the pixel, the edge
// runs across its gradient, and two lookups along the edge make the colour. In flat areas the
// direction is nil and the two lookups land on the pixel itself.
inline constexpr const char* smoothFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vNorth;
in vec4 vSouth;
uniform sampler2D uScene;
uniform vec2 uTexel;
out vec4 fragColor;
const vec3 toLuma = vec3(0.299, 0.587, 0.114);
const float spanMax = 8.0;
const float reduceMul = 1.0 / 8.0;
const float reduceMin = 1.0 / 128.0;
void main() {
    float nw = dot(textureLod(uScene, vNorth.xy, 0.0).rgb, toLuma);
    float ne = dot(textureLod(uScene, vNorth.zw, 0.0).rgb, toLuma);
    float sw = dot(textureLod(uScene, vSouth.xy, 0.0).rgb, toLuma);
    float se = dot(textureLod(uScene, vSouth.zw, 0.0).rgb, toLuma);
    vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
    float reduce = max((nw + ne + sw + se) * 0.25 * reduceMul, reduceMin);
    dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), vec2(-spanMax), vec2(spanMax));
    dir *= uTexel;
    vec3 c = 0.5 * (textureLod(uScene, vUv - dir * (1.0 / 6.0), 0.0).rgb +
                    textureLod(uScene, vUv + dir * (1.0 / 6.0), 0.0).rgb);
    fragColor = vec4(c, 1.0);
}
)";

// The smoothed scene scaled up onto the window.
inline constexpr const char* copyFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
uniform sampler2D uScene;
in vec4 vNorth;
in vec4 vSouth;
out vec4 fragColor;
void main() {
    fragColor = vec4(textureLod(uScene, vUv, 0.0).rgb, 1.0);
}
)";

// UI quads, batched: positions in window pixels (origin bottom left), already rotated. `aLocal`
// is the point inside its rectangle and `aShape` the rectangle's size and corner radius (for
// rounded corners); `aKind` picks the colour's source: 0 flat, 1 glyph coverage, 2 sprite.
inline constexpr const char* uiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec3 aShape;
layout(location = 4) in vec4 aColor;
layout(location = 5) in float aKind;
uniform vec2 uScreen;
out vec2 vUv;
out vec2 vLocal;
flat out vec3 vShape;
out vec4 vColor;
flat out int vKind;
void main() {
    vUv = aUv;
    vLocal = aLocal;
    vShape = aShape;
    vColor = aColor;
    vKind = int(aKind + 0.5);
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Sprites hold premultiplied colour and glyphs their coverage; the output is premultiplied too
// (blend ONE, ONE_MINUS_SRC_ALPHA), which equals straight-alpha blending of the tinted colour
// without dark fringes at filtered edges. A software rasteriser runs every branch for every
// pixel, so only the first frames' program has every fill: after them each fill has a program
// of its own with just its own work (UiRenderer).
#define HUEROLL_UI_FRAGMENT_HEAD                                                                   \
    "#version 300 es\n"                                                                            \
    "precision highp float;\n"                                                                     \
    "in vec2 vUv;\n"                                                                               \
    "in vec2 vLocal;\n"                                                                            \
    "flat in vec3 vShape;\n"                                                                       \
    "in vec4 vColor;\n"                                                                            \
    "flat in int vKind;\n"                                                                         \
    "uniform sampler2D uGlyphs;\n"                                                                 \
    "uniform sampler2D uSprites;\n"                                                                \
    "out vec4 fragColor;\n"                                                                        \
    "void main() {\n"                                                                              \
    "    vec4 c = vec4(vColor.rgb * vColor.a, vColor.a);\n"
#define HUEROLL_UI_GLYPH "        c *= texture(uGlyphs, vUv).r;\n"
#define HUEROLL_UI_SPRITE "        c *= texture(uSprites, vUv);\n"
// Rounded corners: only flat quads have them.
#define HUEROLL_UI_ROUND                                                                           \
    "    float radius = vShape.z;\n"                                                               \
    "    if (radius > 0.0) {\n"                                                                    \
    "        vec2 half_ = vShape.xy * 0.5;\n"                                                      \
    "        vec2 q = abs(vLocal - half_) - (half_ - vec2(radius));\n"                             \
    "        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;\n"                  \
    "        c *= clamp(0.5 - d, 0.0, 1.0);\n"                                                     \
    "    }\n"
#define HUEROLL_UI_FRAGMENT_TAIL                                                                   \
    "    if (c.a <= 0.0) {\n"                                                                      \
    "        discard;\n"                                                                           \
    "    }\n"                                                                                      \
    "    fragColor = c;\n"                                                                         \
    "}\n"
inline constexpr const char* uiFragment = HUEROLL_UI_FRAGMENT_HEAD
    "    if (vKind == 1) {\n" HUEROLL_UI_GLYPH "    }\n"
    "    if (vKind == 2) {\n" HUEROLL_UI_SPRITE "    }\n" HUEROLL_UI_ROUND HUEROLL_UI_FRAGMENT_TAIL;
inline constexpr const char* uiFlatFragment =
    HUEROLL_UI_FRAGMENT_HEAD HUEROLL_UI_ROUND HUEROLL_UI_FRAGMENT_TAIL;
inline constexpr const char* uiGlyphFragment =
    HUEROLL_UI_FRAGMENT_HEAD HUEROLL_UI_GLYPH HUEROLL_UI_FRAGMENT_TAIL;
inline constexpr const char* uiSpriteFragment =
    HUEROLL_UI_FRAGMENT_HEAD HUEROLL_UI_SPRITE HUEROLL_UI_FRAGMENT_TAIL;
#undef HUEROLL_UI_FRAGMENT_HEAD
#undef HUEROLL_UI_GLYPH
#undef HUEROLL_UI_SPRITE
#undef HUEROLL_UI_ROUND
#undef HUEROLL_UI_FRAGMENT_TAIL

} // namespace ShaderSources

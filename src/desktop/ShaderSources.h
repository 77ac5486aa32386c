#pragma once
// GLSL ES 3.00 sources of the 3D materials and the UI quad. Lighting is in world space; the
// light comes from above, a little from the left and the front, so the three visible faces of
// a road box get three shades.
namespace ShaderSources {

inline constexpr const char* sceneVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uMvp;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
out vec3 vObjectNormal;
out vec3 vWorldNormal;
out vec3 vObjectPos;
out vec3 vWorldPos;
out vec4 vColor;
void main() {
    vObjectNormal = aNormal;
    vWorldNormal = uNormalMatrix * aNormal;
    vObjectPos = aPosition;
    vWorldPos = (uModel * vec4(aPosition, 1.0)).xyz;
    vColor = aColor;
    gl_Position = uMvp * vec4(aPosition, 1.0);
}
)";

// Height fog and the colour-assist marks, shared by the lit and glass shaders. Below uFog.x
// (world y) a fragment fades with depth into what is already drawn behind it, the backdrop,
// and is gone at uFog.y; off while uFog.x <= uFog.y. Fogged fragments keep only the faces
// turned to the camera, so a box's far side never doubles its own fade.
// uMark: 0 none; 1 dark stripes, for the darker set; 2 white dots, for the lighter set: the
// marks push the two sets further apart in lightness as well as in pattern.
#define HUEROLL_FOG_AND_MARKS                                                                      \
    "in vec3 vObjectPos;\n"                                                                        \
    "in vec3 vWorldPos;\n"                                                                         \
    "uniform vec2 uFog;\n"                                                                         \
    "uniform float uMark;\n"                                                                       \
    "float Fog() {\n"                                                                              \
    "    if (uFog.x <= uFog.y) return 0.0;\n"                                                      \
    "    return smoothstep(0.0, 1.0, (uFog.x - vWorldPos.y) / (uFog.x - uFog.y));\n"               \
    "}\n"                                                                                          \
    "void DropFogged(float fog, vec3 normal, vec3 viewDir) {\n"                                    \
    "    if (fog >= 1.0 || (fog > 0.0 && dot(normal, viewDir) > 0.0)) discard;\n"                  \
    "}\n"                                                                                          \
    "float Coverage(vec2 p) {\n"                                                                   \
    "    if (uMark > 1.5) {\n"                                                                     \
    "        return 1.0 - smoothstep(0.26, 0.32, length(fract(p) - 0.5));\n"                       \
    "    }\n"                                                                                      \
    "    return uMark > 0.5 ? smoothstep(0.2, 0.26, abs(fract(p.x + p.y) - 0.5)) : 0.0;\n"         \
    "}\n"                                                                                          \
    "vec3 Marked(vec3 base, vec2 p) {\n"                                                           \
    "    vec3 ink = uMark > 1.5 ? vec3(1.0) : base * 0.3;\n"                                       \
    "    return mix(base, ink, 0.85 * Coverage(p));\n"                                             \
    "}\n"

// Shared by the lit shaders: the normal turned toward the camera, so a face lights the same
// whichever way its triangles wind.
#define HUEROLL_LIGHT_COMMON                                                                       \
    "precision mediump float;\n"                                                                   \
    "in vec3 vObjectNormal;\n"                                                                     \
    "in vec3 vWorldNormal;\n"                                                                      \
    "in vec4 vColor;\n" HUEROLL_FOG_AND_MARKS "uniform vec3 uViewDir;\n"                           \
    "uniform vec4 uColor;\n"                                                                       \
    "out vec4 fragColor;\n"                                                                        \
    "const vec3 lightDir = vec3(-0.25, 0.85, -0.55);\n"                                            \
    "vec3 FacingNormal() {\n"                                                                      \
    "    vec3 n = normalize(vWorldNormal);\n"                                                      \
    "    return dot(n, uViewDir) > 0.0 ? -n : n;\n"                                                \
    "}\n"

inline constexpr const char* plainFragment = "#version 300 es\n" HUEROLL_LIGHT_COMMON R"(
void main() {
    float fog = Fog();
    DropFogged(fog, normalize(vWorldNormal), uViewDir);
    vec3 n = FacingNormal();
    float diffuse = max(dot(n, normalize(lightDir)), 0.0);
    fragColor = vec4(uColor.rgb * (0.64 + 0.36 * diffuse), uColor.a * (1.0 - fog));
}
)";

inline constexpr const char* ballFragment = "#version 300 es\n" HUEROLL_LIGHT_COMMON R"(
// The marks ride on the ball (object space, radius 0.5), so they roll with it.
void main() {
    float fog = Fog();
    DropFogged(fog, normalize(vWorldNormal), uViewDir);
    vec3 n = FacingNormal();
    vec3 l = normalize(lightDir);
    float diffuse = max(dot(n, l), 0.0);
    vec3 halfway = normalize(l - uViewDir);
    float specular = pow(max(dot(n, halfway), 0.0), 28.0) * 0.28;
    vec3 base = Marked(uColor.rgb, vObjectPos.xz * 2.6 + vObjectPos.y * 1.3);
    vec3 lit = base * (0.58 + 0.46 * diffuse) + vec3(specular);
    fragColor = vec4(min(lit, vec3(1.0)), uColor.a * (1.0 - fog));
}
)";

#undef HUEROLL_LIGHT_COMMON

// Face colour by the dominant axis of the object-space normal. Back faces are dropped by the
// normal, not the winding, so a pane never blends its far side over its near side.
// The marks lie in the face's own plane, in world units, so a thin pane shows them whole.
inline constexpr const char* glassFragment = "#version 300 es\n"
                                             "precision mediump float;\n" HUEROLL_FOG_AND_MARKS R"(
in vec3 vObjectNormal;
in vec3 vWorldNormal;
in vec4 vColor;
uniform vec3 uViewDir;
uniform vec4 uTopColor;
uniform vec4 uLeftColor;
uniform vec4 uFrontColor;
out vec4 fragColor;
void main() {
    if (dot(vWorldNormal, uViewDir) > 0.0) {
        discard;
    }
    float fog = Fog();
    DropFogged(fog, vWorldNormal, uViewDir);
    vec3 a = abs(vObjectNormal);
    vec4 c;
    vec2 plane;
    if (a.y >= a.x && a.y >= a.z) {
        c = uTopColor;
        plane = vWorldPos.xz;
    } else if (a.x >= a.z) {
        c = uLeftColor;
        plane = vWorldPos.zy;
    } else {
        c = uFrontColor;
        plane = vWorldPos.xy;
    }
    c = vec4(Marked(c.rgb, plane * 3.2), mix(c.a, 1.0, 0.6 * Coverage(plane * 3.2)));
    fragColor = vec4(c.rgb, c.a * (1.0 - fog));
}
)";

#undef HUEROLL_FOG_AND_MARKS

inline constexpr const char* vertexColorFragment = R"(#version 300 es
precision mediump float;
in vec3 vObjectNormal;
in vec3 vWorldNormal;
in vec4 vColor;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
    fragColor = vColor * uColor;
}
)";

// A UI rectangle: `aCorner` runs over the unit square; the drawn part (the fill) is scaled into
// the rectangle, rotated about the pivot, and mapped from window pixels (origin bottom left).
inline constexpr const char* uiVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
uniform vec2 uScreen;
uniform vec2 uRectMin;
uniform vec2 uRectSize;
uniform vec2 uPivot;
uniform vec2 uRotation;
uniform float uFill;
out vec2 vUv;
out vec2 vLocal;
void main() {
    vec2 corner = vec2(aCorner.x * uFill, aCorner.y);
    vLocal = corner * uRectSize;
    vUv = vec2(corner.x, 1.0 - corner.y);
    vec2 p = uRectMin + vLocal - uPivot;
    p = vec2(p.x * uRotation.x - p.y * uRotation.y, p.x * uRotation.y + p.y * uRotation.x);
    p += uPivot;
    gl_Position = vec4(p / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Textures hold premultiplied colour; the output is premultiplied too (blend ONE,
// ONE_MINUS_SRC_ALPHA), which equals straight-alpha blending of the tinted colour without dark
// fringes at filtered edges.
inline constexpr const char* uiFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec2 vLocal;
uniform sampler2D uTexture;
uniform bool uTextured;
uniform vec4 uColor;
uniform vec2 uRectSize;
uniform float uRadius;
out vec4 fragColor;
void main() {
    vec4 c = vec4(uColor.rgb * uColor.a, uColor.a);
    if (uTextured) {
        c *= texture(uTexture, vUv);
    }
    if (uRadius > 0.0) {
        vec2 half_ = uRectSize * 0.5;
        vec2 q = abs(vLocal - half_) - (half_ - vec2(uRadius));
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - uRadius;
        c *= clamp(0.5 - d, 0.0, 1.0);
    }
    if (c.a <= 0.0) {
        discard;
    }
    fragColor = c;
}
)";

} // namespace ShaderSources

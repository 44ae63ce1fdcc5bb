#pragma once
// GLSL sources of the renderer's passes (GLSL 3.30 core).

namespace engine::gl {

// One triangle covering the screen, at the far plane, with 0..1 coordinates: the sky
// gradient behind everything, and the stretch of a scene drawn at a reduced size
// (drawn without a depth test).
inline constexpr const char* kFullScreenVertex = R"(#version 330 core
out vec2 vUv;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

// Sky gradient with a soft glow near the horizon.
inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec2 vUv;
uniform vec3 uTop;
uniform vec3 uBottom;
out vec4 oColor;
void main() {
  float t = smoothstep(0.0, 1.0, vUv.y);
  vec3 c = mix(uBottom, uTop, t);
  // a faint warm haze low on the screen and a gentle vignette at the corners
  c += vec3(0.06, 0.04, 0.0) * (1.0 - smoothstep(0.0, 0.45, vUv.y));
  vec2 d = vUv - 0.5;
  c *= 1.0 - 0.12 * dot(d, d);
  oColor = vec4(c, 1.0);
}
)";

// Instanced lit meshes: wrapped Lambert, hemispheric ambient, a soft rim, fog.
inline constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iWorld;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iEmission;
layout(location = 8) in vec4 iUv;
uniform mat4 uViewProj;
out vec3 vWorldPos;
out vec3 vNormal;
// One value per instance: flat, so nothing is interpolated for them per pixel.
flat out vec4 vColor;
flat out vec4 vEmission;
out vec2 vUv;
void main() {
  vec4 wp = iWorld * vec4(aPos, 1.0);
  vWorldPos = wp.xyz;
  // The normal matrix as the cofactors of the world's 3x3 (the inverse transpose up to a
  // positive scale once signed by the determinant; the fragment stage normalises it).
  mat3 m = mat3(iWorld);
  mat3 cof = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
  vNormal = cof * aNormal * sign(dot(m[0], cof[0]));
  vColor = iColor;
  vEmission = iEmission;
  vec3 an = abs(aNormal);
  vec2 planar = an.y >= an.x && an.y >= an.z ? aPos.xz : (an.x >= an.z ? aPos.zy : aPos.xy);
  vUv = (planar + 0.5) * iUv.xy + iUv.zw;
  gl_Position = uViewProj * wp;
}
)";

// Compiled twice, after kShaderVersion: plainly, and with kMeshTexturedDefine for the
// batches that sample a texture (a software rasteriser would fetch it for every pixel of
// every mesh if one program branched on it).
inline constexpr const char* kShaderVersion = "#version 330 core\n";
inline constexpr const char* kMeshTexturedDefine = "#define MESH_TEXTURED 1\n";
inline constexpr const char* kMeshFragmentBody = R"(
in vec3 vWorldPos;
in vec3 vNormal;
flat in vec4 vColor;
flat in vec4 vEmission;
in vec2 vUv;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform vec3 uSkyTop;
uniform vec3 uSkyBottom;
uniform vec2 uFog;
uniform sampler2D uTexture;
out vec4 oColor;
void main() {
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 l = -uLightDir;  // unit length: the renderer normalises it
  vec3 toEye = uCameraPos - vWorldPos;
  float eyeDistance = length(toEye);
  vec3 v = toEye / max(eyeDistance, 1e-6);
  vec4 base = vColor;
#ifdef MESH_TEXTURED
  base *= texture(uTexture, vUv);
#endif
  float ndl = dot(n, l);
  float diffuse = smoothstep(0.0, 1.0, clamp((ndl + 0.35) / 1.35, 0.0, 1.0));
  vec3 ambient = uAmbient * mix(vec3(0.82, 0.8, 0.78), mix(vec3(1.0), uSkyTop * 1.4, 0.25), n.y * 0.5 + 0.5);
  vec3 c = base.rgb * (ambient + uLightColor * diffuse * 0.72);
  float facing = 1.0 - clamp(dot(n, v), 0.0, 1.0);
  float rim = facing * facing * facing;
  c += rim * 0.22 * mix(uSkyBottom, vec3(1.0), 0.4) * (0.4 + 0.6 * diffuse);
  if (vEmission.a > 0.5) c = mix(c, vEmission.rgb, 0.8) + vEmission.rgb * 0.1;
  if (uFog.y > uFog.x) {
    float f = smoothstep(uFog.x, uFog.y, eyeDistance);
    c = mix(c, uSkyBottom, f);
  }
  oColor = vec4(c, base.a);
}
)";

// Soft shadow discs on the ground plane; instance = (x, z, radius, strength).
inline constexpr const char* kBlobVertex = R"(#version 330 core
layout(location = 0) in vec4 iBlob;
uniform mat4 uViewProj;
uniform float uGroundY;
out vec2 vLocal;
out float vStrength;
out vec3 vWorldPos;
void main() {
  vec2 corner = vec2(gl_VertexID & 1, (gl_VertexID >> 1) & 1) * 2.0 - 1.0;
  vLocal = corner;
  vStrength = iBlob.w;
  vec3 wp = vec3(iBlob.x + corner.x * iBlob.z, uGroundY + 0.01, iBlob.y + corner.y * iBlob.z);
  vWorldPos = wp;
  gl_Position = uViewProj * vec4(wp, 1.0);
}
)";

inline constexpr const char* kBlobFragment = R"(#version 330 core
in vec2 vLocal;
in float vStrength;
in vec3 vWorldPos;
uniform vec3 uCameraPos;
uniform vec2 uFog;
out vec4 oColor;
void main() {
  float d = length(vLocal);
  float a = 1.0 - smoothstep(0.45, 1.0, d);
  a *= vStrength;
  if (uFog.y > uFog.x) a *= 1.0 - smoothstep(uFog.x, uFog.y, length(uCameraPos - vWorldPos));
  oColor = vec4(0.08, 0.1, 0.24, a);
}
)";

// Interface: rounded rectangles (solid, textured, filled) and glyphs from the atlas.
inline constexpr const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aColor2;
layout(location = 4) in vec2 aLocal;
layout(location = 5) in vec4 aShape;
layout(location = 6) in vec4 aFill;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vColor2;
out vec2 vLocal;
flat out vec4 vShape;
flat out vec4 vFill;
void main() {
  vUv = aUv;
  vColor = aColor;
  vColor2 = aColor2;
  vLocal = aLocal;
  vShape = aShape;
  vFill = aFill;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The interface's fragment stage, compiled once per kind of quad: a software
// rasteriser runs every branch of a shader for every pixel (masked, not skipped), so each
// kind gets a program holding only its own work. kUiFragmentHeader goes first, then one
// of the kind defines, then kUiFragmentBody:
//   UI_SOLID    rounded rectangles of one colour, with or without a horizontal fill;
//   UI_SPRITE   the same, tinting a texture (sprites, pictures, inline icons);
//   UI_RADIAL   rounded rectangles with a radial fill (an arctangent a pixel);
//   UI_GLYPH    plain glyphs (one atlas tap a pixel);
//   UI_OUTLINE  outlined glyphs (24 atlas taps a pixel).
inline constexpr const char* kUiFragmentHeader = "#version 330 core\n";
inline constexpr const char* kUiKindDefines[5] = {"#define UI_SOLID 1\n", "#define UI_SPRITE 1\n",
                                                  "#define UI_RADIAL 1\n", "#define UI_GLYPH 1\n",
                                                  "#define UI_OUTLINE 1\n"};
inline constexpr const char* kUiFragmentBody = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vColor2;
in vec2 vLocal;
flat in vec4 vShape;  // half width, half height, corner radius, kind (0 rect, 1 glyph)
flat in vec4 vFill;   // fill mode, amount, outline radius in uv, textured
uniform sampler2D uAtlas;
uniform sampler2D uSprite;
out vec4 oColor;
#if defined(UI_GLYPH)
void main() { oColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r); }
#elif defined(UI_OUTLINE)
// Twelve directions, every 30 degrees, for the outline's taps (no trigonometry per pixel).
const vec2 kOutlineDirs[12] = vec2[12](
    vec2(1.0, 0.0), vec2(0.8660254, 0.5), vec2(0.5, 0.8660254), vec2(0.0, 1.0), vec2(-0.5, 0.8660254),
    vec2(-0.8660254, 0.5), vec2(-1.0, 0.0), vec2(-0.8660254, -0.5), vec2(-0.5, -0.8660254), vec2(0.0, -1.0),
    vec2(0.5, -0.8660254), vec2(0.8660254, -0.5));
void main() {
  float a = texture(uAtlas, vUv).r;
  vec4 c = vec4(vColor.rgb, vColor.a * a);
  // Inside a solid glyph the outline is covered: it changes nothing there.
  if (c.a < 0.999) {
    float o = 0.0;
    for (int i = 0; i < 12; ++i) {
      vec2 dir = kOutlineDirs[i];
      o = max(o, texture(uAtlas, vUv + dir * vFill.z).r);
      o = max(o, texture(uAtlas, vUv + dir * vFill.z * 0.5).r);
    }
    float oa = vColor2.a * clamp(o * 1.5, 0.0, 1.0);
    float outA = c.a + oa * (1.0 - c.a);
    vec3 rgb = (vColor.rgb * c.a + vColor2.rgb * oa * (1.0 - c.a)) / max(outA, 1e-4);
    c = vec4(rgb, outA);
  }
  oColor = c;
}
#else
const float PI = 3.14159265;
void main() {
  vec2 half_ = vShape.xy;
  float r = min(vShape.z, min(half_.x, half_.y));
  vec2 q = abs(vLocal) - (half_ - r);
  float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
  float alpha = clamp(0.5 - d, 0.0, 1.0);
#ifdef UI_RADIAL
  float ang = atan(vLocal.x, vLocal.y);
  if (ang < 0.0) ang += 2.0 * PI;
  if (ang > vFill.y * 2.0 * PI) alpha = 0.0;
#else
  if (vFill.x > 0.5) {
    float edge = vFill.y * 2.0 * half_.x - (vLocal.x + half_.x);
    alpha *= clamp(edge + 0.5, 0.0, 1.0);
  }
#endif
  vec4 c = vColor;
#if defined(UI_SPRITE)
  c *= texture(uSprite, vUv);
#elif defined(UI_RADIAL)
  if (vFill.w > 0.5) c *= texture(uSprite, vUv);
#endif
  oColor = vec4(c.rgb, c.a * alpha);
}
#endif
)";

// Stretches the scene, drawn at a reduced size, over the whole screen (linear filter).
inline constexpr const char* kBlitFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
out vec4 oColor;
void main() { oColor = vec4(texture(uScene, vUv).rgb, 1.0); }
)";

}  // namespace engine::gl

#pragma once

// GLSL ES 3.00 sources of the renderer's programs. Attribute locations are fixed here and
// matched by the vertex layouts in gles_renderer.cpp.
namespace Tovel::Frontend::Shaders {

// The mesh programs come in variants: their sources follow a "#version 300 es" line and, for
// materials with a texture, the define TEXTURED, for flat-faceted meshes drawn with shared
// corners, the define FLAT (the colour is not interpolated but taken from each triangle's last
// corner, which carries the facet's normal), so a frame pays only for what it uses. A
// software rasteriser spends most of a frame in the fragment program, so everything that can be
// is worked out per vertex: the hue shift (a rotation about the grey axis, linear in the colour,
// applied to the surface colour before lighting) and the diffuse light (exact on the flat faces
// the world is made of).
//
// Per-instance attributes shared by the mesh and shadow programs: model matrix columns at
// 4..7, tint at 8, hue shift at 9.
inline constexpr const char* MeshVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iTint;
layout(location = 9) in float iHue;
uniform mat4 uViewProj;
uniform vec4 uBaseColor;
uniform vec3 uLightDir;
// Zero for unlit materials (their ambient is white from every side and they have no rim).
uniform vec3 uLightColor;
// The ambient light is a hemisphere: uAmbient from the sky above, uGroundAmbient bounced from
// below, blended by how much a face looks up. Faces seen edge-on catch a rim of sky light, which
// keeps low-poly silhouettes apart from the ground behind them.
uniform vec3 uAmbient;
uniform vec3 uGroundAmbient;
uniform float uRim;
// Unit vector from the view towards the viewer: the same for every point of a flat face.
uniform vec3 uToViewer;
#ifdef FLAT
flat out vec4 vColor;
#else
out vec4 vColor;
#endif
#ifdef TEXTURED
out vec2 vUv;
#endif

vec3 HueShift(vec3 c, float turns) {
    float a = turns * 6.28318530718;
    vec3 k = vec3(0.57735);
    float ca = cos(a);
    return c * ca + cross(k, c) * sin(a) + k * dot(k, c) * (1.0 - ca);
}

void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vec3 n = normalize(mat3(model) * aNormal);
    vec3 ambient = mix(uGroundAmbient, uAmbient, n.y * 0.5 + 0.5);
    float edge = 1.0 - max(dot(n, uToViewer), 0.0);
    vec3 light = ambient + uLightColor * max(dot(n, -uLightDir), 0.0) +
                 uAmbient * (uRim * edge * edge * edge);
    vec4 c = uBaseColor * aColor * iTint;
    vColor = vec4((iHue != 0.0 ? HueShift(c.rgb, iHue) : c.rgb) * light, c.a);
#ifdef TEXTURED
    vUv = aUv;
#endif
    gl_Position = uViewProj * world;
}
)";

inline constexpr const char* MeshFragmentBody = R"(
precision mediump float;
#ifdef FLAT
flat in vec4 vColor;
#else
in vec4 vColor;
#endif
out vec4 fragColor;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif

void main() {
#ifdef TEXTURED
    vec4 albedo = texture(uTexture, vUv);
    fragColor = vec4(vColor.rgb * albedo.rgb, vColor.a * albedo.a);
#else
    fragColor = vColor;
#endif
}
)";

// Shadows are the casters flattened along the light onto the horizontal ground at
// uGroundHeight; points under the ground keep their place, so a caster's foot is its own
// shadow. Drawn over the finished opaque picture, each covered pixel once (the stencil keeps
// count), as a multiply by the ground's shade: the ratio of its light without and with the sun.
inline constexpr const char* ShadowVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
uniform mat4 uViewProj;
// Travels downwards (y < 0).
uniform vec3 uLightDir;
uniform float uGroundHeight;
void main() {
    vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
    float above = max(world.y - uGroundHeight, 0.0);
    vec3 p = world.xyz + uLightDir * (above / -uLightDir.y);
    gl_Position = uViewProj * vec4(p.x, uGroundHeight, p.z, 1.0);
}
)";

inline constexpr const char* ShadowFragment = R"(#version 300 es
precision mediump float;
uniform vec3 uShade;
out vec4 fragColor;
void main() {
    fragColor = vec4(uShade, 1.0);
}
)";

inline constexpr const char* ParticleVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPositionSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec3 p = iPositionSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * iPositionSize.w;
    vUv = aCorner + 0.5;
    vColor = iColor;
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

inline constexpr const char* TexturedFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = vColor * texture(uTexture, vUv);
}
)";

inline constexpr const char* RopeVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* RopeFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// The overlay carries the interface effects in three more channels (see OverlayVertex):
// outline amount, outline colour, and (grey-scale, hue shift in turns, saturation, value).
// Like the mesh programs, the sources follow a "#version 300 es" line and, for the runs of
// elements that use any effect, the define EFFECTS: the plain variant (most of the interface)
// is a texture fetch and a multiply, which a software rasteriser fills many times faster.
inline constexpr const char* OverlayVertexBody = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
#ifdef EFFECTS
layout(location = 3) in vec4 aUv1;
layout(location = 4) in vec4 aUv2;
layout(location = 5) in vec4 aUv3;
out vec4 vOutline;
out vec4 vEffect;
// Cosine and sine of the hue shift, the same at every corner of an element.
out vec2 vHue;
#endif
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
#ifdef EFFECTS
    vOutline = vec4(aUv2.rgb, aUv1.x);
    vEffect = aUv3;
    float a = aUv3.y * 6.28318530718;
    vHue = vec2(cos(a), sin(a));
#endif
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The same steps as UiColorMath::Apply in engine/canvas, which the tests hold this to; without
// effects they leave the textured colour as it is.
inline constexpr const char* OverlayFragmentBody = R"(
precision highp float;
in vec2 vUv;
in vec4 vColor;
#ifdef EFFECTS
in vec4 vOutline;
in vec4 vEffect;
in vec2 vHue;
#endif
uniform sampler2D uTexture;
out vec4 fragColor;
float Luma(vec3 c) {
    return dot(c, vec3(0.299, 0.587, 0.114));
}
void main() {
    vec4 tex = texture(uTexture, vUv);
    vec4 c = vColor * tex;
#ifdef EFFECTS
    float dark = 1.0 - max(tex.r, max(tex.g, tex.b));
    c.rgb = mix(c.rgb, vOutline.rgb, vOutline.a * dark);
    if (vEffect.y != 0.0) {
        vec3 k = vec3(0.57735026919);
        c.rgb = c.rgb * vHue.x + cross(k, c.rgb) * vHue.y + k * dot(k, c.rgb) * (1.0 - vHue.x);
    }
    c.rgb = mix(vec3(Luma(c.rgb)), c.rgb, vEffect.z) * vEffect.w;
    c.rgb = mix(c.rgb, vec3(Luma(c.rgb)), vEffect.x);
    c = clamp(c, 0.0, 1.0);
#endif
    fragColor = c;
}
)";

// Full-screen passes over the drawn world: one triangle covering the screen, the picture in
// uColor and its depth in uDepth.
inline constexpr const char* PostVertex = R"(#version 300 es
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The tiled sky behind the world: the full-screen triangle on the far plane, drawn after the
// opaque world with the depth test, so only the pixels nothing covers pay for the texture.
inline constexpr const char* SkyVertex = R"(#version 300 es
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

// The texture repeats uTiling times across the screen, moved by the offsets.
inline constexpr const char* SkyFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec2 uTiling;
uniform vec2 uOffset;
out vec4 outColor;
void main() {
    outColor = vec4(texture(uTexture, fract(vUv * uTiling + uOffset)).rgb, 1.0);
}
)";

// An outline where the view depth jumps: the jump must pass the threshold, which grows with the
// distance (farther surfaces differ more between neighbouring pixels). _Width is in eighths of a
// pixel, so the default 16 draws a line about four pixels wide.
inline constexpr const char* OutlineDepthFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
uniform sampler2D uColor;
uniform sampler2D uDepth;
uniform float _Width;
uniform float _DepthThreshold;
uniform float _ThresholdScale;
uniform vec4 _Color;
uniform vec4 _ScreenRes;
uniform mat4 _ClipToView;
out vec4 fragColor;
float ViewDepth(vec2 uv) {
    vec4 v = _ClipToView * vec4(uv * 2.0 - 1.0, texture(uDepth, uv).r * 2.0 - 1.0, 1.0);
    return -v.z / v.w;
}
void main() {
    vec2 texel = max(_Width / 8.0, 1.0) / _ScreenRes.xy;
    float centre = ViewDepth(vUv);
    float jump = 0.0;
    jump = max(jump, abs(ViewDepth(vUv + vec2(texel.x, 0.0)) - centre));
    jump = max(jump, abs(ViewDepth(vUv - vec2(texel.x, 0.0)) - centre));
    jump = max(jump, abs(ViewDepth(vUv + vec2(0.0, texel.y)) - centre));
    jump = max(jump, abs(ViewDepth(vUv - vec2(0.0, texel.y)) - centre));
    float threshold = _DepthThreshold * (1.0 + centre / max(_ThresholdScale, 0.001) * 0.1);
    float edge = step(threshold, jump);
    vec3 colour = texture(uColor, vUv).rgb;
    fragColor = vec4(mix(colour, _Color.rgb, edge * _Color.a), 1.0);
}
)";

// Marks in _Color where a pixel's brightness differs from its neighbours' (at _Width pixels)
// by less than _Threshold: flat areas an eye will not read.
inline constexpr const char* ContrastDebuggerFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
uniform sampler2D uColor;
uniform float _Width;
uniform float _Threshold;
uniform vec4 _ScreenRes;
uniform vec4 _Color;
out vec4 fragColor;
float Luma(vec2 uv) { return dot(texture(uColor, uv).rgb, vec3(0.299, 0.587, 0.114)); }
void main() {
    vec2 texel = max(_Width, 1.0) / _ScreenRes.xy;
    float centre = Luma(vUv);
    float contrast = 0.0;
    contrast = max(contrast, abs(Luma(vUv + vec2(texel.x, 0.0)) - centre));
    contrast = max(contrast, abs(Luma(vUv - vec2(texel.x, 0.0)) - centre));
    contrast = max(contrast, abs(Luma(vUv + vec2(0.0, texel.y)) - centre));
    contrast = max(contrast, abs(Luma(vUv - vec2(0.0, texel.y)) - centre));
    vec3 colour = texture(uColor, vUv).rgb;
    float flat_ = contrast < _Threshold ? _Color.a : 0.0;
    fragColor = vec4(mix(colour, _Color.rgb, flat_), 1.0);
}
)";

// The picture in grey-scale; with _Debug above 0, pixels darker than _Treshold show in blue.
inline constexpr const char* GrayscaleDebuggerFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
uniform sampler2D uColor;
uniform float _Treshold;
uniform float _Debug;
out vec4 fragColor;
void main() {
    float g = dot(texture(uColor, vUv).rgb, vec3(0.299, 0.587, 0.114));
    vec3 grey = vec3(g);
    if (_Debug > 0.0 && g < _Treshold) {
        grey = mix(grey, vec3(0.1, 0.3, 1.0), 0.6);
    }
    fragColor = vec4(grey, 1.0);
}
)";

} // namespace Tovel::Frontend::Shaders

/*
 * Holds the GLSL bodies as string constants and hands them out as vertex and fragment pairs. The
 * world programs get the shared frame block and fog functions put in front of each stage, while
 * the UI program stands alone with its own projection. The bodies carry no version line, so a
 * stage has to go through Compose before it can be compiled. Attribute locations and uniform names
 * are a contract with the C++ side and must change together with it.
 */
#include "engine/render/gl/ShaderLibrary.h"

namespace Engine {

namespace {

// What every world program knows about the camera and the scene's light; filled once per camera
// pass (GlRenderer's FrameUniforms mirrors it byte for byte, std140).
constexpr const char* FRAME_BLOCK = R"(
layout(std140) uniform FrameData {
  mat4 uViewProj;
  vec4 uCameraPos;      // xyz
  vec4 uCameraForward;  // xyz; w = 1 for an orthographic camera
  vec4 uCameraRight;
  vec4 uCameraUp;
  vec4 uLightDir;       // xyz: the way the light travels; w = 1 when the scene has a light
  vec4 uLightColor;     // rgb: colour times intensity
  vec4 uAmbient;
  vec4 uFogColor;
  vec4 uFogParams;      // x start, y end, z = 1 when fog is on
};

// Linear fog by depth along the view, so it is the same for perspective and orthographic views
// and a chunk coming into range fades in evenly across the screen.
float FogFactor(vec3 worldPos) {
  if (uFogParams.z < 0.5) return 0.0;
  float depth = dot(worldPos - uCameraPos.xyz, uCameraForward.xyz);
  return clamp((depth - uFogParams.x) / max(uFogParams.y - uFogParams.x, 0.0001), 0.0, 1.0);
}

// Alpha-blended surfaces fade into the fog colour; additive ones fade to adding nothing.
vec3 ApplyFog(vec3 color, float fog, float additive) {
  return additive > 0.5 ? color * (1.0 - fog) : mix(color, uFogColor.rgb, fog);
}
)";

// Both stages get the identical block, as a uniform block shared by two linked stages must be
// declared the same in each.
std::string WithFrame(const char* body) { return std::string(FRAME_BLOCK) + body; }

// A mat4 attribute takes four locations in a row, one per column. For an x axis scaled by 2 the
// squared scale is 4, so a normal of 1 along x becomes 1 / 4 * 2 = 0.5, the inverse scale. This
// holds only while the model's axes are perpendicular. The lower bound avoids a division by zero
// on a flattened axis, and the result is left unnormalised for the fragment stage.
constexpr const char* MESH_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;     // locations 3 to 6
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aEmission;  // rgb emission, a: rim range
layout(location = 9) in vec4 aRimColor;

out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vEmission;
out vec4 vRimColor;

void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  // For a model matrix R * S the normal matrix is R * S^-1, which is the model's upper 3x3
  // applied after dividing by the squared axis scales: no per-vertex inverse needed.
  vec3 scale2 = vec3(dot(aModel[0].xyz, aModel[0].xyz), dot(aModel[1].xyz, aModel[1].xyz),
                     dot(aModel[2].xyz, aModel[2].xyz));
  vNormal = mat3(aModel) * (aNormal / max(scale2, vec3(0.00000001)));
  vWorldPos = world.xyz;
  vUv = aUv;
  vColor = aColor;
  vEmission = aEmission;
  vRimColor = aRimColor;
  gl_Position = uViewProj * world;
}
)";

// Unlit surfaces return early and so get neither rim light nor fog. A normal too short to
// normalise is replaced by straight up. With a rim range of 0.25 the rim starts at edge 0.75, and
// edge 0.9 gives (0.9 + 0.25 - 1) / 0.25 = 0.6; a range of 0 skips the division altogether. Rim
// and emission are added before the fog, so they fade with distance too.
constexpr const char* MESH_FRAGMENT = R"(
uniform sampler2D uMainTex;
uniform float uUnlit;
uniform float uAdditive;

in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vEmission;
in vec4 vRimColor;

layout(location = 0) out vec4 fragColor;

void main() {
  vec4 base = vColor * texture(uMainTex, vUv);
  if (uUnlit > 0.5) {
    fragColor = vec4(base.rgb + vEmission.rgb, base.a);
    return;
  }
  float normalLength = length(vNormal);
  vec3 n = normalLength > 0.000001 ? vNormal / normalLength : vec3(0.0, 1.0, 0.0);
  vec3 toCamera = uCameraForward.w > 0.5 ? -uCameraForward.xyz : normalize(uCameraPos.xyz - vWorldPos);

  float diffuse = uLightDir.w > 0.5 ? max(dot(n, -uLightDir.xyz), 0.0) : 0.0;
  vec3 color = base.rgb * (uAmbient.rgb + uLightColor.rgb * diffuse);

  // Rim light: "range" is how far in from the silhouette it reaches. At 1 it grows linearly
  // from the centre to the outline; above 1 it covers the whole surface (the hit flash).
  float rimRange = vEmission.a;
  if (rimRange > 0.0) {
    float edge = 1.0 - max(dot(n, toCamera), 0.0);
    float rim = clamp((edge + rimRange - 1.0) / rimRange, 0.0, 1.0);
    color += vRimColor.rgb * vRimColor.a * rim;
  }
  color += vEmission.rgb;
  fragColor = vec4(ApplyFog(color, FogFactor(vWorldPos), uAdditive), base.a);
}
)";

// The quad lies flat: the corner's second coordinate runs along world z, and its y stays that of
// the centre.
constexpr const char* BLOB_VERTEX = R"(
layout(location = 0) in vec2 aCorner;    // -1..1
layout(location = 1) in vec4 aBlob;      // xyz: centre on the ground, w: radius
layout(location = 2) in float aStrength;

out vec2 vCorner;
out float vStrength;
out vec3 vWorldPos;

void main() {
  vec3 world = aBlob.xyz + vec3(aCorner.x, 0.0, aCorner.y) * aBlob.w;
  vCorner = aCorner;
  vStrength = aStrength;
  vWorldPos = world;
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// The disc has full strength out to 0.35 of the radius, half at 0.675 and none from 1 on, so the
// quad's corners stay invisible. Fog lowers the alpha instead of tinting the colour, which lets
// the shadow vanish into ground that is itself fading.
constexpr const char* BLOB_FRAGMENT = R"(
uniform vec4 uShadowColor;

in vec2 vCorner;
in float vStrength;
in vec3 vWorldPos;

layout(location = 0) out vec4 fragColor;

void main() {
  float d = length(vCorner);
  float a = vStrength * uShadowColor.a * (1.0 - smoothstep(0.35, 1.0, d));
  a *= 1.0 - FogFactor(vWorldPos);
  fragColor = vec4(uShadowColor.rgb, a);
}
)";

// Corners run from -1 to 1, so the offset is halved to make the side equal the size: a size of 3
// reaches 1.5 each way. Using the camera's right and up axes keeps the quad parallel to the
// screen.
constexpr const char* PARTICLE_VERTEX = R"(
layout(location = 0) in vec2 aCorner;      // -1..1
layout(location = 1) in vec4 aCenterSize;  // xyz centre, w size (the quad's side)
layout(location = 2) in vec4 aColor;

out vec2 vUv;
out vec4 vColor;
out vec3 vWorldPos;

void main() {
  vec3 offset = (uCameraRight.xyz * aCorner.x + uCameraUp.xyz * aCorner.y) * (0.5 * aCenterSize.w);
  vec3 world = aCenterSize.xyz + offset;
  vUv = aCorner * 0.5 + vec2(0.5);
  vColor = aColor;
  vWorldPos = world;
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// The texture is sampled and multiplied in even for the soft disc, so whatever is bound to
// uMainTex still affects its colour.
constexpr const char* PARTICLE_FRAGMENT = R"(
uniform sampler2D uMainTex;
uniform vec4 uTint;
uniform float uSoftDisc;  // 1: no texture, draw a soft round spot
uniform float uAdditive;

in vec2 vUv;
in vec4 vColor;
in vec3 vWorldPos;

layout(location = 0) out vec4 fragColor;

void main() {
  vec4 c = vColor * uTint * texture(uMainTex, vUv);
  if (uSoftDisc > 0.5) c.a *= 1.0 - smoothstep(0.45, 1.0, length(vUv * 2.0 - vec2(1.0)));
  fragColor = vec4(ApplyFog(c.rgb, FogFactor(vWorldPos), uAdditive), c.a);
}
)";

// Positions arrive in world space, as CollectTrails writes them, so there is no model matrix.
constexpr const char* RIBBON_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;

out vec4 vColor;
out vec2 vUv;
out vec3 vWorldPos;

void main() {
  vColor = aColor;
  vUv = aUv;
  vWorldPos = aPosition;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Fog can be turned off per draw here; a factor of 0 leaves the colour unchanged in both branches
// of ApplyFog.
constexpr const char* RIBBON_FRAGMENT = R"(
uniform sampler2D uMainTex;
uniform float uUseFog;
uniform float uAdditive;

in vec4 vColor;
in vec2 vUv;
in vec3 vWorldPos;

layout(location = 0) out vec4 fragColor;

void main() {
  vec4 c = vColor * texture(uMainTex, vUv);
  float fog = uUseFog > 0.5 ? FogFactor(vWorldPos) : 0.0;
  fragColor = vec4(ApplyFog(c.rgb, fog, uAdditive), c.a);
}
)";

// The two parameters match the mode and edge floats that sit side by side in UiGpuVertex.
constexpr const char* UI_VERTEX = R"(
uniform mat4 uProjection;  // overlay canvases: screen pixels to clip space; world canvases: the camera

layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aParams;  // x: 0 plain, 1 sprite, 2 text; y: text edge shift (bold)

out vec2 vUv;
out vec4 vColor;
out vec2 vParams;

void main() {
  vUv = aUv;
  vColor = aColor;
  vParams = aParams;
  gl_Position = uProjection * vec4(aPosition, 1.0);
}
)";

// The mode arrives as a float, so it is compared against halfway values rather than for equality.
// A positive shift lowers the threshold and thickens the text: 0.1 moves the edge to 0.4, and a
// distance of 0.45 then counts as inside. The floor on the width keeps the two smoothstep edges
// apart, as the result is undefined when they are equal.
constexpr const char* UI_FRAGMENT = R"(
uniform sampler2D uSprite;
uniform sampler2D uAtlas;

in vec2 vUv;
in vec4 vColor;
in vec2 vParams;

layout(location = 0) out vec4 fragColor;

void main() {
  // Both samples and the derivative are taken outside the branches: derivatives are only
  // defined in uniform control flow.
  float distance = texture(uAtlas, vUv).r;
  float width = max(fwidth(distance) * 0.75, 0.004);
  vec4 sprite = texture(uSprite, vUv);
  vec4 c = vColor;
  if (vParams.x > 1.5) {
    float edge = 0.5 - vParams.y;
    c.a *= smoothstep(edge - width, edge + width, distance);
  } else if (vParams.x > 0.5) {
    c *= sprite;
  }
  fragColor = c;
}
)";

}  // namespace

// The source is put together on the first call and kept until the program ends, so callers may
// hold on to the reference. The other accessors work the same way.
const ShaderSource& ShaderLibrary::Mesh() {
  static const ShaderSource source{"mesh", WithFrame(MESH_VERTEX), WithFrame(MESH_FRAGMENT)};
  return source;
}

const ShaderSource& ShaderLibrary::BlobShadow() {
  static const ShaderSource source{"blob shadow", WithFrame(BLOB_VERTEX), WithFrame(BLOB_FRAGMENT)};
  return source;
}

const ShaderSource& ShaderLibrary::Particle() {
  static const ShaderSource source{"particle", WithFrame(PARTICLE_VERTEX), WithFrame(PARTICLE_FRAGMENT)};
  return source;
}

const ShaderSource& ShaderLibrary::Ribbon() {
  static const ShaderSource source{"ribbon", WithFrame(RIBBON_VERTEX), WithFrame(RIBBON_FRAGMENT)};
  return source;
}

const ShaderSource& ShaderLibrary::Ui() {
  static const ShaderSource source{"ui", UI_VERTEX, UI_FRAGMENT};
  return source;
}

// The pointers refer to the accessors' static objects and stay valid after the vector is gone. A
// new program has to be added here by hand to be listed.
std::vector<const ShaderSource*> ShaderLibrary::All() { return {&Mesh(), &BlobShadow(), &Particle(), &Ribbon(), &Ui()}; }

// The version directive must come before everything but comments and white space, so the header
// goes first and a body must not bring its own.
std::string ShaderLibrary::Compose(GlslDialect dialect, std::string_view body) {
  std::string source;
  if (dialect == GlslDialect::Es300) {
    // ES 3.0 guarantees highp in fragment shaders; the vertex stage has it by default, but the
    // uniform block must be declared with the same precisions in both stages.
    source = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
  } else {
    // Desktop GLSL needs no default precision for floats, so the version line is enough.
    source = "#version 330 core\n";
  }
  source += body;
  return source;
}

}  // namespace Engine

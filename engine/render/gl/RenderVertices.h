#pragma once
// The vertex and instance records the GL renderer streams to the GPU each frame, laid out
// exactly as the shaders' attributes read them (see GlRenderer's attribute setup).
#include <array>
#include <cstdint>

#include "engine/math/Rgba.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace Engine {

// A colour as four bytes in r, g, b, a memory order (a normalised unsigned-byte attribute).
struct Color8 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  static Color8 From(const Rgba& c) {
    // Hot (every trail and UI vertex): plain truncation after adding a half instead of lround.
    auto byte = [](float v) { return static_cast<uint8_t>((v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f) * 255.0f + 0.5f); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
  }
};

// One instance of an instanced mesh draw (mesh shader locations 3 to 9).
struct MeshInstance {
  std::array<float, 16> model;  // column-major, as Mat4
  Rgba color;
  Rgba emission;  // rgb; a carries the rim range
  Rgba rimColor;
};

// A soft disc on the ground (blob shadow shader locations 1 and 2).
struct BlobInstance {
  Vec3 center;
  float radius;
  float strength;
};

// One billboard particle (particle shader locations 1 and 2).
struct ParticleInstance {
  Vec3 center;
  float size;
  Color8 color;
};

// Trail ribbons and debug lines (ribbon shader locations 0 to 2).
struct ColorVertex {
  Vec3 position;
  Color8 color;
  Vec2 uv;
};

// UI vertices (UI shader locations 0 to 3).
struct UiGpuVertex {
  Vec3 position;
  Vec2 uv;
  Color8 color;
  float mode;  // 0 plain, 1 sprite, 2 text
  float edge;  // text: distance-field edge shift
};

static_assert(sizeof(MeshInstance) == 112);
static_assert(sizeof(BlobInstance) == 20);
static_assert(sizeof(ParticleInstance) == 20);
static_assert(sizeof(ColorVertex) == 24);
static_assert(sizeof(UiGpuVertex) == 32);

}  // namespace Engine

#pragma once
#include <array>

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace Engine {

// A 4x4 float matrix, column-major (m[col * 4 + row]), acting on column vectors.
struct Mat4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Mat4 Identity() { return {}; }
  static Mat4 Translation(const Vec3& t);
  static Mat4 Scaling(const Vec3& s);
  static Mat4 Rotation(const Quat& q);
  // Translation * Rotation * Scale: the local-to-parent matrix of a node.
  static Mat4 TRS(const Vec3& t, const Quat& r, const Vec3& s);
  // Perspective projection for a camera looking along its +z, into OpenGL clip space
  // (depth -1 at near, +1 at far). fovY in degrees.
  static Mat4 Perspective(float fovYDeg, float aspect, float nearZ, float farZ);
  static Mat4 Orthographic(float left, float right, float bottom, float top, float nearZ, float farZ);

  float& At(int row, int col) { return m[col * 4 + row]; }
  float At(int row, int col) const { return m[col * 4 + row]; }

  Mat4 operator*(const Mat4& o) const;
  Vec3 TransformPoint(const Vec3& p) const;
  // Applies the full projective transform, dividing by w.
  Vec3 TransformPointProjective(const Vec3& p) const;
  Vec3 TransformVector(const Vec3& v) const;
  Vec3 GetTranslation() const { return {m[12], m[13], m[14]}; }
  // Whether the bottom row is 0 0 0 1 (a translation, rotation and scale; no projection).
  bool IsAffine() const { return m[3] == 0.0f && m[7] == 0.0f && m[11] == 0.0f && m[15] == 1.0f; }
  // General inverse; the identity for a singular matrix.
  Mat4 Inverse() const;
};

}  // namespace Engine

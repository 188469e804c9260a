/*
 * Builds, multiplies, applies and inverts 4x4 matrices stored column by column, which puts the
 * translation in m[12] to m[14]. The builders start from the identity that a default Mat4 holds
 * and overwrite the entries they need, except Perspective, which clears it first. In a product A *
 * B, B acts on the point first. TransformPoint and TransformVector ignore the bottom row, so a
 * perspective matrix needs TransformPointProjective.
 */
#include "engine/math/Mat4.h"

#include <cmath>

namespace Engine {

Mat4 Mat4::Translation(const Vec3& t) {
  Mat4 r;
  r.m[12] = t.x;
  r.m[13] = t.y;
  r.m[14] = t.z;
  return r;
}

Mat4 Mat4::Scaling(const Vec3& s) {
  Mat4 r;
  r.m[0] = s.x;
  r.m[5] = s.y;
  r.m[10] = s.z;
  return r;
}

// Expects a unit quaternion and does not normalise it; other lengths would distort the result. A
// quarter turn about z, (0, 0, 0.7071, 0.7071), has zz = wz = 0.5, so column 0 becomes (0, 1, 0):
// x turns into y.
Mat4 Mat4::Rotation(const Quat& q) {
  Mat4 r;
  float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  r.At(0, 0) = 1 - 2 * (yy + zz);
  r.At(0, 1) = 2 * (xy - wz);
  r.At(0, 2) = 2 * (xz + wy);
  r.At(1, 0) = 2 * (xy + wz);
  r.At(1, 1) = 1 - 2 * (xx + zz);
  r.At(1, 2) = 2 * (yz - wx);
  r.At(2, 0) = 2 * (xz - wy);
  r.At(2, 1) = 2 * (yz + wx);
  r.At(2, 2) = 1 - 2 * (xx + yy);
  return r;
}

Mat4 Mat4::TRS(const Vec3& t, const Quat& q, const Vec3& s) {
  Mat4 r;
  if (q == Quat::Identity()) {
    // No rotation: the scale alone (what the rotation's ones and zeros would give).
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
  } else {
    r = Rotation(q);
    // Scale acts before rotation, so each factor multiplies a whole column, the image of one local
    // axis. Scaling rows instead would stretch along the parent's axes.
    for (int row = 0; row < 3; ++row) {
      r.At(row, 0) *= s.x;
      r.At(row, 1) *= s.y;
      r.At(row, 2) *= s.z;
    }
  }
  r.m[12] = t.x;
  r.m[13] = t.y;
  r.m[14] = t.z;
  return r;
}

Mat4 Mat4::Perspective(float fovYDeg, float aspect, float nearZ, float farZ) {
  Mat4 r;
  // A field of view of 90 degrees gives f = 1 / tan(45) = 1; narrower angles give a larger f and
  // so magnify.
  float f = 1.0f / std::tan(fovYDeg * Scalar::DEG2RAD * 0.5f);
  // The identity's 1 in m[15] has to go, or w would come out as z + 1 instead of z.
  r.m = {};
  r.At(0, 0) = f / aspect;
  r.At(1, 1) = f;
  // These two entries map depth after the division by w. With near 1 and far 3 they are 2 and -3:
  // z = 1 gives (2 - 3) / 1 = -1, and z = 3 gives (6 - 3) / 3 = 1. Near and far must differ.
  r.At(2, 2) = (farZ + nearZ) / (farZ - nearZ);
  r.At(2, 3) = -2.0f * farZ * nearZ / (farZ - nearZ);
  r.At(3, 2) = 1.0f;
  return r;
}

// Maps each range linearly to -1..1 and leaves w at 1. With left 0 and right 200 the x scale is
// 0.01 and the offset -1, so 0 goes to -1 and 200 to 1. Opposite edges must differ, as their
// difference is a divisor.
Mat4 Mat4::Orthographic(float left, float right, float bottom, float top, float nearZ, float farZ) {
  Mat4 r;
  r.At(0, 0) = 2.0f / (right - left);
  r.At(1, 1) = 2.0f / (top - bottom);
  r.At(2, 2) = 2.0f / (farZ - nearZ);
  r.At(0, 3) = -(right + left) / (right - left);
  r.At(1, 3) = -(top + bottom) / (top - bottom);
  r.At(2, 3) = -(farZ + nearZ) / (farZ - nearZ);
  return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  if (IsAffine() && o.IsAffine()) {
    // Both bottom rows are 0 0 0 1 (node transforms): the terms left out are zeros, and the
    // bottom row of the product is 0 0 0 1 again.
    for (int c = 0; c < 3; ++c)
      for (int row = 0; row < 3; ++row)
        r.At(row, c) = At(row, 0) * o.At(0, c) + At(row, 1) * o.At(1, c) + At(row, 2) * o.At(2, c);
    // The right-hand translation is turned and scaled by this matrix, then this matrix's own
    // translation is added; that last term is At(row, 3) times the 1 in the other's corner.
    for (int row = 0; row < 3; ++row)
      r.At(row, 3) = At(row, 0) * o.At(0, 3) + At(row, 1) * o.At(1, 3) + At(row, 2) * o.At(2, 3) + At(row, 3);
    return r;
  }
  for (int c = 0; c < 4; ++c) {
    for (int row = 0; row < 4; ++row) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += At(row, k) * o.At(k, c);
      r.At(row, c) = sum;
    }
  }
  return r;
}

Vec3 Mat4::TransformPoint(const Vec3& p) const {
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vec3 Mat4::TransformPointProjective(const Vec3& p) const {
  Vec3 v = TransformPoint(p);
  float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
  // With a Perspective matrix w equals p.z, so a point level with the camera has no finite
  // projection; it is returned undivided.
  if (std::fabs(w) < 1e-12f) return v;
  return v / w;
}

// Leaves out the translation, so this suits directions and offsets; their length still changes
// with the scale.
Vec3 Mat4::TransformVector(const Vec3& v) const {
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
          m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

// Computes the matrix of cofactors, already transposed, and divides it by the determinant. It
// works for projections as well as node transforms.
Mat4 Mat4::Inverse() const {
  const auto& a = m;
  std::array<float, 16> inv{};
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Expands along the first column, reusing the cofactors just computed for the inverse's first
  // row.
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  // The determinant shrinks with the cube of a uniform scale: 0.01 gives 1e-6, still far above
  // this limit. A caller cannot tell this fallback from a true identity result.
  if (std::fabs(det) < 1e-20f) return Identity();
  Mat4 r;
  for (int i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
  return r;
}

}  // namespace Engine

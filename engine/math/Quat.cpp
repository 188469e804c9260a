/*
 * Builds, blends and measures rotations as quaternions, taking and giving angles in degrees. A
 * zero axis, direction or quaternion falls back to the identity instead of being divided by its
 * length. Since q and -q are the same rotation, the blends flip one end when the dot product is
 * negative, and Angle ignores its sign. Euler turns about z, then x, then y, and EulerAngles takes
 * a rotation apart in that same order.
 */
#include "engine/math/Quat.h"

#include <cmath>

namespace Engine {

namespace {

// Builds a rotation from an orthonormal basis given as the images of right, up and forward.
Quat FromBasis(const Vec3& r, const Vec3& u, const Vec3& f) {
  // Matrix columns are r, u, f: m[row][col].
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  // For a rotation the trace is 4w² - 1, so a positive one means |w| is above 0.5. Otherwise the
  // largest diagonal entry picks the largest of x, y and z. In each branch s is four times the
  // chosen component, which keeps the divisor well away from zero.
  float trace = m00 + m11 + m22;
  Quat q;
  if (trace > 0.0f) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

float WrapDegrees(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0.0f) r += 360.0f;
  // Rounding just below a full turn reads as 0: -0.00001 becomes about 359.99999, then 0. An
  // ordinary -90 becomes 270.
  if (r >= 360.0f - 1e-4f) r = 0.0f;
  return r;
}

}  // namespace

Quat Quat::AroundAxis(float degrees, const Vec3& axis) {
  Vec3 n = axis.Normalized();
  if (n.SqrLength() == 0.0f) return Identity();
  float half = degrees * Scalar::DEG2RAD * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
  return AroundAxis(yDeg, Vec3::Up()) * AroundAxis(xDeg, Vec3::Right()) * AroundAxis(zDeg, Vec3::Forward());
}

Quat Quat::Facing(const Vec3& forward, const Vec3& up) {
  Vec3 f = forward.Normalized();
  if (f.SqrLength() == 0.0f) return Identity();
  Vec3 r = Vec3::Cross(up, f);
  if (r.SqrLength() < 1e-12f) {
    // Looking straight along `up`: no unique roll, take the shortest arc from forward.
    return RotationBetween(Vec3::Forward(), f);
  }
  r = r.Normalized();
  // Recomputed from f and r, so the basis is orthonormal even when the given `up` is tilted;
  // forward is met exactly and `up` only sets the roll.
  Vec3 u = Vec3::Cross(f, r);
  return FromBasis(r, u, f);
}

Quat Quat::RotationBetween(const Vec3& from, const Vec3& to) {
  Vec3 a = from.Normalized();
  Vec3 b = to.Normalized();
  if (a.SqrLength() == 0.0f || b.SqrLength() == 0.0f) return Identity();
  float d = Vec3::Dot(a, b);
  if (d >= 1.0f - 1e-6f) return Identity();
  if (d <= -1.0f + 1e-6f) {
    // Opposite vectors: half a turn about any axis perpendicular to `a`.
    Vec3 axis = Vec3::Cross(Vec3::Right(), a);
    // When `a` lies along the right axis the first cross product vanishes, so up serves instead.
    if (axis.SqrLength() < 1e-6f) axis = Vec3::Cross(Vec3::Up(), a);
    return AroundAxis(180.0f, axis);
  }
  Vec3 c = Vec3::Cross(a, b);
  // The cross product has length sin(angle) and 1 + d is 1 + cos(angle), which stand in the ratio
  // of the half angle's sine and cosine. At 90 degrees both are 1 and normalise to 0.7071. Near
  // 180 both vanish, hence the separate case above.
  return Quat{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Quat Quat::Normalized() const {
  float len = std::sqrt(x * x + y * y + z * z + w * w);
  if (len < 1e-12f) return Identity();
  return {x / len, y / len, z / len, w / len};
}

Quat Quat::Lerp(const Quat& a, const Quat& b, float t) {
  t = Scalar::ClampUnit(t);
  float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
  Quat r{a.x + (b.x * sign - a.x) * t, a.y + (b.y * sign - a.y) * t, a.z + (b.z * sign - a.z) * t,
         a.w + (b.w * sign - a.w) * t};
  return r.Normalized();
}

Quat Quat::Slerp(const Quat& a, const Quat& b, float t) {
  t = Scalar::ClampUnit(t);
  float cosTheta = Dot(a, b);
  Quat end = b;
  if (cosTheta < 0.0f) {
    cosTheta = -cosTheta;
    end = {-b.x, -b.y, -b.z, -b.w};
  }
  // Close ends make sinTheta tiny and the divisions below imprecise; over so small an arc the
  // normalised Lerp is practically the same.
  if (cosTheta > 0.9995f) return Lerp(a, end, t);
  float theta = std::acos(cosTheta);
  float sinTheta = std::sin(theta);
  float wa = std::sin((1.0f - t) * theta) / sinTheta;
  float wb = std::sin(t * theta) / sinTheta;
  return Quat{a.x * wa + end.x * wb, a.y * wa + end.y * wb, a.z * wa + end.z * wb, a.w * wa + end.w * wb}
      .Normalized();
}

float Quat::Angle(const Quat& a, const Quat& b) {
  float d = std::fabs(Dot(a.Normalized(), b.Normalized()));
  // Rotations less than about 0.16 degrees apart count as equal.
  if (d >= 1.0f - 1e-6f) return 0.0f;
  return 2.0f * std::acos(Scalar::Clamp(d, -1.0f, 1.0f)) * Scalar::RAD2DEG;
}

Quat Quat::TurnTowards(const Quat& from, const Quat& to, float maxDegrees) {
  float angle = Angle(from, to);
  // Also keeps the division below from having a zero divisor. For ends 90 degrees apart and a
  // limit of 30, t is 1/3; a limit beyond the angle clamps to 1, so the turn does not overshoot.
  if (angle == 0.0f) return to;
  return Slerp(from, to, Scalar::ClampUnit(maxDegrees / angle));
}

Vec3 Quat::EulerAngles() const {
  Quat q = Normalized();
  // Rotation matrix entries needed for the z-x-y decomposition (R = Ry * Rx * Rz).
  float r02 = 2.0f * (q.x * q.z + q.w * q.y);
  float r12 = 2.0f * (q.y * q.z - q.w * q.x);
  float r22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
  float r10 = 2.0f * (q.x * q.y + q.w * q.z);
  float r11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
  float r00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
  float r20 = 2.0f * (q.x * q.z - q.w * q.y);
  // Rounding can push the sine slightly past 1, where asin would give NaN.
  float sx = Scalar::Clamp(-r12, -1.0f, 1.0f);
  float ax = std::asin(sx);
  float ay, az;
  if (std::fabs(sx) < 0.99999f) {
    ay = std::atan2(r02, r22);
    az = std::atan2(r10, r11);
  } else {
    // Gimbal lock: roll folds into yaw.
    ay = std::atan2(-r20, r00);
    az = 0.0f;
  }
  return {WrapDegrees(ax * Scalar::RAD2DEG), WrapDegrees(ay * Scalar::RAD2DEG), WrapDegrees(az * Scalar::RAD2DEG)};
}

}  // namespace Engine

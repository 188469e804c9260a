#pragma once
// A sphere collider. Its node's scale grows it by the largest of the three scale factors, so it
// stays a sphere under any scale.
#include "engine/physics/Collider.h"

namespace Engine {

class SphereShape : public Collider {
 public:
  ENGINE_REFLECTED(SphereShape);
  SphereShape() = default;
  explicit SphereShape(float radius, const Vec3& center = Vec3::Zero());

  float Radius() const { return radius_; }
  // 0 or more.
  void SetRadius(float radius);

  ColliderShape WorldShape() const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace Engine

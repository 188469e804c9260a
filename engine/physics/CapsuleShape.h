#pragma once
// A capsule collider: a cylinder with a half sphere at each end, standing along one of its
// node's axes. `height` is the full length including both ends; a height below twice the radius
// makes it a sphere. The node's scale along the axis stretches the height, and the larger of the
// other two scale factors grows the radius.
#include "engine/physics/Collider.h"

namespace Engine {

enum class CapsuleDirection { X = 0, Y = 1, Z = 2 };

class CapsuleShape : public Collider {
 public:
  ENGINE_REFLECTED(CapsuleShape);
  CapsuleShape() = default;
  CapsuleShape(float radius, float height, CapsuleDirection direction = CapsuleDirection::Y,
                  const Vec3& center = Vec3::Zero());

  float Radius() const { return radius_; }
  void SetRadius(float radius);  // 0 or more
  float Height() const { return height_; }
  void SetHeight(float height);  // 0 or more
  CapsuleDirection Direction() const { return direction_; }
  void SetDirection(CapsuleDirection direction);

  ColliderShape WorldShape() const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  CapsuleDirection direction_ = CapsuleDirection::Y;
};

}  // namespace Engine

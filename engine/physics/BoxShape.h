#pragma once
// A box collider: `size` (node space, full lengths) around the collider's centre, turned and
// scaled with its node.
#include "engine/physics/Collider.h"

namespace Engine {

class BoxShape : public Collider {
 public:
  ENGINE_REFLECTED(BoxShape);
  BoxShape() = default;
  explicit BoxShape(const Vec3& size, const Vec3& center = Vec3::Zero());

  const Vec3& Size() const { return size_; }
  // Each length must be 0 or more.
  void SetSize(const Vec3& size);

  ColliderShape WorldShape() const override;

 private:
  Vec3 size_ = Vec3::One();
};

}  // namespace Engine

#include "engine/physics/PhysicsReflection.h"

#include "engine/assets/Reflection.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace Engine {

ENGINE_REFLECT_ENUM(CapsuleDirection, {CapsuleDirection::X, "X"}, {CapsuleDirection::Y, "Y"}, {CapsuleDirection::Z, "Z"});

// The fields are written before the collider is enabled, so the shape is built from them when it
// joins the physics world; no setter needs to run.
ENGINE_REFLECT(Collider) {
  type.Field("isTrigger", &Collider::isTrigger_);
  type.Field("center", &Collider::center_);
}

ENGINE_REFLECT(BoxCollider) {
  type.Base<Collider>();
  type.Field("size", &BoxCollider::size_);
}

ENGINE_REFLECT(SphereCollider) {
  type.Base<Collider>();
  type.Field("radius", &SphereCollider::radius_);
}

ENGINE_REFLECT(CapsuleCollider) {
  type.Base<Collider>();
  type.Field("radius", &CapsuleCollider::radius_);
  type.Field("height", &CapsuleCollider::height_);
  type.Field("direction", &CapsuleCollider::direction_);
}

ENGINE_REFLECT(Rigidbody) {
  type.Field("mass", &Rigidbody::mass_);
  type.Field("isKinematic", &Rigidbody::isKinematic_);
  type.Field("useGravity", &Rigidbody::useGravity_);
  type.Field("drag", &Rigidbody::drag_);
  type.Field("angularDrag", &Rigidbody::angularDrag_);
}

void RegisterPhysicsContent() {
  DescriptionOf<BoxCollider>();
  DescriptionOf<SphereCollider>();
  DescriptionOf<CapsuleCollider>();
  DescriptionOf<Rigidbody>();
}

}  // namespace Engine

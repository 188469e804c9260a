/*
 * Ties the names used in content to the private fields of the collider shapes and Body, with the
 * range each number must keep. The shapes take isTrigger and center from Collider's description
 * through Base. Values go straight into the fields, so they must be in place before a component is
 * enabled.
 */
#include "engine/physics/PhysicsReflection.h"

#include "engine/assets/Reflection.h"
#include "engine/physics/BoxShape.h"
#include "engine/physics/CapsuleShape.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Body.h"
#include "engine/physics/SphereShape.h"

namespace Engine {

ENGINE_REFLECT_ENUM(CapsuleDirection, {CapsuleDirection::X, "X"}, {CapsuleDirection::Y, "Y"}, {CapsuleDirection::Z, "Z"});

// The fields are written before the collider is enabled, so the shape is built from them when it
// joins the physics world; no setter needs to run.
ENGINE_REFLECT(Collider) {
  type.Field("isTrigger", &Collider::isTrigger_);
  type.Field("center", &Collider::center_);
}

ENGINE_REFLECT(BoxShape) {
  type.Base<Collider>();
  type.Field("size", &BoxShape::size_, NumberRange::NonNegative());
}

ENGINE_REFLECT(SphereShape) {
  type.Base<Collider>();
  type.Field("radius", &SphereShape::radius_, NumberRange::NonNegative());
}

ENGINE_REFLECT(CapsuleShape) {
  type.Base<Collider>();
  type.Field("radius", &CapsuleShape::radius_, NumberRange::NonNegative());
  type.Field("height", &CapsuleShape::height_, NumberRange::NonNegative());
  type.Field("direction", &CapsuleShape::direction_);
}

ENGINE_REFLECT(Body) {
  // Zero is excluded because UpdateMass() hands the mass to Bullet, which treats a body of mass 0
  // as static.
  type.Field("mass", &Body::mass_, NumberRange::Positive());
  type.Field("kinematic", &Body::kinematic_);
  type.Field("useGravity", &Body::useGravity_);
  type.Field("drag", &Body::drag_, NumberRange::NonNegative());
  type.Field("angularDrag", &Body::angularDrag_, NumberRange::NonNegative());
}

void RegisterPhysicsContent() {
  // The results are not needed: asking for each description is what makes sure it exists.
  DescriptionOf<BoxShape>();
  DescriptionOf<SphereShape>();
  DescriptionOf<CapsuleShape>();
  DescriptionOf<Body>();
}

}  // namespace Engine

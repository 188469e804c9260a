/*
 * Keeps a body's settings and passes them to its Bullet body, which is reached through entry_
 * while the body is in the simulation. Enabling adds it to the PhysicsWorld; disabling or
 * destroying it takes it out. Mass, drag, gravity and kinematic setters store the value and then
 * call BodyChanged, while velocities, forces and impulses go straight to Bullet. With entry_ null,
 * velocities live in the members instead.
 */
#include "engine/physics/Body.h"

#include "engine/core/Errors.h"
#include "engine/core/SceneNode.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/BodyEntry.h"
#include "engine/physics/internal/BulletConvert.h"

namespace Engine {

using PhysicsInternal::FromBt;
using PhysicsInternal::ToBt;

Body::~Body() {
  if (entry_ != nullptr && physics_ != nullptr) physics_->RemoveBody(*this);
}

void Body::SetMass(float mass) {
  // Written as a negated comparison so that NaN is refused too; AddImpulse divides by this mass.
  if (!(mass > 0.0f)) throw ArgumentOutOfRangeError("mass", "A physicsBody's mass must be more than 0.");
  mass_ = mass;
  if (entry_ != nullptr) physics_->BodyChanged(*this);
}

void Body::SetKinematic(bool kinematic) {
  if (kinematic_ == kinematic) return;
  kinematic_ = kinematic;
  if (entry_ != nullptr) physics_->BodyChanged(*this);
}

void Body::SetUseGravity(bool useGravity) {
  if (useGravity_ == useGravity) return;
  useGravity_ = useGravity;
  if (entry_ != nullptr) physics_->BodyChanged(*this);
}

void Body::SetDrag(float drag) {
  if (!(drag >= 0.0f && drag <= 1.0f)) throw ArgumentOutOfRangeError("drag", "Drag is a fraction from 0 to 1.");
  drag_ = drag;
  if (entry_ != nullptr) physics_->BodyChanged(*this);
}

void Body::SetAngularDrag(float angularDrag) {
  if (!(angularDrag >= 0.0f && angularDrag <= 1.0f))
    throw ArgumentOutOfRangeError("angularDrag", "Angular drag is a fraction from 0 to 1.");
  angularDrag_ = angularDrag;
  if (entry_ != nullptr) physics_->BodyChanged(*this);
}

Vec3 Body::Velocity() const { return entry_ != nullptr ? FromBt(entry_->body->getLinearVelocity()) : velocity_; }

void Body::SetVelocity(const Vec3& velocity) {
  // For a kinematic body in the simulation only this member changes, so Velocity() still reports
  // Bullet's value.
  velocity_ = velocity;
  if (entry_ == nullptr || kinematic_) return;
  entry_->body->setLinearVelocity(ToBt(velocity));
  // Setting a velocity does not wake a sleeping Bullet body, so without this call a resting one
  // would stay put.
  entry_->body->activate(true);
}

Vec3 Body::AngularVelocity() const {
  return entry_ != nullptr ? FromBt(entry_->body->getAngularVelocity()) : angularVelocity_;
}

void Body::SetAngularVelocity(const Vec3& angularVelocity) {
  angularVelocity_ = angularVelocity;
  if (entry_ == nullptr || kinematic_) return;
  entry_->body->setAngularVelocity(ToBt(angularVelocity));
  entry_->body->activate(true);
}

void Body::AddForce(const Vec3& force) {
  // Forces act during a step, so a body outside the simulation has nothing for them to act on.
  if (entry_ == nullptr || kinematic_) return;
  entry_->body->applyCentralForce(ToBt(force));
  entry_->body->activate(true);
}

void Body::AddImpulse(const Vec3& impulse) {
  if (kinematic_) return;
  if (entry_ == nullptr) {
    // Outside the simulation the impulse goes into the stored velocity: 6 at mass 2 adds 3.
    velocity_ += impulse / mass_;
    return;
  }
  entry_->body->applyCentralImpulse(ToBt(impulse));
  entry_->body->activate(true);
}

Vec3 Body::WorldCenterOfMass() const {
  return entry_ != nullptr ? FromBt(entry_->body->getCenterOfMassPosition()) : Node()->Position();
}

void Body::ApplyBlast(float power, const Vec3& center, float radius, float upwardsModifier) {
  if (kinematic_) return;
  Vec3 position = WorldCenterOfMass();
  float falloff = 1.0f;
  if (radius > 0.0f) {
    float distance = Vec3::Distance(position, center);
    if (distance >= radius) return;
    // Full strength at the centre, fading linearly: at distance 4 of radius 10 a power of 50 gives
    // an impulse of 30.
    falloff = 1.0f - distance / radius;
  }
  // Only the direction uses the lowered centre; the falloff above uses the real one. A body 3 to
  // the side with a modifier of 3 is pushed 45 degrees upwards.
  Vec3 direction = (position - (center - Vec3::Up() * upwardsModifier)).Normalized();
  // A body sitting exactly on the blast is thrown straight up rather than nowhere.
  if (direction.SqrLength() == 0.0f) direction = Vec3::Up();
  AddImpulse(direction * (power * falloff));
}

bool Body::IsSleeping() const { return entry_ != nullptr && !kinematic_ && !entry_->body->isActive(); }

void Body::WakeUp() {
  if (entry_ != nullptr) entry_->body->activate(true);
}

void Body::OnEnable() { PhysicsWorld::Of(*GetWorld()).AddBody(*this); }

void Body::OnDisable() {
  if (entry_ != nullptr) physics_->RemoveBody(*this);
}

}  // namespace Engine

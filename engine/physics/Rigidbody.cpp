/*
 * Keeps a body's settings and start velocities in its own fields and, while the body is registered
 * with a PhysicsWorld, carries them over to the Bullet body behind entry_. A null entry_ means the
 * body is out of the simulation, so methods then work on the fields alone. Mass, drag, gravity and
 * kinematic changes go through BodyChanged(), while velocities, forces and impulses go straight to
 * Bullet. Enabling registers the body and disabling removes it.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Errors.h"
#include "engine/core/SceneNode.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/BodyEntry.h"
#include "engine/physics/internal/BulletConvert.h"

namespace Engine {

using PhysicsInternal::FromBt;
using PhysicsInternal::ToBt;

// The world's record holds a raw pointer to this object, so a body destroyed while registered has
// to be taken out first.
Rigidbody::~Rigidbody() {
  if (entry_ != nullptr && physics_ != nullptr) physics_->RemoveBody(*this);
}

void Rigidbody::SetMass(float mass) {
  // Written as a negated comparison so that NaN is rejected too; mass <= 0 would let it through.
  // The drag checks do the same.
  if (!(mass > 0.0f)) throw ArgumentOutOfRangeError("mass", "A rigidbody's mass must be more than 0.");
  mass_ = mass;
  if (entry_ != nullptr) physics_->BodyChanged(*this);
}

void Rigidbody::SetIsKinematic(bool isKinematic) {
  if (isKinematic_ == isKinematic) return;
  isKinematic_ = isKinematic;
  if (entry_ != nullptr) physics_->BodyChanged(*this);
}

void Rigidbody::SetUseGravity(bool useGravity) {
  if (useGravity_ == useGravity) return;
  useGravity_ = useGravity;
  if (entry_ != nullptr) physics_->BodyChanged(*this);
}

void Rigidbody::SetDrag(float drag) {
  if (!(drag >= 0.0f && drag <= 1.0f)) throw ArgumentOutOfRangeError("drag", "Drag is a fraction from 0 to 1.");
  drag_ = drag;
  if (entry_ != nullptr) physics_->BodyChanged(*this);
}

void Rigidbody::SetAngularDrag(float angularDrag) {
  if (!(angularDrag >= 0.0f && angularDrag <= 1.0f))
    throw ArgumentOutOfRangeError("angularDrag", "Angular drag is a fraction from 0 to 1.");
  angularDrag_ = angularDrag;
  if (entry_ != nullptr) physics_->BodyChanged(*this);
}

Vec3 Rigidbody::Velocity() const { return entry_ != nullptr ? FromBt(entry_->body->getLinearVelocity()) : velocity_; }

void Rigidbody::SetVelocity(const Vec3& velocity) {
  // Stored before the early return, so a value set while disabled is kept in the field.
  velocity_ = velocity;
  if (entry_ == nullptr || isKinematic_) return;
  entry_->body->setLinearVelocity(ToBt(velocity));
  // Bullet does not move a sleeping body, so without waking it the new velocity would have no
  // effect yet.
  entry_->body->activate(true);
}

Vec3 Rigidbody::AngularVelocity() const {
  return entry_ != nullptr ? FromBt(entry_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vec3& angularVelocity) {
  angularVelocity_ = angularVelocity;
  if (entry_ == nullptr || isKinematic_) return;
  entry_->body->setAngularVelocity(ToBt(angularVelocity));
  entry_->body->activate(true);
}

void Rigidbody::AddForce(const Vec3& force) {
  // Forces act during a step, so a body outside the simulation has nothing for them to act on.
  if (entry_ == nullptr || isKinematic_) return;
  // Forces from several calls add up in Bullet until a step uses them.
  entry_->body->applyCentralForce(ToBt(force));
  entry_->body->activate(true);
}

void Rigidbody::AddImpulse(const Vec3& impulse) {
  if (isKinematic_) return;
  if (entry_ == nullptr) {
    // No Bullet body exists to take the impulse, so its effect goes into the stored velocity: an
    // impulse of 10 on a mass of 2 adds 5.
    velocity_ += impulse / mass_;
    return;
  }
  entry_->body->applyCentralImpulse(ToBt(impulse));
  entry_->body->activate(true);
}

Vec3 Rigidbody::WorldCenterOfMass() const {
  return entry_ != nullptr ? FromBt(entry_->body->getCenterOfMassPosition()) : Node()->Position();
}

// Ends in AddImpulse(), so it works on a disabled body too. With power 100 and radius 10, a body 4
// away gets a falloff of 1 - 4/10 = 0.6 and an impulse of 60.
void Rigidbody::AddExplosionForce(float power, const Vec3& center, float radius, float upwardsModifier) {
  if (isKinematic_) return;
  Vec3 position = WorldCenterOfMass();
  float falloff = 1.0f;
  if (radius > 0.0f) {
    float distance = Vec3::Distance(position, center);
    // Beyond the radius the falloff would turn negative and pull the body inwards.
    if (distance >= radius) return;
    falloff = 1.0f - distance / radius;
  }
  // Only the direction uses the lowered centre; the falloff above is measured from the real one. A
  // body at (3, 0, 0) with the blast at the origin and a modifier of 4 is pushed along (0.6, 0.8,
  // 0).
  Vec3 direction = (position - (center - Vec3::Up() * upwardsModifier)).Normalized();
  // A body sitting exactly on the blast is thrown straight up rather than nowhere.
  if (direction.SqrLength() == 0.0f) direction = Vec3::Up();
  AddImpulse(direction * (power * falloff));
}

bool Rigidbody::IsSleeping() const { return entry_ != nullptr && !isKinematic_ && !entry_->body->isActive(); }

void Rigidbody::WakeUp() {
  if (entry_ != nullptr) entry_->body->activate(true);
}

void Rigidbody::OnEnable() { PhysicsWorld::Of(*GetWorld()).AddBody(*this); }

void Rigidbody::OnDisable() {
  if (entry_ != nullptr) physics_->RemoveBody(*this);
}

}  // namespace Engine

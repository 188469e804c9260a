#pragma once
// Body: puts its node under the physics simulation. The solid colliders on its node and
// below it (down to the next Body) form its shape; trigger colliders there move with the
// node and report it as their attached body.
//
// A dynamic body (the default) falls with the world's gravity, is pushed by contacts, forces and
// impulses, and moves its node after each physics step. A kinematic body is moved only by its
// node and pushes dynamic bodies out of its way. Moving a dynamic body's node teleports it.
#include <cmath>

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/math/Vec3.h"

namespace Engine {

class PhysicsWorld;
namespace PhysicsInternal {
struct BodyEntry;
}

class Body : public Component {
 public:
  ENGINE_REFLECTED(Body);
  ~Body() override;

  float Mass() const { return mass_; }
  void SetMass(float mass);  // more than 0
  bool IsKinematic() const { return kinematic_; }
  void SetKinematic(bool kinematic);
  bool UseGravity() const { return useGravity_; }
  void SetUseGravity(bool useGravity);
  // Fractions of linear and angular velocity lost per second, 0..1.
  float Drag() const { return drag_; }
  void SetDrag(float drag);
  float AngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float angularDrag);

  // World velocity in units per second; for a kinematic body, how fast its node moved over the
  // last physics step.
  Vec3 Velocity() const;
  void SetVelocity(const Vec3& velocity);
  // World angular velocity in radians per second about each axis.
  Vec3 AngularVelocity() const;
  void SetAngularVelocity(const Vec3& angularVelocity);

  // Where the body's mass is centred, in world space: the volume-weighted middle of its solid
  // colliders (its node's position while it has none or is disabled).
  Vec3 WorldCenterOfMass() const;

  // A force (mass * units / s^2) acting through the centre during the next physics step.
  void AddForce(const Vec3& force);
  // Changes the velocity at once by impulse / mass.
  void AddImpulse(const Vec3& impulse);
  // The blast of an explosion at `center`: an impulse of `power` at the centre that falls
  // linearly to 0 at `radius` (nothing at or beyond it; a radius of 0 or less reaches everywhere
  // at full power), measured to the body's centre of mass. It pushes away from the centre moved
  // down by `upwardsModifier`, which lifts bodies as a ground blast does. Kinematic bodies are
  // not moved.
  void ApplyBlast(float power, const Vec3& center, float radius, float upwardsModifier = 0.0f);

  // A dynamic body resting long enough falls asleep until something touches or pushes it.
  bool IsSleeping() const;
  void WakeUp();

  void OnEnable() final;
  void OnDisable() final;

 private:
  friend class PhysicsWorld;

  float mass_ = 1.0f;
  bool kinematic_ = false;
  bool useGravity_ = true;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  Vec3 velocity_;          // kept while the body is out of the simulation
  Vec3 angularVelocity_;
  PhysicsWorld* physics_ = nullptr;
  PhysicsInternal::BodyEntry* entry_ = nullptr;
};

}  // namespace Engine

/*
 * Steers a bullet through a straight opening stretch, one target search and then homing. Each
 * physics step picks a single way to move, according to the time flown, whether the search has
 * been made and whether the target still exists. Setup stores the tuning values but leaves the
 * search state alone, so a reused bullet depends on OnDisable having cleared it after the previous
 * flight.
 */
#include "game/gameplay/shooting/bullets/AutoFollowTargetBullet.h"

#include <limits>

#include "engine/core/SceneNode.h"
#include "engine/core/World.h"
#include "engine/math/Scalar.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/gameplay/entities/Entity.h"

namespace Corvane::Gameplay::Shooting::Bullets {

ENGINE_REFLECT(AutoFollowTargetBullet) {
  type.Base<Bullet>();
  type.Field("delayBeforeSearchTarget", &AutoFollowTargetBullet::delayBeforeSearchTarget_, Engine::NumberRange::NonNegative());
  type.Field("entityTargetLayer", &AutoFollowTargetBullet::entityTargetLayer_);
  type.Field("radiusToCast", &AutoFollowTargetBullet::radiusToCast_, Engine::NumberRange::NonNegative());
  type.Field("rotationSpeed", &AutoFollowTargetBullet::rotationSpeed_, Engine::NumberRange::NonNegative());
}

void AutoFollowTargetBullet::Setup(float speed, float damage, const Engine::Vec3& direction, float delayBeforeSearchTarget,
                                   Engine::LayerSet entityTargetLayer, float radiusToCast, float rotationSpeed) {
  Bullet::Setup(speed, damage, direction);
  delayBeforeSearchTarget_ = delayBeforeSearchTarget;
  entityTargetLayer_ = entityTargetLayer;
  radiusToCast_ = radiusToCast;
  rotationSpeed_ = rotationSpeed;
  localDirection_ = direction;
}

void AutoFollowTargetBullet::OnPhysicsStep() {
  // The time is tested before it is advanced: with a delay of 0.05 and steps of 0.02, three steps
  // fly straight and the fourth searches.
  if (searchingTime_ < delayBeforeSearchTarget_) {
    searchingTime_ += Engine::Time::DeltaTime();
    FlyStraight();
    return;
  }
  if (!isFindTarget_) {
    SearchTarget();
    // Set even when the search found nothing, which is what limits a flight to one sphere query.
    isFindTarget_ = true;
  }
  if (Engine::SceneNode* target = target_.Get()) {
    HomingStep(*target);
    return;
  }
  if (!(lastRotation_ == Engine::Quat::Identity())) {
    // The target went while the bullet was homing: go on along the heading it had reached.
    localDirection_ = lastRotation_ * LaunchDirection();
    Node()->SetForward(localDirection_);
    lastRotation_ = Engine::Quat::Identity();
  }
  FlyStraight();
}

// Picks the nearest active entity by squared distance, which gives the same order as true distance
// without a square root. Distance runs to the collider's node, not its surface, and on a tie the
// first one found stays. With no match target_ is left as it was.
void AutoFollowTargetBullet::SearchTarget() {
  const Engine::Vec3 position = Node()->Position();
  Engine::PhysicsWorld::Of(*GetWorld()).SphereOverlap(position, radiusToCast_, overlaps_, entityTargetLayer_);
  float nearest = std::numeric_limits<float>::infinity();
  for (Engine::Collider* collider : overlaps_) {
    auto* entity = collider->Node()->GetComponent<Entities::Entity>();
    if (entity == nullptr || !entity->IsActive()) continue;
    const float distance = (collider->Node()->Position() - position).SqrLength();
    if (distance < nearest) {
      nearest = distance;
      target_ = entity->Node();
    }
  }
}

void AutoFollowTargetBullet::HomingStep(const Engine::SceneNode& target) {
  const Engine::Vec3 p = Node()->Position();
  const Engine::Vec3 targetPosition = target.Position();
  // Taking the bullet's own height keeps the homing level, so a target higher or lower never tilts
  // the bullet or changes its altitude.
  const Engine::Vec3 q{targetPosition.x, p.y, targetPosition.z};
  const Engine::Vec3 look = q - p;
  // Directly above or below the target the level offset is zero and gives no direction to face.
  const Engine::Quat l = look.SqrLength() > 0.0f ? Engine::Quat::Facing(look) : Engine::Quat::Identity();
  const float dt = Engine::Time::DeltaTime();
  // This near, a limited turn could make the bullet circle its target, so it jumps to the target's
  // horizontal position instead.
  if (look.Length() < DISTANCE_TO_DISABLE_LERP_ROTATION) {
    Node()->SetPositionAndRotation(q, l);
    lastRotation_ = l;
    return;
  }
  // The clamp stops a long step from turning past the target: a rotationSpeed_ of 5 and a step of
  // 0.02 blend 0.1 of the way, while 60 would give 1.2 and is held at 1.
  const Engine::Quat r = Engine::Quat::Lerp(Node()->Rotation(), l, Engine::Scalar::ClampUnit(rotationSpeed_ * dt));
  Node()->SetPositionAndRotation(p + r * Engine::Vec3::Forward() * Speed() * dt, r);
  lastRotation_ = r;
}

void AutoFollowTargetBullet::OnDisable() {
  Bullet::OnDisable();
  searchingTime_ = 0.0f;
  lastRotation_ = Engine::Quat::Identity();
  isFindTarget_ = false;
  target_.Reset();
}

}  // namespace Corvane::Gameplay::Shooting::Bullets

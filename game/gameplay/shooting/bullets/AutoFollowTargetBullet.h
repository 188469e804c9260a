#pragma once
// AutoFollowTargetBullet: flies straight for delayBeforeSearchTarget seconds, then looks once
// for the nearest active entity within radiusToCast and homes in on it, turning at
// rotationSpeed. Close to the target (DISTANCE_TO_DISABLE_LERP_ROTATION) it sits on the
// target's horizontal position until its trigger meets it. If the target goes, the bullet flies
// on straight along its last heading. A bullet that finds nothing never searches again in that
// flight; a reused one searches afresh.
#include <vector>

#include "engine/math/LayerSet.h"
#include "engine/math/Quat.h"
#include "game/gameplay/shooting/bullets/Bullet.h"

namespace Engine {
class Collider;
}

namespace Corvane::Gameplay::Shooting::Bullets {

class AutoFollowTargetBullet : public Bullet {
  ENGINE_REFLECTED(AutoFollowTargetBullet);

 public:
  static constexpr float DISTANCE_TO_DISABLE_LERP_ROTATION = 0.5f;

  void Setup(float speed, float damage, const Engine::Vec3& direction, float delayBeforeSearchTarget,
             Engine::LayerSet entityTargetLayer, float radiusToCast, float rotationSpeed);

  Engine::SceneNode* Target() const { return target_.Get(); }
  bool IsFindTarget() const { return isFindTarget_; }

  void OnCreate() override { overlaps_.reserve(OVERLAPS_ROOM); }
  void OnPhysicsStep() override;
  void OnDisable() override;

 protected:
  Engine::Vec3 Direction() const override { return localDirection_; }

 private:
  void SearchTarget();
  void HomingStep(const Engine::SceneNode& target);

  float delayBeforeSearchTarget_ = 0.0f;
  Engine::LayerSet entityTargetLayer_;
  Engine::Vec3 localDirection_;
  float radiusToCast_ = 0.0f;
  float rotationSpeed_ = 0.0f;
  float searchingTime_ = 0.0f;
  Engine::Ref<Engine::SceneNode> target_;
  bool isFindTarget_ = false;
  Engine::Quat lastRotation_ = Engine::Quat::Identity();
  // What the sphere query found, kept between queries; room for a crowd is made with the bullet.
  std::vector<Engine::Collider*> overlaps_;
  static constexpr size_t OVERLAPS_ROOM = 32;
};

}  // namespace Corvane::Gameplay::Shooting::Bullets

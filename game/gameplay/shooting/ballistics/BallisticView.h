#pragma once
// BallisticView: the circle that marks where a bomb will land. It appears at once, shrinks from
// maximumRadiusCircle to the blast radius, and fades out once the bomb has covered
// percentOnStartTransparent of the way (measured on squared distances, so it fades late).
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneNode.h"
#include "engine/math/Vec3.h"
#include "engine/tween/Tween.h"
#include "game/gameplay/shooting/ballistics/BallisticBulletConfig.h"

class BallisticView {
 public:
  static const Engine::Vec3 OFFSET_Y_FOR_SELECT_CIRCLE;

  // Places the circle under the bullets root and starts its shrinking.
  BallisticView(const Engine::Vec3& endPosition, const Engine::Vec3& startPosition,
                std::shared_ptr<const Corvane::Configuration::BallisticBulletConfig> config, float radiusDamage);
  BallisticView(const BallisticView&) = delete;
  BallisticView& operator=(const BallisticView&) = delete;
  ~BallisticView() = default;

  // The bomb's new position, each physics step.
  void Update(const Engine::Vec3& position);
  // Stops the tweens where they stand and destroys the circle.
  void Deactivate();

  Engine::SceneNode* SelectRoundDamage() const { return selectRoundDamage_.Get(); }
  bool IsDoTransform() const { return isDoTransform_; }

 private:
  std::shared_ptr<const Corvane::Configuration::BallisticBulletConfig> bulletConfig_;
  Engine::Vec3 endPosition_;
  float startingDistance_;
  // Trajectory dots are not drawn; the list stays empty.
  std::vector<Engine::Ref<Engine::SceneNode>> trajectory_;
  Engine::Ref<Engine::SceneNode> selectRoundDamage_;
  Engine::Tween scaleSelectRoundDamageTween_;
  Engine::Tween fadeSelectRoundDamageTween_;
  bool isDoTransform_ = false;
};

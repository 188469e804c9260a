#pragma once
// BallisticView: the circle that marks where a bomb will land. It appears at once, shrinks from
// maximumRadiusCircle to the blast radius, and fades out once the bomb has covered
// percentOnStartTransparent of the way (measured on squared distances, so it fades late).
//
// A bullet keeps one view for all its flights: the circle is made on the first flight and
// switched off when the flight ends, and the next flight switches it on again where it lands,
// at its starting scale and in the colour it was made with.
#include <memory>

#include "engine/assets/Template.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneNode.h"
#include "engine/math/Vec3.h"
#include "engine/math/Rgba.h"
#include "engine/render/MeshView.h"
#include "engine/tween/Tween.h"
#include "game/gameplay/shooting/ballistics/BallisticBulletConfig.h"

class BallisticView {
 public:
  static const Engine::Vec3 OFFSET_Y_FOR_SELECT_CIRCLE;

  BallisticView() = default;
  BallisticView(const BallisticView&) = delete;
  BallisticView& operator=(const BallisticView&) = delete;
  ~BallisticView() = default;

  // A new flight: shows the circle under the bullets root at the landing point and starts its
  // shrinking (the circle of an earlier flight is taken again when it came from the same
  // template and is still there).
  void Show(const Engine::Vec3& endPosition, const Engine::Vec3& startPosition,
            std::shared_ptr<const Corvane::Configuration::BallisticBulletConfig> config, float radiusDamage);
  // The bomb's new position, each physics step.
  void Update(const Engine::Vec3& position);
  // Stops the tweens where they stand and switches the circle off.
  void Deactivate();
  // Destroys the circle (its bullet is going).
  void Destroy();

  Engine::SceneNode* SelectRoundDamage() const { return selectRoundDamage_.Get(); }
  bool IsDoTransform() const { return isDoTransform_; }

 private:
  std::shared_ptr<const Corvane::Configuration::BallisticBulletConfig> bulletConfig_;
  Engine::Vec3 endPosition_;
  float startingDistance_ = 0.0f;
  Engine::Ref<Engine::SceneNode> selectRoundDamage_;
  const Engine::Template* circleTemplate_ = nullptr;  // what the circle was made from
  Engine::Ref<Engine::MeshView> renderer_;            // the circle's, which fades
  Engine::Rgba circleColor_;                          // its colour as made
  Engine::Tween scaleSelectRoundDamageTween_;
  Engine::Tween fadeSelectRoundDamageTween_;
  bool isDoTransform_ = false;
};

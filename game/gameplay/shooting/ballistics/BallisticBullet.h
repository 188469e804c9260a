#pragma once
// BallisticBullet: a bomb lobbed in an arc onto a random point of the character's part of the
// play area. The bullet's own node waits at the launch point while a separate bomb model flies
// the simulated arc; on landing the node becomes the blast visual for a moment, every entity
// within radiusPhysics on maskDamage is hit once per collider in range, and the bullet goes back
// to its launcher's pool, taking its landing circle with it. Contacts do nothing.
#include <memory>

#include "engine/assets/AssetRef.h"
#include "engine/assets/Template.h"
#include "engine/assets/TemplateRef.h"
#include "engine/core/Event.h"
#include "engine/math/LayerSet.h"
#include "game/gameplay/shooting/ballistics/BallisticBulletConfig.h"
#include "game/gameplay/shooting/ballistics/BallisticView.h"
#include "game/gameplay/shooting/bullets/Bullet.h"

namespace Corvane::Gameplay::Shooting::Bullets {

class BallisticBullet : public Bullet {
  ENGINE_REFLECTED(BallisticBullet);

 public:
  // How long the blast visual stays before the bullet returns to its pool.
  static constexpr float BLAST_VISUAL_TIME = 0.3f;

  // `dir` plays no part: the arc goes to a random point of the play area (IActiveGameZone).
  void Setup(const Engine::Vec3& launchPoint, float speed, float damage, const Engine::Vec3& dir,
             std::shared_ptr<const Configuration::BallisticBulletConfig> bulletConfig,
             const Engine::AssetRef<Engine::Template>& prefab,
             const Engine::TemplateRef<BulletViewComponent>& bulletViewComponent, float radiusDamage, float radiusPhysics,
             Engine::LayerSet maskDamage);

  // The velocity that rises h above `start` under gravity g and comes down on `end`. NaN when
  // the arc cannot reach (g >= 0, h <= 0 or an end above the apex).
  static Engine::Vec3 LaunchVelocity(const Engine::Vec3& start, const Engine::Vec3& end, float h, float g);

  Engine::SceneNode* SphereBomb() const { return sphereBomb_.Get(); }
  BallisticView* CurrentBallisticView() const { return ballisticView_.get(); }
  const Engine::Vec3& EndPosition() const { return endPosition_; }
  const Engine::Vec3& StartingVelocity() const { return startingVelocity_; }
  bool IsSetup() const { return isSetup_; }

  void OnPhysicsStep() override;
  void OnDisable() override;
  void OnOverlapBegin(Engine::Collider*) override {}

 private:
  void Explode(const Engine::Vec3& p);
  Engine::Routine BlastVisual();

  Engine::Ref<Engine::SceneNode> sphereBomb_;
  std::unique_ptr<BallisticView> ballisticView_;
  std::shared_ptr<const Configuration::BallisticBulletConfig> bulletConfig_;
  // The launcher's bullet view template. The landing hit is played by the view instance on this
  // bullet's node, which was made from the same template.
  Engine::TemplateRef<BulletViewComponent> viewComponent_;
  Engine::Vec3 startPosition_;
  Engine::Vec3 endPosition_;
  Engine::Vec3 startingVelocity_;
  float movingCoefficient_ = 1.0f;
  bool isSetup_ = false;
  float radiusDamage_ = 0.0f;
  float radiusPhysics_ = 0.0f;
  Engine::LayerSet maskDamage_;
  bool hidesViewOnDeactivate_ = false;
};

}  // namespace Corvane::Gameplay::Shooting::Bullets

#pragma once
// BallisticBullet: a bomb lobbed in an arc onto a random point of the character's part of the
// play area. The bullet's own node waits at the launch point while a separate bomb model flies
// the simulated arc; on landing the node becomes the blast visual for a moment, every entity
// within radiusPhysics on maskDamage is hit once per collider in range, and the bullet goes back
// to its launcher's pool, taking its landing circle with it. Contacts do nothing. The bomb model
// and the landing circle are the bullet's own for all its flights: switched off when a flight
// ends and set up afresh for the next one, and destroyed with the bullet.
#include <memory>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/assets/Template.h"
#include "engine/assets/TemplateRef.h"
#include "engine/core/Event.h"
#include "engine/math/LayerSet.h"
#include "game/gameplay/shooting/ballistics/BallisticBulletConfig.h"
#include "game/gameplay/shooting/ballistics/BallisticView.h"
#include "game/gameplay/shooting/bullets/Bullet.h"

namespace Engine {
class Collider;
}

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

  // Gravity used where a config's gravity does not pull down and gives no strength to mirror
  // (zero, or not a number).
  static constexpr float FALLBACK_GRAVITY = -10.0f;
  // Height an apex is raised to above the higher of the launch and landing points when the
  // config's apex does not clear the landing point.
  static constexpr float APEX_CLEARANCE = 1.0f;

  // The arc a bomb flies: its launch velocity and the gravity and apex height it flies with.
  struct Arc {
    Engine::Vec3 velocity;
    float gravity = FALLBACK_GRAVITY;
    float h = 0.0f;
    bool adjusted = false;  // the config's gravity or apex could not reach the landing point
  };
  // The arc that rises h above `start` under gravity g and comes down on `end`. An arc that
  // cannot reach is mended, never left to give NaN: a gravity that does not pull down becomes
  // -|g| (FALLBACK_GRAVITY when g is zero or not a number), and an apex that is not above both
  // points (h <= 0, or an end at or above the apex) is raised APEX_CLEARANCE above the higher one.
  static Arc PlanArc(const Engine::Vec3& start, const Engine::Vec3& end, float h, float g);
  static Engine::Vec3 LaunchVelocity(const Engine::Vec3& start, const Engine::Vec3& end, float h, float g) {
    return PlanArc(start, end, h, g).velocity;
  }

  Engine::SceneNode* SphereBomb() const { return sphereBomb_.Get(); }
  BallisticView* CurrentBallisticView() { return &ballisticView_; }
  const Engine::Vec3& EndPosition() const { return endPosition_; }
  const Engine::Vec3& StartingVelocity() const { return startingVelocity_; }
  bool IsSetup() const { return isSetup_; }

  void OnPhysicsStep() override;
  void OnUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnOverlapBegin(Engine::Collider*) override {}

 private:
  void Explode(const Engine::Vec3& p);
  // The bomb model for a flight from `launchPoint`: the one of the last flight when it came from
  // `prefab` and is still there, else a new one.
  Engine::SceneNode* BombAt(const Engine::AssetRef<Engine::Template>& prefab, const Engine::Vec3& launchPoint);

  Engine::Ref<Engine::SceneNode> sphereBomb_;
  const Engine::Template* bombTemplate_ = nullptr;  // what the bomb was made from
  BallisticView ballisticView_;
  // When the blast visual ends, in game time (negative: none showing).
  double blastEndsAt_ = -1.0;
  std::shared_ptr<const Configuration::BallisticBulletConfig> bulletConfig_;
  // The launcher's bullet view template. The landing hit is played by the view instance on this
  // bullet's node, which was made from the same template.
  Engine::TemplateRef<BulletViewComponent> viewComponent_;
  Engine::Vec3 startPosition_;
  Engine::Vec3 endPosition_;
  Engine::Vec3 startingVelocity_;
  float gravity_ = FALLBACK_GRAVITY;  // of the current flight's arc
  float movingCoefficient_ = 1.0f;
  bool isSetup_ = false;
  float radiusDamage_ = 0.0f;
  float radiusPhysics_ = 0.0f;
  Engine::LayerSet maskDamage_;
  bool hidesViewOnDeactivate_ = false;
  std::vector<Engine::Collider*> overlaps_;  // what the sphere query found, kept between queries
};

}  // namespace Corvane::Gameplay::Shooting::Bullets

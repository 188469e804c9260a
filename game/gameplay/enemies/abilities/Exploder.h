#pragma once
// Exploder: when its enemy dies, throws the debris around a point apart with a physics
// explosion — every rigid body with a collider within `radius` on `layerMask` is woken from
// kinematic and pushed once, however many of its colliders are in range. `isExposition` fires
// it by hand (for tuning a template), and clears itself. It listens to the death from its
// creation on (the enemy given in content), or from its start.
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/audio/SoundRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneNode.h"
#include "engine/math/LayerSet.h"
#include "game/gameplay/enemies/Enemy.h"

namespace Engine {
class Body;
class Collider;
}

namespace Corvane::Gameplay::Enemies {

class Exploder : public Engine::Component {
  ENGINE_REFLECTED(Exploder);

 public:
  void Explosion();

  // Listens to the enemy's death.
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

  void SetEnemy(Enemy* enemy) { enemy_ = enemy; }
  void SetCenterExplosion(Engine::SceneNode* center) { centerExplosion_ = center; }
  void SetForce(float radius, float power, float upward) {
    radius_ = radius;
    power_ = power;
    upward_ = upward;
  }
  void SetLayerMask(Engine::LayerSet mask) { layerMask_ = mask; }
  void SetIsExposition(bool fire) { isExposition_ = fire; }

 private:
  Engine::Ref<Enemy> enemy_;
  Engine::Ref<Engine::SceneNode> centerExplosion_;
  float radius_ = 1.0f;
  float power_ = 1.0f;
  float upward_ = 0.0f;
  Engine::LayerSet layerMask_ = Engine::LayerSet::All();
  bool isExposition_ = false;
  Engine::SoundRef explosionSound_;
  std::vector<Engine::Collider*> overlaps_;  // what the sphere query found, kept between queries
  std::vector<const Engine::Body*> pushed_;   // the bodies one blast has pushed
  bool listening_ = false;
  void Listen();
};

}  // namespace Corvane::Gameplay::Enemies

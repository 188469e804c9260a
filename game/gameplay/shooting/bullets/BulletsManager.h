#pragma once
// BulletsManager: owns the bullets root, the node under which every bullet and every
// short-lived hit or explosion effect of the game is placed, and makes bullets from bullet view
// templates. Launchers keep their own bullets in their pools; the manager only creates them.
#include <type_traits>

#include "engine/assets/Reflection.h"
#include "engine/assets/TemplateRef.h"
#include "engine/core/Errors.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneNode.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "game/gameplay/shooting/bullets/BulletViewComponent.h"
#include "game/utils/Singleton.h"

namespace Corvane::Gameplay::Shooting::Bullets {

class Bullet;

class BulletsManager : public Utils::Singleton<BulletsManager> {
  ENGINE_REFLECTED(BulletsManager);

 public:
  Engine::SceneNode* ParticleRoot() const { return bulletsRoot_.Get(); }
  void SetBulletsRoot(Engine::SceneNode* root) { bulletsRoot_ = root; }

  // A new instance of the view template under the bullets root, with a new TBulletComponent on
  // its root node wired to the view. The bullet is not set up.
  template <class TBulletComponent>
    requires std::is_base_of_v<Bullet, TBulletComponent>
  TBulletComponent* CreateBullet(const Engine::Vec3& position, const Engine::Quat& rotation,
                                 const Engine::TemplateRef<BulletViewComponent>& bulletViewComponent) {
    if (!bulletsRoot_) throw Engine::NullReferenceError("The BulletsManager has no bulletsRoot");
    BulletViewComponent* view = bulletViewComponent.Instantiate(position, rotation, bulletsRoot_.Get());
    auto* bullet = view->Node()->template AddComponent<TBulletComponent>();
    bullet->SetupView(view);
    return bullet;
  }

  // Destroys every child of the bullets root, last first.
  void ClearBullets();

 private:
  Engine::Ref<Engine::SceneNode> bulletsRoot_;
};

}  // namespace Corvane::Gameplay::Shooting::Bullets

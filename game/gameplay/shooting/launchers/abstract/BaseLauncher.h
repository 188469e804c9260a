#pragma once
// BaseLauncher: turns one shot into bullets. It knows where its bullets start (the launch pivot,
// else its own node), which way it aims, the side they belong to (the owner's layer) and, through
// its subclass, the bullet template, speed and damage.
//
// Every launcher pools its own bullets: a bullet that switches itself off comes back to the tail
// of this launcher's queue, and the next shot takes the one waiting longest before any other.
// A launcher never takes another running launcher's bullets. Disabling the launcher (its enemy
// gone) hands the bullets waiting in its queue to the BulletsManager's spares, and those still in
// flight go there as they come back; a launcher short of bullets takes spares of its template,
// class and side before it makes any.
//
// A launcher's shooter sizes its pool ahead (PrepareFor, when the shooter is set up: as the
// launcher's enemy is made, or as the hero's hand is armed), so that shots never make a bullet in
// the middle of a fight: the pool is filled with as many bullets as can be in flight at once
// (BoltsInFlight), each made switched off and waiting in the queue, in the state of a bullet that
// has come back. A pool that runs dry takes a spare, else grows by one bullet per shot.
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/assets/TemplateRef.h"
#include "engine/core/Component.h"
#include "engine/core/Errors.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneNode.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "game/gameplay/shooting/IDirection.h"
#include "game/gameplay/shooting/bullets/Bullet.h"
#include "game/gameplay/shooting/bullets/BulletViewComponent.h"
#include "game/gameplay/shooting/bullets/BulletsManager.h"
#include "game/gameplay/skills/ExtraBolt.h"

#include "engine/audio/SoundRef.h"

namespace Corvane::Gameplay::Components::Launchers::Abstract {

class BaseLauncher : public Engine::Component, public Shooting::IDirection {
  ENGINE_REFLECTED(BaseLauncher);

 public:
  // The stored direction; with useLaunchPivotDirection, the pivot's forward axis flattened
  // onto the ground and normalised (Engine::NullReferenceError without a pivot).
  Engine::Vec3 Direction() const override;
  virtual const Engine::TemplateRef<Shooting::Bullets::BulletViewComponent>& BulletViewPrefab() const = 0;
  virtual float BulletSpeed() const = 0;
  virtual float BulletDamage() const = 0;

  // One shot. The two counters say where the shot stands in its burst; no launcher uses them.
  virtual void DoShot(uint32_t currentShot, uint32_t shotsCount, float shotDamageMultiplier,
                      float bulletSpeedMultiplier) = 0;

  // One bolt a shot-pattern skill adds to a shot, after the launcher's own pattern: a bullet of
  // this launcher's pool, turned `bolt.angle` degrees about world up from the aim and leaving
  // from the launch point moved `bolt.outward * outwardSign` across the aim (towards its right)
  // and `bolt.ahead` along it, with the launcher's own damage and speed times the multipliers.
  void DoExtraBolt(const Skills::ExtraBolt& bolt, float outwardSign, float shotDamageMultiplier,
                   float bulletSpeedMultiplier);

  Engine::SceneNode* LaunchPivot() const { return launchPivot_.Get(); }
  void SetPivot(Engine::SceneNode* weaponViewLaunchTransform) { launchPivot_ = weaponViewLaunchTransform; }
  // The side and the fixed world direction of fire, from the shoot controller.
  void Setup(int ownerLayer, const Engine::Vec3& direction);
  int OwnerLayer() const { return ownerLayer_; }
  // The sound of one shot, played where the bolts leave.
  virtual const Engine::SoundRef& ShotSound() const { return shotSound_; }
  // Where the shots leave: the launch pivot, else the launcher's node.
  Engine::Vec3 ShotPosition() const;
  bool UseLaunchPivotDirection() const { return useLaunchPivotDirection_; }
  void SetUseLaunchPivotDirection(bool use) { useLaunchPivotDirection_ = use; }

  // The pool, for the developer panel and tests.
  int ActiveBulletCount() const { return static_cast<int>(activeBullets_.size()); }
  int InactiveBulletCount() const { return static_cast<int>(waitingCount_); }
  // The bullets in flight, oldest first.
  const std::vector<Engine::Ref<Shooting::Bullets::Bullet>>& ActiveBullets() const { return activeBullets_; }

  // How a shooter fires its launcher: bursts of `shots` shots, `interval` seconds apart, with
  // `recharge` seconds between the end of one burst and the start of the next.
  struct Cadence {
    float interval = 0.0f;
    uint32_t shots = 0;
    float recharge = 0.0f;
  };
  // The most bolts that fly at once when a launcher fires `boltsPerShot` per shot at this
  // cadence and each flies `reach` at `speed` before it is switched off, with one shot more as a
  // margin (at most MAX_BOLTS_AHEAD; 0 for bolts that never fly away or shots without bolts).
  static int BoltsInFlight(const Cadence& cadence, int boltsPerShot, float speed, float reach);
  static constexpr int MAX_BOLTS_AHEAD = 256;

  // The bolts one shot of the launcher's own pattern fires.
  virtual int BoltsPerShot() const { return 1; }
  // Sizes the pool for this cadence, with `extraBoltsPerShot` more per shot (the hero's
  // shot-pattern skills), each bolt flying the BulletsManager's reach at the launcher's speed,
  // and fills it: `atOnce`, now; else through the BulletsManager, a few bolts a frame from now
  // on (PoolFill). Before the launcher is created (a shooter set up first on the same template),
  // the fill starts at its creation. A launcher whose bullets do not fly straight out
  // (WaitsOnlyForShots) fills nothing.
  void PrepareFor(const Cadence& cadence, int extraBoltsPerShot = 0, bool atOnce = false);
  // Takes spares, then makes bullets, switched off and waiting, until the pool holds `count`
  // (in flight included).
  void FillPool(int count);
  // Gives the pool up to `budget` of the bullets still missing from the size PrepareFor asked
  // for: spares first, then new ones when `mayMake`; answers how many it gave.
  int FillSome(int budget, bool mayMake = true);
  // Whether bullets are still missing from that size.
  bool FillPending() const;
  // The bullets of the pool, in flight and waiting.
  int PoolSize() const { return ActiveBulletCount() + InactiveBulletCount(); }

  void OnCreate() override;
  void OnDisable() override;

 protected:
  Engine::SceneNode* ThisTransform() const { return thisTransform_.Get(); }
  // The direction stored by Setup, whatever a subclass aims at.
  Engine::Vec3 BaseDirection() const { return BaseLauncher::Direction(); }

  // Launches one extra bolt (DoExtraBolt) moved by `offset` from the spawn point. The base fires
  // a plain Bullet flying straight; a launcher whose pool holds another bullet class fires one
  // of its own class instead, so the pool never mixes classes.
  virtual void FireExtraBolt(const Engine::Vec3& direction, const Engine::Vec3& offset, float damage, float speed);

  // A bullet at the spawn point, turned from world forward onto `direction`: the oldest waiting
  // one, or a new one on the owner's layer. The caller sets it up.
  template <class TBullet>
    requires std::is_base_of_v<Shooting::Bullets::Bullet, TBullet>
  TBullet* GetBulletInstance(const Engine::Vec3& direction);

  // A new bullet of the pool's class, made ahead by FillPool: a launcher firing another class
  // than Bullet makes one of its own (NewBullet<TBullet>).
  virtual Shooting::Bullets::Bullet* MakeBullet(const Engine::Vec3& position, const Engine::Quat& rotation);
  // The class MakeBullet makes, for the spares a fill may take.
  virtual const std::type_info& BulletClass() const { return typeid(Shooting::Bullets::Bullet); }
  // A new TBullet on the owner's layer under the bullets root, handing itself back to this pool.
  template <class TBullet>
    requires std::is_base_of_v<Shooting::Bullets::Bullet, TBullet>
  TBullet* NewBullet(const Engine::Vec3& position, const Engine::Quat& rotation);
  // Bullets whose flight is not a straight run at their speed (lobbed bombs) are not made ahead.
  virtual bool WaitsOnlyForShots() const { return false; }

 private:
  // Takes a bullet in flight back (into the queue while the launcher is on); false when it was
  // not in flight here.
  bool BulletOnDeactivated(Shooting::Bullets::Bullet* bullet);
  static void BulletCameBack(Shooting::Bullets::Bullet* bullet);
  void Subscribe(Shooting::Bullets::Bullet& bullet);
  // A spare of this launcher's template, `bulletClass` and side, now of this pool; null if none.
  Shooting::Bullets::Bullet* TakeSpare(const std::type_info& bulletClass);
  // Bullets of the pool's class, from spares then made (when `mayMake`), up to `count` in all.
  void GrowPool(int count, bool mayMake);

  Engine::Ref<Engine::SceneNode> launchPivot_;
  bool useLaunchPivotDirection_ = false;
  // In no particular order: each bullet knows its slot (Bullet::PoolSlot).
  std::vector<Engine::Ref<Shooting::Bullets::Bullet>> activeBullets_;
  // The queue of waiting bullets, a ring: waitingCount_ of them from waitingHead_ on, oldest
  // first. Both lists hold room for every bullet of the pool, made as the pool grows, so a shot
  // or a bullet coming back never allocates.
  std::vector<Engine::Ref<Shooting::Bullets::Bullet>> waiting_;
  size_t waitingHead_ = 0;
  size_t waitingCount_ = 0;
  Shooting::Bullets::Bullet* TakeWaiting();
  void PushWaiting(Shooting::Bullets::Bullet* bullet);
  // Room in both lists for a pool of `bullets`.
  void MakeRoomFor(size_t bullets);
  int ownerLayer_ = 0;
  Engine::Vec3 direction_ = Engine::Vec3::Forward();
  Engine::Ref<Engine::SceneNode> thisTransform_;
  Engine::SoundRef shotSound_;
  void RequestFill(bool atOnce);
  // The pool size asked for by PrepareFor.
  int fillTarget_ = 0;
  bool fillAtOnce_ = false;
  bool created_ = false;
};

template <class TBullet>
  requires std::is_base_of_v<Shooting::Bullets::Bullet, TBullet>
TBullet* BaseLauncher::GetBulletInstance(const Engine::Vec3& direction) {
  Engine::SceneNode* spawn = launchPivot_ ? launchPivot_.Get() : thisTransform_.Get();
  if (spawn == nullptr) throw Engine::NullReferenceError("The launcher has no node to fire from");
  const Engine::Vec3 position = spawn->Position();
  const Engine::Quat rotation = Engine::Quat::RotationBetween(Engine::Vec3::Forward(), direction);

  Shooting::Bullets::Bullet* waiting = TakeWaiting();
  if (waiting == nullptr) waiting = TakeSpare(typeid(TBullet));
  TBullet* bullet;
  if (waiting == nullptr) {
    bullet = NewBullet<TBullet>(position, rotation);
  } else {
    bullet = dynamic_cast<TBullet*>(waiting);
    if (bullet == nullptr) throw Engine::InvalidCastError("A pooled bullet is not of the launcher's bullet class");
    bullet->Node()->SetPositionAndRotation(position, rotation);
    bullet->Node()->SetActive(true);
  }
  bullet->SetPoolSlot(static_cast<int>(activeBullets_.size()));
  activeBullets_.emplace_back(bullet);
  return bullet;
}

template <class TBullet>
  requires std::is_base_of_v<Shooting::Bullets::Bullet, TBullet>
TBullet* BaseLauncher::NewBullet(const Engine::Vec3& position, const Engine::Quat& rotation) {
  auto* manager = Shooting::Bullets::BulletsManager::Instance();
  if (manager == nullptr) throw Engine::NullReferenceError("There is no BulletsManager in the scene");
  TBullet* bullet = manager->CreateBullet<TBullet>(position, rotation, BulletViewPrefab());
  bullet->Node()->SetLayer(ownerLayer_);
  bullet->SetPoolOwner(this);
  Subscribe(*bullet);
  manager->NoteBoltMade(*bullet);
  MakeRoomFor(static_cast<size_t>(PoolSize()) + 1);
  return bullet;
}

}  // namespace Corvane::Gameplay::Components::Launchers::Abstract

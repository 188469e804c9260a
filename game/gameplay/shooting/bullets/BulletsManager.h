#pragma once
// BulletsManager: owns the bullets root, the node under which every bullet and every
// short-lived hit or explosion effect of the game is placed, and makes bullets from bullet view
// templates. Launchers keep their own bullets in their pools; the manager only creates them.
//
// Hit effects are pooled here: the first hit of a kind copies the bullet view's hit effect under
// the bullets root; a copy that has played out switches itself off and waits for the next hit of
// its kind. A kind is the bullet template the view came from (every bolt of one template shows
// the same effect), or the effect node itself for a view made otherwise. A launcher's pool being
// filled makes HIT_EFFECTS_AHEAD copies of its kind ready ahead of the hits (PrepareEffects).
//
// Bolts and hit effects outlive the level: when it goes (KeepForNextLevel) its bolts become
// spares and the effect copies go back to their pools, all switched off under the bullets root,
// for the launchers and hits of the levels that follow.
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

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
    view->SetEffectKind(bulletViewComponent.Get());
    auto* bullet = view->Node()->template AddComponent<TBulletComponent>();
    bullet->SetupView(view);
    return bullet;
  }

  // How far a bolt can fly straight before it leaves the bullets destructor volume it flies in:
  // the longest level diagonal of the volumes seen so far (NoteBulletsVolume), else
  // DEFAULT_BOLT_REACH. Launchers size their pools by it.
  float BoltReach() const { return boltReach_ > 0.0f ? boltReach_ : DEFAULT_BOLT_REACH; }
  // A bullets destructor volume of this world size has been made.
  void NoteBulletsVolume(const Engine::Vec3& size);
  static constexpr float DEFAULT_BOLT_REACH = 30.0f;

  // Bolts made ahead for launchers' pools. A queued pool takes spares (below) whenever there are
  // some, and gets new bolts only in the frame a pool was queued and the next one (the frames in
  // which launchers are made: a level's start, a chunk entering), while that frame's budget lasts
  // (BOLTS_AHEAD_PER_FRAME), oldest request first; what is still missing then is taken from
  // spares as they come, or made in the next such frames. `fill` gives `launcher` up to `budget`
  // bolts (new ones only when `mayMake`) and answers how many it gave; a launcher gone or full
  // leaves the queue.
  struct FillResult {
    int given = 0;
    bool pending = false;  // the pool is still short
  };
  using PoolFill = FillResult (*)(Engine::Component& launcher, int budget, bool mayMake);
  void QueuePoolFill(Engine::Component& launcher, PoolFill fill);
  static constexpr int BOLTS_AHEAD_PER_FRAME = 48;
  // Spares handed to queued pools in one frame (they are only moved, never made).
  static constexpr int SPARES_PER_FRAME = 256;

  // Spares: the waiting bolts of a launcher that has stopped (its enemy gone), and those it had
  // in flight as they come back, kept switched off for the next launcher firing the same
  // template, class and side, instead of being destroyed and made again. Every bolt made counts
  // in the room of its kind, so storing one never allocates.
  void NoteBoltMade(const Bullet& bullet);
  void StoreSpare(Bullet& bullet);
  Bullet* TakeSpare(const void* viewTemplate, const std::type_info& bulletClass, int layer);
  int SpareCount() const;
  // Launchers whose pools are still being filled, for tests.
  int QueuedPoolFills() const { return static_cast<int>(poolFills_.size()); }

  void OnUpdate() override { RunPoolFills(); }

  // Destroys every child of the bullets root, last first (the pooled hit effects too).
  void ClearBullets();
  // The level is going: its bolts under the bullets root (those still flying too) are switched
  // off and kept as spares, and every hit effect copy is stopped, cleared, switched off and
  // waiting in its pool. What else is under the root (a strike's or a blast's nodes, a lobbed
  // bomb's landing circle) is added to `leaving`, for the level's teardown to destroy.
  void KeepForNextLevel(std::vector<Engine::SceneNode*>& leaving);

  // Plays `effect` (a hit effect's particle system, kept switched off in a bullet view) at this
  // position and rotation under the bullets root: a pooled copy of the kind, or a new one.
  // `kind` names what the effect is a copy of (see above); null means the effect node itself.
  void PlayEffect(const Engine::ParticleEmitter& effect, const void* kind, const Engine::Vec3& position,
                  const Engine::Quat& rotation);
  // Copies of `kind` waiting to be played again, for tests.
  int WaitingEffectCount(const void* kind) const;
  // Makes copies of the view's hit effect ahead, until its kind has `copies`: each is played
  // once (so that it has its room for particles) and stopped, cleared and switched off, waiting.
  void PrepareEffects(const BulletViewComponent& view, int copies = HIT_EFFECTS_AHEAD);
  static constexpr int HIT_EFFECTS_AHEAD = 8;

 private:
  struct EffectPool {
    const void* kind = nullptr;
    Engine::ObjectId source;  // the effect node, for a pool without a kind
    // Holds room for every copy made, so a copy coming back never allocates.
    std::vector<Engine::Ref<Engine::ParticleEmitter>> waiting;
    // Every copy made, playing or waiting.
    std::vector<Engine::Ref<Engine::ParticleEmitter>> made;
  };
  EffectPool& PoolFor(const Engine::ParticleEmitter& effect, const void* kind);
  // A new copy of `effect` for `pool` at this position and rotation, switched off.
  Engine::ParticleEmitter* MakeEffectCopy(EffectPool& pool, const Engine::ParticleEmitter& effect,
                                          const Engine::Vec3& position, const Engine::Quat& rotation);
  void OnEffectStopped(int pool, Engine::ParticleEmitter* copy);

  Engine::Ref<Engine::SceneNode> bulletsRoot_;
  std::vector<EffectPool> effectPools_;
  float boltReach_ = 0.0f;

  struct QueuedFill {
    Engine::Ref<Engine::Component> launcher;
    PoolFill fill;
  };
  void RunPoolFills();
  std::vector<QueuedFill> poolFills_;
  uint64_t makeUntilFrame_ = 0;  // new bolts may be made up to this frame
  bool makeWindowOpen_ = false;
  int sparesLeft_ = 0;

  struct SpareStock {
    const void* viewTemplate = nullptr;
    const std::type_info* bulletClass = nullptr;
    int layer = 0;
    size_t made = 0;
    std::vector<Engine::Ref<Bullet>> bolts;
  };
  SpareStock& StockFor(const void* viewTemplate, const std::type_info& bulletClass, int layer);
  std::vector<SpareStock> spares_;
  uint64_t budgetFrame_ = UINT64_MAX;  // no frame yet
  int budgetLeft_ = 0;
};

}  // namespace Corvane::Gameplay::Shooting::Bullets

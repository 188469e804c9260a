#pragma once
// TweenManager: the tweens of one World. It joins the frame loop as a WorldSystem and moves every
// playing tween in the tween phase (after routines, before the after-frame updates).
//
//   auto& tweens = Engine::TweenManager::For(*GetWorld());
//   scaleTween = tweens.Scale(circle, radiusDamage, durationScaling);
//   ...
//   scaleTween.Kill();  // safe whether or not it is still running
//
// A tween made or restarted during a frame starts counting from that frame's game time. New
// tweens made by callbacks during the tween phase get their first update on the next frame.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec3.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace Engine {

class IMaterialProperties;
class SceneNode;
class TweenRecord;

enum class Axis { X, Y, Z };

struct PathOptions {
  bool localSpace = false;    // the points (and the start) are local positions
  bool orientToPath = false;  // the node's forward axis follows the direction of travel
};

class TweenManager final : public WorldSystem {
 public:
  explicit TweenManager(World& world);
  ~TweenManager() override;
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // The world's manager, added to the world the first time it is asked for.
  static TweenManager& For(World& world);

  // The easing of new tweens (paths and sequences excepted: they start linear). OutQuad.
  Ease DefaultEase() const { return defaultEase_; }
  void SetDefaultEase(Ease ease) { defaultEase_ = ease; }

  // --- node tweens: from the current value (read when the delay is over) to `to` ---
  Tween Move(SceneNode* node, const Vec3& to, float duration);
  Tween MoveLocal(SceneNode* node, const Vec3& to, float duration);
  // One axis of the local position; the other two stay free.
  Tween MoveLocalAxis(SceneNode* node, Axis axis, float to, float duration);
  Tween Scale(SceneNode* node, const Vec3& to, float duration);
  Tween Scale(SceneNode* node, float to, float duration);

  // --- any value through a getter and a setter; bind it with BindTo to the object the
  // setter writes, so that it ends when that object goes ---
  Tween To(std::function<float()> getter, std::function<void(const float&)> setter, float to, float duration);
  Tween To(std::function<Vec3()> getter, std::function<void(const Vec3&)> setter, const Vec3& to, float duration);
  Tween To(std::function<Rgba()> getter, std::function<void(const Rgba&)> setter, const Rgba& to, float duration);
  // A material colour of a renderer; the renderer must be a scene object (a component), and the
  // tween is bound to it.
  Tween MaterialColor(IMaterialProperties* material, const Rgba& to, float duration, std::string property = "_Color");

  // --- paths ---
  // From the node's position at the start through `points`, in `duration` seconds. Linear
  // easing by default: one speed along the whole path.
  Tween Path(SceneNode* node, std::vector<Vec3> points, float duration, PathOptions options = {});

  // An empty sequence; fill it before its first update (it is locked once it has started).
  Sequence CreateSequence();

  // --- all tweens ---
  // Kills every tween (with complete: each jumps to its end first). Returns how many.
  int KillAll(bool complete = false);
  // Kills the tweens bound to `target` (a node's own tweens are bound to it). Tweens inside
  // sequences go with their sequence, not on their own.
  int KillAll(const Object* target, bool complete = false);
  bool IsTweening(const Object* target) const;
  // Tweens alive (finished ones that are kept included), nested ones not counted.
  int ActiveCount() const;
  int PlayingCount() const;

  void OnAfterRoutines() override;

 private:
  friend class Tween;
  friend class Sequence;
  friend class SequenceRecord;

  struct Slot {
    std::unique_ptr<TweenRecord> record;
    uint32_t generation = 1;
  };

  static TweenManager* FromId(uint32_t index, uint32_t generation);
  TweenRecord* Lookup(uint32_t slot, uint32_t generation) const;
  Tween HandleOf(const TweenRecord* record) const;
  Tween Adopt(std::unique_ptr<TweenRecord> record, float duration);
  static SceneNode* RequireNode(SceneNode* node);

  void Advance(TweenRecord* record, double dt);
  void Pause(TweenRecord* record);
  void Play(TweenRecord* record);
  void Restart(TweenRecord* record, bool includeDelay);
  void Kill(TweenRecord* record, bool complete);
  // Ends a tween and everything in it without any callback (its target went).
  void KillQuietly(TweenRecord* record);
  void Release(TweenRecord* record);
  void Complete(TweenRecord* record);
  void Nest(TweenRecord* child, TweenRecord* sequence);
  void Collect();

  World& world_;
  uint32_t registryIndex_ = 0;
  uint32_t registryGeneration_ = 0;
  Ease defaultEase_ = Ease::OutQuad;
  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;
  std::vector<TweenRecord*> running_;  // top-level tweens in creation order
  std::vector<std::unique_ptr<TweenRecord>> graveyard_;  // killed, freed after the pass
  std::vector<std::unique_ptr<TweenRecord>> dying_;      // the graveyard being freed
  bool freeing_ = false;
  bool needsCollect_ = false;
};

}  // namespace Engine

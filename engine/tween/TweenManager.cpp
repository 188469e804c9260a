/*
 * Owns the tweens of one world and moves them once per frame. The making calls check their
 * arguments, build a record and pass it to Adopt, which puts it in a numbered slot, lists it in
 * running_ and returns a handle. OnAfterRoutines walks that list and Advance moves the playheads.
 * A tween that ends goes through Release, which makes its handles stale and parks the record in
 * graveyard_ until Collect frees it after a pass, so a record outlives the callback that kills it.
 * Restarts and kills raise the record's epoch, which tells code further up the stack that its run
 * is over.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/Errors.h"
#include "engine/core/IMaterialProperties.h"
#include "engine/core/SceneNode.h"
#include "engine/tween/NodeTweenRecord.h"
#include "engine/tween/PathTweenRecord.h"
#include "engine/tween/SequenceRecord.h"
#include "engine/tween/TweenReflection.h"
#include "engine/tween/TweenRecord.h"
#include "engine/tween/ValueTweenRecord.h"

namespace Engine {

namespace {

// Handles name their manager by a slot here, so that a handle kept past its world's end finds
// nothing instead of a freed manager.
struct Registry {
  std::vector<TweenManager*> managers{nullptr};  // slot 0 stands for "none"
  std::vector<uint32_t> generations{1};
  std::vector<uint32_t> freeList;
};

Registry& Managers() {
  static Registry registry;
  return registry;
}

// Written as a negation so that NaN, for which >= is false, is refused too. Zero passes and makes
// a tween that ends as soon as its delay is over.
void RequireDuration(float duration) {
  if (!(duration >= 0.0f)) throw ArgumentOutOfRangeError("duration", "A tween's duration cannot be negative.");
}

}  // namespace

TweenManager::TweenManager(World& world) : world_(world) {
  RegisterTweenContent();
  Registry& r = Managers();
  if (!r.freeList.empty()) {
    registryIndex_ = r.freeList.back();
    r.freeList.pop_back();
  } else {
    registryIndex_ = static_cast<uint32_t>(r.managers.size());
    r.managers.push_back(nullptr);
    r.generations.push_back(1);
  }
  r.managers[registryIndex_] = this;
  registryGeneration_ = r.generations[registryIndex_];
  // Room for the tweens of a busy level (bounces, fades, paths, hint labels) from the start, so a
  // tween started or killed mid-fight takes nothing from the heap for the lists.
  constexpr size_t ROOM = 256;
  slots_.reserve(ROOM);
  freeSlots_.reserve(ROOM);
  running_.reserve(ROOM);
  graveyard_.reserve(ROOM);
  dying_.reserve(ROOM);
  slots_.emplace_back();  // slot 0 stands for "none"
}

// The manager leaves the registry first, so a handle used by a captured object's destructor
// further down gets null from FromId instead of a half-destroyed manager.
TweenManager::~TweenManager() {
  Registry& r = Managers();
  r.managers[registryIndex_] = nullptr;
  if (++r.generations[registryIndex_] == 0) r.generations[registryIndex_] = 1;
  r.freeList.push_back(registryIndex_);
  // The records go without a single callback: what they would call may be gone with the world.
  running_.clear();
  auto graveyard = std::move(graveyard_);
  auto slots = std::move(slots_);
}

TweenManager& TweenManager::For(World& world) {
  if (TweenManager* manager = world.GetSystem<TweenManager>()) return *manager;
  return *world.AddSystem<TweenManager>(world);
}

TweenManager* TweenManager::FromId(uint32_t index, uint32_t generation) {
  const Registry& r = Managers();
  if (index == 0 || index >= r.managers.size() || r.generations[index] != generation) return nullptr;
  return r.managers[index];
}

// Release takes the record out of its slot and raises the generation, so an old handle fails here
// even when the slot holds a new tween: a handle with generation 3 finds nothing once the slot is
// at 4.
TweenRecord* TweenManager::Lookup(uint32_t slot, uint32_t generation) const {
  if (slot == 0 || slot >= slots_.size()) return nullptr;
  const Slot& s = slots_[slot];
  if (s.generation != generation || !s.record || s.record->dead) return nullptr;
  return s.record.get();
}

// Call it only while the record is in its slot. After Release the slot's generation has moved on,
// and the handle would match whichever tween takes the slot next.
Tween TweenManager::HandleOf(const TweenRecord* record) const {
  Tween handle;
  handle.manager_ = registryIndex_;
  handle.managerGeneration_ = registryGeneration_;
  handle.slot_ = record->slot;
  handle.generation_ = slots_[record->slot].generation;
  return handle;
}

// Takes ownership of the record: the slot holds it and running_ only points to it. A tween made
// during the pass lands beyond the count that OnAfterRoutines took.
Tween TweenManager::Adopt(std::unique_ptr<TweenRecord> record, float duration) {
  RequireDuration(duration);
  TweenRecord* raw = record.get();
  raw->duration = duration;
  raw->manager = this;
  // With the current frame noted, OnAfterRoutines gives the tween a step of 0 for this frame: it
  // may start and show its first values, but its clock stays at 0.
  raw->resetFrame = world_.GetTime().frameCount;
  // Paths keep one speed and sequences keep their items' timing unless told otherwise.
  const bool valueLike = raw->kind == TweenRecord::Kind::Node || raw->kind == TweenRecord::Kind::Value;
  raw->ease = valueLike ? defaultEase_ : Ease::Linear;
  uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  slots_[index].record = std::move(record);
  raw->slot = index;
  running_.push_back(raw);
  return HandleOf(raw);
}

SceneNode* TweenManager::RequireNode(SceneNode* node) {
  if (node == nullptr) throw ArgumentError("A node tween needs a node");
  return node;
}

// --- making tweens ---------------------------------------------------------------------------

Tween TweenManager::Move(SceneNode* node, const Vec3& to, float duration) {
  RequireDuration(duration);
  return Adopt(std::make_unique<NodeTweenRecord>(RequireNode(node), NodeTweenRecord::Property::Position, to), duration);
}

Tween TweenManager::MoveLocal(SceneNode* node, const Vec3& to, float duration) {
  RequireDuration(duration);
  return Adopt(std::make_unique<NodeTweenRecord>(RequireNode(node), NodeTweenRecord::Property::LocalPosition, to),
               duration);
}

Tween TweenManager::MoveLocalAxis(SceneNode* node, Axis axis, float to, float duration) {
  RequireDuration(duration);
  // Needs the three local axis properties to follow one another in the order of Axis: Z is 2, so
  // it picks the property two places after LocalX. The target travels in x whichever axis is
  // meant.
  auto property = static_cast<NodeTweenRecord::Property>(static_cast<int>(NodeTweenRecord::Property::LocalX) +
                                                         static_cast<int>(axis));
  return Adopt(std::make_unique<NodeTweenRecord>(RequireNode(node), property, Vec3(to, 0, 0)), duration);
}

Tween TweenManager::Scale(SceneNode* node, const Vec3& to, float duration) {
  RequireDuration(duration);
  return Adopt(std::make_unique<NodeTweenRecord>(RequireNode(node), NodeTweenRecord::Property::LocalScale, to),
               duration);
}

Tween TweenManager::Scale(SceneNode* node, float to, float duration) { return Scale(node, Vec3(to, to, to), duration); }

namespace {

// A colour of a material's properties: the material and the property are held by the record, not
// by getter and setter functions (whose captures would take an allocation of their own).
class MaterialColorRecord final : public TweenRecord {
 public:
  MaterialColorRecord(IMaterialProperties* material, std::string property, const Rgba& to)
      : TweenRecord(Kind::Value), material_(material), property_(std::move(property)), to_(to) {}

 protected:
  void Startup() override {
    start_ = material_->GetColor(property_);
    end_ = relative ? TweenValues::Add(start_, to_) : to_;
  }
  void Render(double, double toTau, bool, bool) override {
    material_->SetColor(property_, TweenValues::Lerp(start_, end_, EasedFraction(toTau)));
  }

 private:
  IMaterialProperties* material_;
  std::string property_;
  Rgba to_;
  Rgba start_{};
  Rgba end_{};
};

template <class T>
std::unique_ptr<TweenRecord> MakeValue(std::function<T()> getter, std::function<void(const T&)> setter, const T& to) {
  if (!getter || !setter) throw ArgumentError("A value tween needs a getter and a setter");
  return std::make_unique<ValueTweenRecord<T>>(std::move(getter), std::move(setter), to);
}
}  // namespace

Tween TweenManager::To(std::function<float()> getter, std::function<void(const float&)> setter, float to,
                       float duration) {
  RequireDuration(duration);
  return Adopt(MakeValue<float>(std::move(getter), std::move(setter), to), duration);
}

Tween TweenManager::To(std::function<Vec3()> getter, std::function<void(const Vec3&)> setter, const Vec3& to,
                       float duration) {
  RequireDuration(duration);
  return Adopt(MakeValue<Vec3>(std::move(getter), std::move(setter), to), duration);
}

Tween TweenManager::To(std::function<Rgba()> getter, std::function<void(const Rgba&)> setter, const Rgba& to,
                       float duration) {
  RequireDuration(duration);
  return Adopt(MakeValue<Rgba>(std::move(getter), std::move(setter), to), duration);
}

Tween TweenManager::MaterialColor(IMaterialProperties* material, const Rgba& to, float duration, std::string property) {
  if (material == nullptr) throw ArgumentError("A material colour tween needs a material");
  // A cross-cast from the interface to the scene object that implements it, null when there is
  // none. It comes before Adopt, so a refused material leaves no tween behind.
  auto* owner = dynamic_cast<Object*>(material);
  // Bound to its owner, the tween never calls into a renderer that is gone.
  if (owner == nullptr) throw ArgumentError("A tweened material must belong to a scene object");
  RequireDuration(duration);
  Tween tween = Adopt(std::make_unique<MaterialColorRecord>(material, std::move(property), to), duration);
  return tween.BindTo(owner);
}

Tween TweenManager::Path(SceneNode* node, std::vector<Vec3> points, float duration, PathOptions options) {
  RequireDuration(duration);
  if (points.empty()) throw ArgumentError("A path tween needs at least one point");
  return Adopt(std::make_unique<PathTweenRecord>(RequireNode(node), std::move(points), options.localSpace,
                                                 options.orientToPath),
               duration);
}

Sequence TweenManager::CreateSequence() {
  Tween handle = Adopt(std::make_unique<SequenceRecord>(), 0.0f);
  Sequence sequence;
  static_cast<Tween&>(sequence) = handle;
  return sequence;
}

// --- all tweens ------------------------------------------------------------------------------

int TweenManager::KillAll(bool complete) {
  // The handles are gathered before the first kill, so tweens made by callbacks meanwhile survive.
  // A tween that another's callback has killed is not counted: if the first of three kills the
  // second in its OnKill, the result is 2.
  std::vector<Tween> handles;
  for (TweenRecord* r : running_)
    if (!r->dead && r->parent == nullptr) handles.push_back(HandleOf(r));
  int killed = 0;
  // Through handles: a callback fired by one kill may kill or make others.
  for (const Tween& handle : handles) {
    if (TweenRecord* r = handle.Resolve()) {
      Kill(r, complete);
      ++killed;
    }
  }
  return killed;
}

int TweenManager::KillAll(const Object* target, bool complete) {
  if (target == nullptr) return 0;
  const ObjectId id = target->Id();
  std::vector<Tween> handles;
  for (TweenRecord* r : running_)
    if (!r->dead && r->parent == nullptr && r->target == id) handles.push_back(HandleOf(r));
  int killed = 0;
  for (const Tween& handle : handles) {
    if (TweenRecord* r = handle.Resolve()) {
      Kill(r, complete);
      ++killed;
    }
  }
  return killed;
}

bool TweenManager::IsTweening(const Object* target) const {
  if (target == nullptr) return false;
  const ObjectId id = target->Id();
  return std::any_of(running_.begin(), running_.end(), [id](const TweenRecord* r) {
    return !r->dead && r->parent == nullptr && r->target == id && r->playing && !r->complete;
  });
}

int TweenManager::ActiveCount() const {
  return static_cast<int>(std::count_if(running_.begin(), running_.end(), [](const TweenRecord* r) {
    return !r->dead && r->parent == nullptr && r->TargetAlive();
  }));
}

int TweenManager::PlayingCount() const {
  return static_cast<int>(std::count_if(running_.begin(), running_.end(), [](const TweenRecord* r) {
    return !r->dead && r->parent == nullptr && r->playing && !r->complete && r->TargetAlive();
  }));
}

// --- the pass --------------------------------------------------------------------------------

void TweenManager::OnAfterRoutines() {
  const TimeState& time = world_.GetTime();
  // Tweens made by callbacks during the pass wait for the next frame.
  const size_t count = running_.size();
  // Walks by index because callbacks may append to running_ and move its storage. Nothing is
  // removed before Collect below, so the index stays right for the whole loop.
  for (size_t i = 0; i < count; ++i) {
    TweenRecord* r = running_[i];
    if (r->dead || r->parent != nullptr) continue;
    if (!r->playing) {
      if (!r->TargetAlive()) KillQuietly(r);  // a paused tween goes with its target too
      continue;
    }
    double dt = 0.0;
    if (r->resetFrame != time.frameCount) dt = r->unscaledClock ? time.unscaledDeltaTime : time.deltaTime;
    // With no time passed, as at a time scale of 0, a running tween is left alone and fires no
    // OnUpdate. One that has not started or was just rewound goes on, so that it can show its
    // start values.
    if (dt <= 0.0 && r->startedUp && !r->fresh) continue;
    Advance(r, dt);
  }
  Collect();
}

void TweenManager::Advance(TweenRecord* r, double dt) {
  if (!r->TargetAlive()) {
    KillQuietly(r);
    return;
  }
  const uint32_t epoch = r->epoch;
  try {
    r->Goto(r->position + dt);
  } catch (const std::exception& e) {
    // A getter or setter that throws would throw every frame: log it once and end the tween.
    r->LogError("update", e.what());
    KillQuietly(r);
    return;
  } catch (...) {
    r->LogError("update", "unknown error");
    KillQuietly(r);
    return;
  }
  // A callback inside Goto may have killed or restarted the tween. After a restart from OnComplete
  // the epoch has gone from, say, 4 to 5, and the lines below would stop the new run.
  if (r->dead || r->epoch != epoch || !r->complete) return;
  r->playing = false;
  if (!r->keepWhenDone) Kill(r, false);
}

void TweenManager::Collect() {
  if (!needsCollect_) return;
  needsCollect_ = false;
  // Dead records leave running_ before they are freed, or the list would hold dangling pointers.
  // Nested ones leave it too but stay in their slots.
  std::erase_if(running_, [](const TweenRecord* r) { return r->dead || r->parent != nullptr; });
  // Freed outside the list: a captured object's destructor may kill further tweens meanwhile
  // (they wait for the next pass). The two lists trade places, so neither gives up its storage.
  if (freeing_) return;
  freeing_ = true;
  // dying_ is empty before the swap, so graveyard_ is empty after it, ready to take records
  // released while clear runs.
  dying_.swap(graveyard_);
  dying_.clear();
  freeing_ = false;
}

// --- control ---------------------------------------------------------------------------------

void TweenManager::Pause(TweenRecord* r) {
  if (r->parent != nullptr || !r->playing || r->complete) return;
  // Set before OnPause fires, so a Play called from that callback is not undone.
  r->playing = false;
  if (r->callbacks) r->Fire(r->callbacks->onPause, "OnPause");
}

void TweenManager::Play(TweenRecord* r) {
  if (r->parent != nullptr || r->complete) return;
  r->playing = true;
}

void TweenManager::Restart(TweenRecord* r, bool includeDelay) {
  if (r->parent != nullptr) return;
  if (!r->TargetAlive()) {
    KillQuietly(r);
    return;
  }
  ++r->epoch;  // whatever was running this tween further up the stack stops
  r->Rewind();
  // Has to follow Rewind, which sets the position to 0. When a delay of 0.5 is to be skipped, the
  // clock begins at 0.5 and the first loop starts at the next update.
  r->position = includeDelay ? 0.0 : r->delay;
  r->playing = true;
  r->resetFrame = world_.GetTime().frameCount;
}

void TweenManager::Complete(TweenRecord* r) {
  ++r->epoch;
  if (r->IsInfinite()) {
    // Endless loops complete at the end of the loop they are in.
    double played = std::max(r->position - r->delay, 0.0);
    double loop = r->duration > 0.0 ? std::floor(played / r->duration) : 0.0;
    r->loops = static_cast<int>(std::clamp(loop + 1.0, 1.0, static_cast<double>(INT_MAX - 1)));
  }
  // Nested tweens look at this flag through their root, so a whole sequence jumps to its end in
  // silence; OnComplete alone fires, once the flag is down. If a setter throws, the error is
  // logged and the tween still counts as complete.
  r->suppressCallbacks = true;
  try {
    r->Goto(r->TotalDuration());
  } catch (const std::exception& e) {
    r->LogError("Kill", e.what());
  } catch (...) {
    r->LogError("Kill", "unknown error");
  }
  r->suppressCallbacks = false;
  if (r->dead) return;
  r->complete = true;
  r->playing = false;
  if (r->callbacks) r->Fire(r->callbacks->onComplete, "OnComplete");
}

void TweenManager::Kill(TweenRecord* r, bool complete) {
  if (r->dead || r->parent != nullptr) return;
  if (!r->TargetAlive()) {
    KillQuietly(r);
    return;
  }
  if (complete && !r->complete) {
    Complete(r);
    if (r->dead) return;  // its OnComplete killed it already
  }
  ++r->epoch;
  // Release only moves the record to graveyard_, so r is still valid when OnKill runs.
  TweenCallback onKill = r->callbacks ? r->callbacks->onKill : nullptr;
  Release(r);  // handles go stale before OnKill runs
  r->Fire(onKill, "OnKill");
}

// Goes to the root, since a nested tween does not end on its own: its whole sequence ends with it.
void TweenManager::KillQuietly(TweenRecord* r) {
  r = r->Root();
  if (r->dead) return;
  ++r->epoch;
  Release(r);
}

// Nested tweens are released here directly, because Kill ignores them; their own OnKill does not
// fire. The slot is free for reuse at once, while the record waits for Collect.
void TweenManager::Release(TweenRecord* r) {
  r->dead = true;
  if (r->kind == TweenRecord::Kind::Sequence)
    for (const auto& item : static_cast<SequenceRecord*>(r)->Items())
      if (item.tween != nullptr && !item.tween->dead) Release(item.tween);
  Slot& slot = slots_[r->slot];
  if (++slot.generation == 0) slot.generation = 1;
  graveyard_.push_back(std::move(slot.record));
  freeSlots_.push_back(r->slot);
  needsCollect_ = true;
}

// The second argument must be a record of the Sequence kind, as the cast is not checked. A paused
// child is set playing, because its sequence now decides when it moves. The child leaves running_
// at the next Collect; until then the pass skips it by its parent.
void TweenManager::Nest(TweenRecord* child, TweenRecord* sequence) {
  child->parent = static_cast<SequenceRecord*>(sequence);
  child->playing = true;
  needsCollect_ = true;
}

}  // namespace Engine

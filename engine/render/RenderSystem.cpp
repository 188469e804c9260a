#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/IRenderBackend.h"
#include "engine/render/MeshView.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderReflection.h"
#include "engine/render/Trail.h"

namespace Engine {

RenderSystem::RenderSystem(World& world) : world_(world) {
  RegisterRenderContent();
  // A level's bolts, their trails and hit effects run into the hundreds: the registries start
  // with room for them rather than growing in the frames the first ones are switched on.
  constexpr size_t RESERVED_ENTRIES = 1024;
  meshViews_.reserve(RESERVED_ENTRIES);
  trails_.reserve(RESERVED_ENTRIES);
  particleEmitters_.reserve(RESERVED_ENTRIES);
  finishing_.reserve(256);  // effects that finish in one frame (a volley's hits at once)
}

RenderSystem::~RenderSystem() {
  // Components still registered (a world torn down without its nodes first) must not call back.
  for (Camera* c : cameras_) c->registration_ = {};
  for (DirectionalLight* l : lights_) l->registration_ = {};
  for (MeshView* r : meshViews_) r->registration_ = {};
  for (Trail* t : trails_) t->registration_ = {};
  for (ParticleEmitter* p : particleEmitters_) p->registration_ = {};
}

RenderSystem& RenderSystem::For(World& world) {
  if (RenderSystem* system = world.GetSystem<RenderSystem>()) return *system;
  return *world.AddSystem<RenderSystem>(world);
}

void RenderSystem::SetFog(const FogSettings& fog) {
  if (fog.enabled && !(fog.end > fog.start))
    throw ArgumentOutOfRangeError("fog.end", "Fog must end farther away than it starts.");
  fog_ = fog;
}

// --- registries --------------------------------------------------------------------------------

// Cameras and lights are few and their order means something (the first main camera), so they
// are erased in place. The other registries drop an entry by moving the last one into its slot;
// each component remembers its slot, so adding and removing are constant time.
template <class T>
void RenderSystem::AddTo(std::vector<T*>& list, T* item) {
  RenderRegistration& reg = item->registration_;
  if (reg.system != nullptr) return;
  reg.system = this;
  reg.slot = static_cast<int>(list.size());
  list.push_back(item);
}

template <class T>
void RenderSystem::RemoveFrom(std::vector<T*>& list, T* item, bool keepOrder) {
  RenderRegistration& reg = item->registration_;
  if (reg.system == nullptr) return;
  size_t slot = static_cast<size_t>(reg.slot);
  if (keepOrder) {
    list.erase(list.begin() + static_cast<long>(slot));
    for (size_t i = slot; i < list.size(); ++i) list[i]->registration_.slot = static_cast<int>(i);
  } else {
    list[slot] = list.back();
    list[slot]->registration_.slot = static_cast<int>(slot);
    list.pop_back();
  }
  reg = {};
}

void RenderSystem::Add(Camera* c) { AddTo(cameras_, c); }
void RenderSystem::Remove(Camera* c) { RemoveFrom(cameras_, c, true); }
void RenderSystem::Add(DirectionalLight* l) { AddTo(lights_, l); }
void RenderSystem::Remove(DirectionalLight* l) { RemoveFrom(lights_, l, true); }
void RenderSystem::Add(MeshView* r) { AddTo(meshViews_, r); }
void RenderSystem::Remove(MeshView* r) { RemoveFrom(meshViews_, r, false); }
void RenderSystem::Add(Trail* t) { AddTo(trails_, t); }
void RenderSystem::Remove(Trail* t) { RemoveFrom(trails_, t, false); }
void RenderSystem::Add(ParticleEmitter* p) { AddTo(particleEmitters_, p); }
void RenderSystem::Remove(ParticleEmitter* p) { RemoveFrom(particleEmitters_, p, false); }

const std::vector<Camera*>& RenderSystem::CamerasInDrawOrder() const {
  // A handful of cameras: an insertion sort keeps ties in order without the buffer a stable
  // sort would allocate.
  std::vector<Camera*>& order = drawOrder_;
  order.assign(cameras_.begin(), cameras_.end());
  for (size_t i = 1; i < order.size(); ++i)
    for (size_t j = i; j > 0 && order[j]->depth < order[j - 1]->depth; --j) std::swap(order[j], order[j - 1]);
  return order;
}

Camera* RenderSystem::MainCamera() const {
  for (Camera* c : cameras_)
    if (c->isMain) return c;
  return cameras_.empty() ? nullptr : cameras_.front();
}

DirectionalLight* RenderSystem::MainLight() const {
  DirectionalLight* best = nullptr;
  for (DirectionalLight* l : lights_)
    if (best == nullptr || l->intensity > best->intensity) best = l;
  return best;
}

// --- render phase ------------------------------------------------------------------------------

void RenderSystem::OnRender() {
  const TimeState& time = world_.GetTime();

  // No user code runs while the lists are walked: stop actions (which may deactivate or
  // destroy nodes, and raise events) wait until every system has advanced.
  // Thousands of systems and trails (one per bolt) lie all over memory: the lines of each that
  // a step reads are fetched a few ahead of its turn, and its node and particles a little later.
  constexpr size_t AHEAD = 8;
  ++frame_;
  finishing_.clear();
  const size_t emitters = particleEmitters_.size();
  for (size_t i = 0; i < emitters; ++i) {
    if (i + 2 * AHEAD < emitters) particleEmitters_[i + 2 * AHEAD]->PrefetchObject();
    if (i + AHEAD < emitters) {
      const ParticleEmitter* ahead = particleEmitters_[i + AHEAD];
      ahead->PrefetchState();
      if (const Trail* trail = ahead->trail_) trail->PrefetchObject();
    }
    if (i + AHEAD / 2 < emitters)
      if (const Trail* trail = particleEmitters_[i + AHEAD / 2]->trail_) trail->PrefetchPoints();
    ParticleEmitter* ps = particleEmitters_[i];
    ps->Simulate(time.deltaTime);
    if (ps->StopActionDue()) finishing_.emplace_back(ps);
    // A trail on the same node (a bolt's streak) is recorded now, while the node is at hand.
    if (Trail* trail = ps->trail_; trail != nullptr && trail->IsActiveAndEnabled()) {
      trail->Record(time.gameTime);
      trail->recordedInFrame_ = frame_;
    }
  }
  for (const Ref<ParticleEmitter>& ref : finishing_)
    if (ParticleEmitter* ps = ref.Get(); ps != nullptr && ps->IsActiveAndEnabled()) ps->FinishIfDone();
  finishing_.clear();

  // The trails no particle system recorded (none on their node, or it is switched off).
  const size_t trails = trails_.size();
  for (size_t i = 0; i < trails; ++i) {
    if (i + 2 * AHEAD < trails) trails_[i + 2 * AHEAD]->PrefetchFrameMark();
    if (i + AHEAD < trails && trails_[i + AHEAD]->recordedInFrame_ != frame_) {
      trails_[i + AHEAD]->PrefetchObject();
      trails_[i + AHEAD]->PrefetchState();
    }
    if (trails_[i]->recordedInFrame_ != frame_) trails_[i]->Record(time.gameTime);
  }

  if (backend_ != nullptr) backend_->RenderFrame(*this);
}

}  // namespace Engine

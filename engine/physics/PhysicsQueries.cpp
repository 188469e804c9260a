// Raycasts and sphere overlaps. Candidates come from Bullet's broadphase (solid colliders and
// bodies) and the trigger trees, then each is tested exactly. The lists they are gathered in are
// kept between queries, and results go into a list the caller keeps, so that a query made every
// frame allocates nothing once its lists are large enough.
#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/internal/WorldState.h"

namespace Engine {

using namespace PhysicsInternal;

void PhysicsWorld::Impl::Cast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerSet mask,
                              TriggerQuery triggers, bool nearestOnly) {
  rayHits.clear();
  Vec3 dir = direction.Normalized();
  if (dir.SqrLength() == 0.0f || !(maxDistance >= 0.0f)) return;
  Sync();
  uint32_t triggerTreesToCast = QueriedTriggerLayers(mask, triggers);
  float reach = maxDistance;
  if (!std::isfinite(reach)) {
    // An endless ray only needs to run past the farthest corner of everything there is.
    btVector3 lo, hi;
    broadphase.getBroadphaseAabb(lo, hi);
    for (int layer = 0; layer < Layers::COUNT; ++layer) {
      const btDbvt& tree = triggerTrees[layer];
      if ((triggerTreesToCast & LayerSet::Of(layer).bits) == 0 || tree.m_root == nullptr) continue;
      lo.setMin(tree.m_root->volume.Mins());
      hi.setMax(tree.m_root->volume.Maxs());
    }
    reach = 0.0f;
    for (int corner = 0; corner < 8; ++corner) {
      Vec3 p{(corner & 1) ? hi.x() : lo.x(), (corner & 2) ? hi.y() : lo.y(), (corner & 4) ? hi.z() : lo.z()};
      reach = std::max(reach, Vec3::Distance(origin, p));
    }
  }
  // The boxes can be exact, and a box test leaves out one that the ray only reaches at its very
  // end: run it a little further and let the exact tests keep maxDistance.
  reach += 1e-3f + reach * 1e-5f;
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);
  candidates.Clear();
  candidates.SetRay(from, to);
  broadphase.rayTest(from, to, candidates);
  for (int layer = 0; layer < Layers::COUNT; ++layer) {
    const btDbvt& tree = triggerTrees[layer];
    if ((triggerTreesToCast & LayerSet::Of(layer).bits) == 0) continue;
    tree.rayTestInternal(tree.m_root, from, to, candidates.m_rayDirectionInverse, candidates.m_signs,
                         candidates.m_lambda_max, btVector3(0, 0, 0), btVector3(0, 0, 0), nodeStack, candidates);
  }

  ForEachCandidate([&](ColliderEntry& e) {
    if (!Accepts(e, mask, triggers)) return;
    RayHit hit;
    if (!e.shape.Raycast(origin, dir, maxDistance, hit.distance, hit.normal)) return;
    hit.collider = e.collider;
    hit.point = origin + dir * hit.distance;
    rayHits.emplace_back(e.serial, hit);
  });
  auto nearer = [](const auto& x, const auto& y) {
    return x.second.distance != y.second.distance ? x.second.distance < y.second.distance : x.first < y.first;
  };
  if (nearestOnly) {
    auto best = std::min_element(rayHits.begin(), rayHits.end(), nearer);
    if (best != rayHits.end() && best != rayHits.begin()) std::iter_swap(rayHits.begin(), best);
    if (!rayHits.empty()) rayHits.resize(1);
    return;
  }
  std::sort(rayHits.begin(), rayHits.end(), nearer);
}

void PhysicsWorld::Impl::Overlap(const Vec3& center, float radius, LayerSet mask, TriggerQuery triggers,
                                 std::vector<Collider*>& out) {
  out.clear();
  if (!(radius >= 0.0f)) return;
  Sync();
  Vec3 r(radius, radius, radius);
  candidates.Clear();
  btDbvtVolume volume = VolumeOf(Box3::FromMinMax(center - r, center + r));
  // Bullet's own box test makes a stack each call: walk its trees with ours.
  struct Solids final : btDbvt::ICollide {
    explicit Solids(Candidates& c_) : c(c_) {}
    using btDbvt::ICollide::Process;
    void Process(const btDbvtNode* leaf) override { c.process(static_cast<const btBroadphaseProxy*>(leaf->data)); }
    Candidates& c;
  } solids(candidates);
  for (const btDbvt& set : broadphase.m_sets) set.collideTVNoStackAlloc(set.m_root, volume, nodeStack, solids);
  uint32_t treesToSearch = QueriedTriggerLayers(mask, triggers);
  for (int layer = 0; layer < Layers::COUNT; ++layer) {
    if ((treesToSearch & LayerSet::Of(layer).bits) == 0) continue;
    const btDbvt& tree = triggerTrees[layer];
    tree.collideTVNoStackAlloc(tree.m_root, volume, nodeStack, candidates);
  }
  ColliderShape probe = ColliderShape::Sphere(center, radius);
  inside.clear();
  ForEachCandidate([&](ColliderEntry& e) {
    if (Accepts(e, mask, triggers) && ColliderShape::Overlap(probe, e.shape)) inside.push_back(&e);
  });
  std::sort(inside.begin(), inside.end(), [](const ColliderEntry* x, const ColliderEntry* y) { return x->serial < y->serial; });
  for (ColliderEntry* e : inside) out.push_back(e->collider);
}

// --- PhysicsWorld ----------------------------------------------------------------------------

std::optional<RayHit> PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            LayerSet mask, TriggerQuery triggers) {
  impl_->Cast(origin, direction, maxDistance, mask, triggers, true);
  if (impl_->rayHits.empty()) return std::nullopt;
  return impl_->rayHits.front().second;
}

void PhysicsWorld::RaycastEveryHit(const Vec3& origin, const Vec3& direction, std::vector<RayHit>& hits,
                                   float maxDistance, LayerSet mask, TriggerQuery triggers) {
  impl_->Cast(origin, direction, maxDistance, mask, triggers, false);
  hits.clear();
  for (const auto& h : impl_->rayHits) hits.push_back(h.second);
}

std::vector<RayHit> PhysicsWorld::RaycastEveryHit(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                  LayerSet mask, TriggerQuery triggers) {
  std::vector<RayHit> hits;
  RaycastEveryHit(origin, direction, hits, maxDistance, mask, triggers);
  return hits;
}

void PhysicsWorld::SphereOverlap(const Vec3& center, float radius, std::vector<Collider*>& found, LayerSet mask,
                                 TriggerQuery triggers) {
  impl_->Overlap(center, radius, mask, triggers, found);
}

std::vector<Collider*> PhysicsWorld::SphereOverlap(const Vec3& center, float radius, LayerSet mask,
                                                   TriggerQuery triggers) {
  std::vector<Collider*> found;
  impl_->Overlap(center, radius, mask, triggers, found);
  return found;
}

}  // namespace Engine

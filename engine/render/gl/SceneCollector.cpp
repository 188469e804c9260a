/*
 * Turns the registries of a render system into flat instance, vertex and index arrays plus batches
 * that point into them by range. Meshes and mesh-mode particles first go to a scratch list with a
 * pending entry each, and the batches are emitted after both passes so the two kinds can share a
 * draw. Billboard particles and trails write their own arrays and batches. The scratch lists are
 * members reused by each Collect call, so one collector must not run two collections at once.
 */
#include "engine/render/gl/SceneCollector.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneNode.h"
#include "engine/math/Curve.h"
#include "engine/math/Box3.h"
#include "engine/math/Mat4.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshView.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Trail.h"

namespace Engine {

namespace {

// The six planes of a view-projection matrix (Gribb and Hartmann): a point p is inside when
// a*x + b*y + c*z + d >= 0 for all of them.
class Frustum {
 public:
  // In clip space a point is inside when -w <= x <= w, and likewise for y and z. With r3 giving w
  // and r0 giving x, that becomes r3 + r0 >= 0 and r3 - r0 >= 0. The planes are not normalised,
  // which is fine because only the sign of the result is used.
  explicit Frustum(const Mat4& viewProj) {
    auto row = [&](int r) { return std::array<float, 4>{viewProj.At(r, 0), viewProj.At(r, 1), viewProj.At(r, 2), viewProj.At(r, 3)}; };
    auto r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    for (int i = 0; i < 4; ++i) {
      planes_[0][i] = r3[i] + r0[i];
      planes_[1][i] = r3[i] - r0[i];
      planes_[2][i] = r3[i] + r1[i];
      planes_[3][i] = r3[i] - r1[i];
      planes_[4][i] = r3[i] + r2[i];
      planes_[5][i] = r3[i] - r2[i];
    }
  }

  // `reach` is the box's half-size measured along the plane's normal, so distance + reach is the
  // value at the corner furthest inside. For the plane x >= 0, a box centred at x = -2 with extent
  // 1 gives -2 + 1 = -1 and is rejected. The test is conservative: a box near a frustum corner can
  // be outside and still pass, which costs a draw but loses nothing visible.
  bool Intersects(const Box3& box) const {
    for (const auto& p : planes_) {
      float distance = p[0] * box.center.x + p[1] * box.center.y + p[2] * box.center.z + p[3];
      float reach = std::fabs(p[0]) * box.extents.x + std::fabs(p[1]) * box.extents.y + std::fabs(p[2]) * box.extents.z;
      if (distance + reach < 0.0f) return false;
    }
    return true;
  }

 private:
  std::array<std::array<float, 4>, 6> planes_{};
};

struct View {
  Vec3 position;
  Vec3 forward;
  bool orthographic;
  // Distance along the view direction, not straight-line distance; larger is further away and
  // points behind the eye are negative.
  float Depth(const Vec3& p) const { return Vec3::Dot(p - position, forward); }
  // Towards the viewer from a point.
  Vec3 ToViewer(const Vec3& p) const { return orthographic ? -forward : position - p; }
};

// Mesh id in the high 32 bits, material id in the low ones: mesh 2 with material 5 gives
// 0x200000005. Equal keys mean the objects can share one instanced draw.
uint64_t KeyOf(const Mesh& mesh, const Material& material) {
  return (static_cast<uint64_t>(mesh.Id()) << 32) | material.Id();
}

MeshInstance MakeInstance(const Mat4& model, const MaterialValues& v) {
  return {model.m, v.color, {v.emission.r, v.emission.g, v.emission.b, v.rimRange}, v.rimColor};
}

}  // namespace

void CollectedScene::Clear() {
  instances.clear();
  opaque.clear();
  blended.clear();
  blobs.clear();
  particles.clear();
  particleBatches.clear();
  ribbonVertices.clear();
  ribbonIndices.clear();
  ribbonBatches.clear();
  culled = 0;
}

// The pending entries index into scratch_, which both the mesh and the particle pass fill, so
// EmitBatches must come after both and scratch_ must not be cleared in between.
void SceneCollector::Collect(const RenderSystem& scene, const Camera& camera, CollectedScene& out) {
  out.Clear();
  scratch_.clear();
  opaque_.clear();
  blended_.clear();
  CollectMeshes(scene, camera, out);
  CollectParticles(scene, camera, out);
  EmitBatches(opaque_, false, out.opaque, out);
  EmitBatches(blended_, true, out.blended, out);
  CollectTrails(scene, camera, out);
}

void SceneCollector::CollectMeshes(const RenderSystem& scene, const Camera& camera, CollectedScene& out) {
  const Frustum frustum(camera.ViewProjectionMatrix());
  const SceneNode* eye = camera.Node();
  const View view{eye->Position(), eye->Forward(), camera.orthographic};

  // Blob shadows lean away from the light, unless it comes in too low to say where "away" is.
  Vec3 shadowDirection = Vec3::Down();
  if (const DirectionalLight* light = scene.MainLight()) {
    Vec3 d = light->Direction();
    // Scaled so that y is -1, which makes the vector the sideways shift per unit of height. A
    // light direction of (0.6, -0.8, 0) becomes (0.75, -1, 0), so a centre 2 above the ground
    // moves its disc 1.5 along x.
    if (d.y < -0.3f) shadowDirection = d / -d.y;
  }

  for (const MeshView* r : scene.MeshViews()) {
    if (!r->visible || r->mesh == nullptr || r->material == nullptr) continue;
    const SceneNode* node = r->Node();
    if (!camera.cullingMask.Contains(node->Layer())) continue;
    Box3 bounds = r->WorldBounds();
    // A culled view leaves the loop here, so it casts no blob shadow either, even if the disc
    // itself would be in view.
    if (!frustum.Intersects(bounds)) {
      ++out.culled;
      continue;
    }
    const Material& material = *r->material;
    scratch_.push_back(MakeInstance(node->LocalToWorld(), r->ResolvedValues()));
    // Keeps the address of the view's mesh pointer rather than a copy, so the view must stay
    // unchanged until EmitBatches has run.
    Pending p{KeyOf(*r->mesh, material), view.Depth(bounds.center), &r->mesh, &material,
              static_cast<uint32_t>(scratch_.size() - 1)};
    (material.IsTransparent() ? blended_ : opaque_).push_back(p);

    // The mesh is already queued by now; each `continue` from here on drops just the shadow.
    if (!shadows.enabled || !r->castShadows || material.IsTransparent()) continue;
    float radius = std::max(bounds.extents.x, bounds.extents.z) * shadows.radiusScale;
    // Height of the underside of the bounds above the ground, used for the limits and the fade,
    // whereas `above` below measures from the centre.
    float height = bounds.center.y - bounds.extents.y - shadows.groundHeight;
    if (radius < shadows.minRadius || radius > shadows.maxRadius) continue;
    // Skips nearly flat objects and those whose underside is more than 0.05 below the ground; the
    // small allowance keeps shadows for things that sink in slightly.
    if (bounds.extents.y < 0.02f || height < -0.05f || height >= shadows.maxHeight) continue;
    float above = bounds.center.y - shadows.groundHeight;
    Vec3 center = bounds.center + shadowDirection * above;
    center.y = shadows.groundHeight + 0.01f;  // just above the ground, so it does not flicker into it
    // With maxHeight 6, an underside 1.5 up gives a strength of 0.75. The max keeps a slightly
    // sunken caster at 1 instead of above it.
    out.blobs.push_back({center, radius, 1.0f - std::max(height, 0.0f) / shadows.maxHeight});
  }
}

void SceneCollector::CollectParticles(const RenderSystem& scene, const Camera& camera, CollectedScene& out) {
  const SceneNode* eye = camera.Node();
  const View view{eye->Position(), eye->Forward(), camera.orthographic};
  particleRuns_.clear();
  particleScratch_.clear();

  for (const ParticleEmitter* ps : scene.ParticleEmitters()) {
    // Emitters are checked for particles and layer but not against the frustum, so they never add
    // to `culled`.
    if (ps->ParticleCount() == 0 || !camera.cullingMask.Contains(ps->Node()->Layer())) continue;
    const ParticleLook& look = ps->renderer;
    const Mat4 toWorld = ps->SimulationToWorld();

    if (look.renderMode == ParticleRenderMode::Mesh) {
      if (look.mesh == nullptr || look.material == nullptr) continue;
      const Material& material = *look.material;
      for (const Particle& particle : ps->Particles()) {
        Vec3 world = toWorld.TransformPoint(particle.position);
        // The particle is placed in simulation space and then taken to the world, so the emitter's
        // transform also scales and turns the mesh.
        Mat4 model = toWorld * Mat4::TRS(particle.position, Quat::Identity(), Vec3::One() * particle.size);
        MaterialValues values = material.Values();
        values.color = values.color * particle.color;
        scratch_.push_back(MakeInstance(model, values));
        // Same key as for mesh views, so particles and scene objects with the same mesh and
        // material can land in one batch.
        Pending p{KeyOf(*look.mesh, material), view.Depth(world), &look.mesh, &material,
                  static_cast<uint32_t>(scratch_.size() - 1)};
        (material.IsTransparent() ? blended_ : opaque_).push_back(p);
      }
      continue;
    }

    // A run is one emitter's slice of particleScratch_. It stores an offset, not a pointer,
    // because the vector may reallocate as it grows. Emitters without a material use id 0.
    PendingParticles run{look.material ? look.material->Id() : 0u, look.material.get(), particleScratch_.size(), 0};
    for (const Particle& particle : ps->Particles()) {
      particleScratch_.push_back({toWorld.TransformPoint(particle.position), particle.size, Color8::From(particle.color)});
    }
    run.count = particleScratch_.size() - run.first;
    particleRuns_.push_back(run);
  }

  // One batch per material; the runs of a material are concatenated.
  std::stable_sort(particleRuns_.begin(), particleRuns_.end(),
                   [](const PendingParticles& a, const PendingParticles& b) { return a.materialId < b.materialId; });
  // `i` marks the first run of a material and `j` moves past its last one, so runs with material
  // ids 3, 3, 7 make two batches.
  for (size_t i = 0; i < particleRuns_.size();) {
    ParticleBatch batch{particleRuns_[i].material, out.particles.size(), 0};
    size_t j = i;
    for (; j < particleRuns_.size() && particleRuns_[j].materialId == particleRuns_[i].materialId; ++j) {
      const PendingParticles& run = particleRuns_[j];
      out.particles.insert(out.particles.end(), particleScratch_.begin() + static_cast<long>(run.first),
                           particleScratch_.begin() + static_cast<long>(run.first + run.count));
    }
    batch.instanceCount = static_cast<int>(out.particles.size() - batch.firstInstance);
    // Additive blending gives the same sum in any order, so sorting is skipped. A missing material
    // counts as alpha-blended and is sorted.
    bool additive = batch.material != nullptr && batch.material->blendMode == BlendMode::Additive;
    if (!additive) {
      auto first = out.particles.begin() + static_cast<long>(batch.firstInstance);
      // Sorts across all emitters of this batch, but not between batches, which stay in order of
      // material id.
      std::sort(first, out.particles.end(), [&](const ParticleInstance& a, const ParticleInstance& b) {
        return view.Depth(a.center) > view.Depth(b.center);
      });
    }
    out.particleBatches.push_back(batch);
    i = j;
  }
}

// Sorts the pending entries, then copies their instances out so that each batch covers a
// contiguous range. A new batch starts whenever the key changes: opaque entries are sorted by key
// and give one batch per key, while depth order A, A, B, A gives batches of 2, 1 and 1, since
// merging the last A would break back-to-front order.
void SceneCollector::EmitBatches(std::vector<Pending>& pending, bool sortByDepth, std::vector<MeshBatch>& batches,
                                 CollectedScene& out) {
  if (sortByDepth)
    std::stable_sort(pending.begin(), pending.end(), [](const Pending& a, const Pending& b) { return a.depth > b.depth; });
  else
    std::sort(pending.begin(), pending.end(), [](const Pending& a, const Pending& b) { return a.key < b.key; });
  for (const Pending& p : pending) {
    if (batches.empty() || KeyOf(*batches.back().mesh, *batches.back().material) != p.key)
      batches.push_back({*p.mesh, p.material, out.instances.size(), 0});
    out.instances.push_back(scratch_[p.instance]);
    ++batches.back().instanceCount;
  }
}

void SceneCollector::CollectTrails(const RenderSystem& scene, const Camera& camera, CollectedScene& out) {
  const Frustum frustum(camera.ViewProjectionMatrix());
  const SceneNode* eye = camera.Node();
  const View view{eye->Position(), eye->Forward(), camera.orthographic};
  const Vec3 fallbackSide = eye->Right();

  // Grouped by material first, so each material's ribbons are one contiguous draw.
  trailOrder_.clear();
  const auto& trails = scene.Trails();
  for (size_t i = 0; i < trails.size(); ++i) {
    const Trail* t = trails[i];
    // The check for zero points is what allows front() and back() to be called on the points
    // further down.
    if (!t->visible || t->material == nullptr || t->PositionCount() == 0) continue;
    if (!camera.cullingMask.Contains(t->Node()->Layer())) continue;
    trailOrder_.emplace_back(t->material->Id(), i);
  }
  std::stable_sort(trailOrder_.begin(), trailOrder_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });

  for (const auto& [materialId, index] : trailOrder_) {
    const Trail& trail = *trails[index];

    // Oldest point first, then the node itself while it emits. Width and colour are read by
    // each point's age, so they stay put as points come and go; the head is age 0. The box
    // around the points (grown by the widest the ribbon gets) is what is culled.
    ribbonPoints_.clear();
    ribbonAges_.clear();
    Vec3 lo = trail.Points().front().position, hi = lo;
    for (const TrailPoint& p : trail.Points()) {
      ribbonPoints_.push_back(p.position);
      ribbonAges_.push_back(trail.AgeFraction(p));
      lo = {std::min(lo.x, p.position.x), std::min(lo.y, p.position.y), std::min(lo.z, p.position.z)};
      hi = {std::max(hi.x, p.position.x), std::max(hi.y, p.position.y), std::max(hi.z, p.position.z)};
    }
    Vec3 head = trail.HeadPosition();
    // Skips the head when it lies within about 0.00001 of the newest point, where the extra
    // segment would have practically no length.
    if (trail.emitting && (ribbonPoints_.back() - head).SqrLength() > 1e-10f) {
      ribbonPoints_.push_back(head);
      ribbonAges_.push_back(0.0f);
      lo = {std::min(lo.x, head.x), std::min(lo.y, head.y), std::min(lo.z, head.z)};
      hi = {std::max(hi.x, head.x), std::max(hi.y, head.y), std::max(hi.z, head.z)};
    }
    const size_t n = ribbonPoints_.size();
    // A single point spans no segment, and the index count below relies on n being at least 2.
    if (n < 2) continue;
    float widest = 0.0f;
    for (const CurveKey& key : trail.widthCurve.Keys()) widest = std::max(widest, key.value);
    // The points are the ribbon's centre line and it spreads half its width to either side, so the
    // box grows by half the widest width.
    Box3 bounds((lo + hi) * 0.5f, (hi - lo) * 0.5f + Vec3::One() * (0.5f * widest * trail.widthMultiplier));
    if (!frustum.Intersects(bounds)) {
      ++out.culled;
      continue;
    }

    // Reached only by trails that survive culling, so no empty batch is made. trailOrder_ is
    // sorted by material, so comparing with the last batch is enough.
    if (out.ribbonBatches.empty() || out.ribbonBatches.back().material->Id() != materialId)
      out.ribbonBatches.push_back({trail.material.get(), out.ribbonIndices.size(), 0});
    const Rgba tint = trail.ResolvedValues().color;
    const size_t base = out.ribbonVertices.size();
    out.ribbonVertices.resize(base + 2 * n);
    // Taken after the resize, which may move the storage; nothing grows the vector while `v` is in
    // use.
    ColorVertex* v = out.ribbonVertices.data() + base;
    // Starts as the camera's right, in case the very first point is already seen end-on.
    Vec3 side = fallbackSide;
    for (size_t i = 0; i < n; ++i) {
      const Vec3& p = ribbonPoints_[i];
      // Runs from the previous point to the next one, which smooths the bends; the clamped indices
      // make it one-sided at both ends.
      Vec3 tangent = ribbonPoints_[std::min(i + 1, n - 1)] - ribbonPoints_[i > 0 ? i - 1 : 0];
      // Perpendicular to both the ribbon and the line of sight, so the strip turns its flat side
      // to the viewer. It shrinks to zero when the ribbon points straight at the eye.
      Vec3 across = Vec3::Cross(tangent, view.ToViewer(p));
      float length = across.Length();
      if (length > 1e-8f) side = across / length;  // else keep the last good side (seen end-on)
      float age = ribbonAges_[i];
      Vec3 offset = side * (0.5f * trail.WidthAt(age));
      Color8 color = Color8::From(trail.ColorAt(age) * tint);
      v[2 * i] = {p - offset, color, {age, 0.0f}};
      v[2 * i + 1] = {p + offset, color, {age, 1.0f}};
    }
    const size_t firstIndex = out.ribbonIndices.size();
    out.ribbonIndices.resize(firstIndex + 6 * (n - 1));
    uint32_t* quad = out.ribbonIndices.data() + firstIndex;
    for (uint32_t i = 0; i + 1 < n; ++i) {
      // Each point owns two vertices, so segment i uses those of points i and i + 1. With base 0
      // the first quad is 0, 1, 3 and 0, 3, 2. Adding base makes the indices absolute in the
      // shared vertex array, which lets several trails go into one draw.
      uint32_t a = static_cast<uint32_t>(base) + 2 * i, b = a + 1, c = a + 2, d = a + 3;
      quad[0] = a, quad[1] = b, quad[2] = d, quad[3] = a, quad[4] = d, quad[5] = c;
      quad += 6;
    }
    // Trails of the same material append their indices back to back, so extending the count is all
    // it takes to join them.
    out.ribbonBatches.back().indexCount += static_cast<int>(6 * (n - 1));
  }
}

}  // namespace Engine

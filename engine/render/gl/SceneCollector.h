#pragma once
// SceneCollector: what one camera sees, gathered from the render system's registries into
// draw-ready batches, without touching GL (so the batching is testable headless).
//
//   - Mesh views (and mesh-mode particles) that pass the camera's culling mask and its
//     frustum are grouped by instancing key: one instanced draw per mesh + material. Opaque
//     groups come in any order; transparent and additive objects are sorted back to front and
//     merged into a batch only while neighbours share a key.
//   - Every visible opaque shadow caster of a plausible size near the ground gets a blob shadow:
//     a soft disc on the ground, moved away from the light, fading with height.
//   - Billboard particles are grouped by material; alpha-blended ones are sorted back to front.
//   - Trails become camera-facing ribbons, grouped by material.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Rgba.h"
#include "engine/render/gl/RenderVertices.h"

namespace Engine {

class Camera;
class Material;
class Mesh;
class RenderSystem;

struct BlobShadowSettings {
  bool enabled = true;
  Rgba color{0.0f, 0.0f, 0.0f, 0.45f};
  float groundHeight = 0.0f;  // the height of the ground the discs lie on
  float maxHeight = 6.0f;     // casters this far above the ground or more cast none; lower ones fade
  float minRadius = 0.05f;
  float maxRadius = 3.0f;     // bigger things (the ground itself, walls) cast none
  float radiusScale = 1.1f;   // disc radius per unit of the caster's horizontal half-size
};

struct MeshBatch {
  std::shared_ptr<const Mesh> mesh;
  const Material* material = nullptr;
  size_t firstInstance = 0;
  int instanceCount = 0;
};

struct ParticleBatch {
  const Material* material = nullptr;  // none: the default soft white spot, alpha-blended
  size_t firstInstance = 0;
  int instanceCount = 0;
};

struct RibbonBatch {
  const Material* material = nullptr;
  size_t firstIndex = 0;
  int indexCount = 0;
};

struct CollectedScene {
  std::vector<MeshInstance> instances;
  std::vector<MeshBatch> opaque;
  std::vector<MeshBatch> blended;  // back to front
  std::vector<BlobInstance> blobs;
  std::vector<ParticleInstance> particles;
  std::vector<ParticleBatch> particleBatches;
  std::vector<ColorVertex> ribbonVertices;
  std::vector<uint32_t> ribbonIndices;
  std::vector<RibbonBatch> ribbonBatches;
  int culled = 0;  // renderers outside the frustum

  void Clear();
};

class SceneCollector {
 public:
  BlobShadowSettings shadows;

  // Replaces `out` with what `camera` sees.
  void Collect(const RenderSystem& scene, const Camera& camera, CollectedScene& out);

 private:
  struct Pending {
    uint64_t key;
    float depth;
    const std::shared_ptr<const Mesh>* mesh;
    const Material* material;
    uint32_t instance;  // index into scratch_
  };
  struct PendingParticles {
    uint32_t materialId;
    const Material* material;
    size_t first;
    size_t count;
  };

  void CollectMeshes(const RenderSystem& scene, const Camera& camera, CollectedScene& out);
  void CollectParticles(const RenderSystem& scene, const Camera& camera, CollectedScene& out);
  void CollectTrails(const RenderSystem& scene, const Camera& camera, CollectedScene& out);
  void EmitBatches(std::vector<Pending>& pending, bool sortByDepth, std::vector<MeshBatch>& batches, CollectedScene& out);

  // Reused between frames so a steady scene allocates nothing.
  std::vector<MeshInstance> scratch_;
  std::vector<Pending> opaque_;
  std::vector<Pending> blended_;
  std::vector<PendingParticles> particleRuns_;
  std::vector<ParticleInstance> particleScratch_;
  std::vector<std::pair<uint32_t, size_t>> trailOrder_;
  std::vector<Vec3> ribbonPoints_;
  std::vector<float> ribbonAges_;
};

}  // namespace Engine

#pragma once
// RenderSystem: the world's registry of everything that is drawn, and the render phase of the
// frame loop. Cameras, renderers, particle systems, trails and lights register themselves while
// active and enabled, so a back end walks flat lists instead of the scene tree.
//
// Each frame, in the render phase (after late updates, so every node has reached its final
// place): particle systems advance by the frame's game time, trails record and expire points
// (one beside a particle system, like a bolt's, in the same walk, the others after it),
// finished particle systems run their stop actions, then the back end (if any) draws.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/math/Rgba.h"

namespace Engine {

class Camera;
class DirectionalLight;
class IRenderBackend;
class MeshView;
class ParticleEmitter;
class RenderSystem;
class Trail;

// Linear distance fog: none up to `start` world units from the camera, full `color` from `end`.
struct FogSettings {
  bool enabled = false;
  Rgba color{0.5f, 0.5f, 0.5f, 1.0f};
  float start = 0.0f;
  float end = 300.0f;
  constexpr bool operator==(const FogSettings&) const = default;
};

// Where a component is registered; the system keeps it current.
struct RenderRegistration {
  RenderSystem* system = nullptr;
  int slot = -1;
};

class RenderSystem final : public WorldSystem {
 public:
  explicit RenderSystem(World& world);
  ~RenderSystem() override;

  // The world's render system, added on first use.
  static RenderSystem& For(World& world);

  // --- registries (active and enabled components only) ---
  // Cameras and lights in the order they were enabled; the rest in no particular order.
  const std::vector<Camera*>& Cameras() const { return cameras_; }
  const std::vector<MeshView*>& MeshViews() const { return meshViews_; }
  const std::vector<Trail*>& Trails() const { return trails_; }
  const std::vector<ParticleEmitter*>& ParticleEmitters() const { return particleEmitters_; }
  const std::vector<DirectionalLight*>& Lights() const { return lights_; }

  // Cameras by depth (lower first), ties in enabling order: the order they are drawn in. The
  // list is the system's own, filled again by each call.
  const std::vector<Camera*>& CamerasInDrawOrder() const;
  // The first enabled camera flagged isMain, else the first enabled camera, else none.
  Camera* MainCamera() const;
  // The brightest light (the first of equals), else none.
  DirectionalLight* MainLight() const;

  // --- scene lighting ---
  const Rgba& AmbientColor() const { return ambientColor_; }
  void SetAmbientColor(const Rgba& color) { ambientColor_ = color; }
  const FogSettings& Fog() const { return fog_; }
  void SetFog(const FogSettings& fog);

  // --- drawing ---
  // Not owned: whoever made the back end keeps it alive while it is set, and clears it first.
  IRenderBackend* Backend() const { return backend_; }
  void SetBackend(IRenderBackend* backend) { backend_ = backend; }

  World& GetWorld() const { return world_; }

  void OnRender() override;

 private:
  friend class Camera;
  friend class DirectionalLight;
  friend class MeshView;
  friend class ParticleEmitter;
  friend class Trail;

  void Add(Camera* camera);
  void Remove(Camera* camera);
  void Add(DirectionalLight* light);
  void Remove(DirectionalLight* light);
  void Add(MeshView* renderer);
  void Remove(MeshView* renderer);
  void Add(Trail* trail);
  void Remove(Trail* trail);
  void Add(ParticleEmitter* particles);
  void Remove(ParticleEmitter* particles);
  template <class T>
  void AddTo(std::vector<T*>& list, T* item);
  template <class T>
  void RemoveFrom(std::vector<T*>& list, T* item, bool keepOrder);

  World& world_;
  std::vector<Camera*> cameras_;
  mutable std::vector<Camera*> drawOrder_;  // CamerasInDrawOrder's answer
  std::vector<DirectionalLight*> lights_;
  std::vector<MeshView*> meshViews_;
  std::vector<Trail*> trails_;
  std::vector<ParticleEmitter*> particleEmitters_;
  std::vector<Ref<ParticleEmitter>> finishing_;
  uint64_t frame_ = 0;  // render phases run  // scratch, kept to avoid a per-frame allocation
  Rgba ambientColor_{0.2f, 0.2f, 0.2f, 1.0f};
  FogSettings fog_;
  IRenderBackend* backend_ = nullptr;
};

}  // namespace Engine

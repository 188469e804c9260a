#pragma once
// MeshView: draws a mesh at its node with a shared material and optional per-object
// property overrides. Renderers with the same mesh and material share an InstancingKey, so the
// back end can draw them in one instanced call (the overrides go along as per-instance values).
#include <cstdint>
#include <memory>

#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"

namespace Engine {

class MeshView : public Renderer {
 public:
  ~MeshView() override;

  std::shared_ptr<const Mesh> mesh;

  // (mesh id << 32) | material id; 0 when either is missing (nothing to draw).
  uint64_t InstancingKey() const;
  Box3 WorldBounds() const override;

  // Subclasses that override these call the base: they keep the registry current.
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderSystem;
  RenderRegistration registration_;
};

}  // namespace Engine

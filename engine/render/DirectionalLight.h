#pragma once
// DirectionalLight: a sun. It shines along its node's forward axis with one colour everywhere.
#include "engine/core/Component.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec3.h"
#include "engine/render/RenderSystem.h"

namespace Engine {

class DirectionalLight : public Component {
 public:
  ~DirectionalLight() override;

  Rgba color = Rgba::White();
  float intensity = 1.0f;
  bool castShadows = true;

  // The unit direction the light travels in (its node's forward axis).
  Vec3 Direction() const;

  // Subclasses that override these call the base: they keep the registry current.
  void OnEnable() override;
  void OnDisable() override;
  void OnCheckContent() override;

 private:
  friend class RenderSystem;
  RenderRegistration registration_;
};

}  // namespace Engine

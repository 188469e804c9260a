#pragma once
// Billboard: keeps a world-space widget (health bar, damage number) turned towards the camera.
// Without reverseFace the node's forward axis points back against the camera's view, which is
// how world canvases face the viewer; with it, along the view.
#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

namespace Corvane::Core {

class Billboard : public Engine::Component {
  ENGINE_REFLECTED(Billboard);

 public:
  Engine::Camera* ReferenceCamera() const { return referenceCamera_.Get(); }
  void SetReferenceCamera(Engine::Camera* camera) { referenceCamera_ = camera; }
  bool ReverseFace() const { return reverseFace_; }
  void SetReverseFace(bool reverse) { reverseFace_ = reverse; }

  // Takes the scene's main camera when none is set (or the one set is gone).
  void OnEnable() override;
  void OnAfterUpdate() override;

 private:
  Engine::Ref<Engine::Camera> referenceCamera_;
  bool reverseFace_ = false;
};

}  // namespace Corvane::Core

#pragma once
// The seam between the headless scene description and whatever draws it (the GL renderer on a
// window build). Headless worlds have no back end: everything still simulates, nothing is drawn.
namespace Engine {

class Camera;
class RenderSystem;

class IRenderBackend {
 public:
  virtual ~IRenderBackend() = default;
  // Draws one frame: every enabled camera in draw order, from the render system's registries.
  // Called at the end of the render phase, after particles and trails have been updated.
  virtual void RenderFrame(const RenderSystem& scene) = 0;
  // Draws one camera now, into its target texture when it has one (off-screen captures).
  virtual void RenderCamera(const RenderSystem& scene, const Camera& camera) = 0;
};

}  // namespace Engine

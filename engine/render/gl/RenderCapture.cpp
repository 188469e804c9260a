/*
 * Renders a camera once into a temporary target and reads the result back into a picture. The
 * camera's own target is swapped out for the duration and put back on success and on failure
 * alike. If the camera has no world, or its backend is not the GL renderer, a black picture of
 * screen size is returned.
 */
#include "engine/render/gl/RenderCapture.h"

#include <memory>

#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/gl/GlRenderer.h"

namespace Engine {

Picture RenderCapture::RenderToPicture(Camera& camera) {
  const int width = Screen::Width(), height = Screen::Height();
  World* world = camera.GetWorld();
  auto* renderer = world != nullptr ? dynamic_cast<GlRenderer*>(RenderSystem::For(*world).Backend()) : nullptr;
  if (renderer == nullptr) return Picture(width, height);

  auto texture = std::make_shared<RenderTarget>(width, height, 24);
  std::shared_ptr<RenderTarget> previous = camera.targetTexture;
  camera.targetTexture = texture;
  Picture picture;
  try {
    camera.Render();
    // The pixels must be read before the texture is released below.
    picture = renderer->ReadTexture(*texture);
  } catch (...) {
    // Same cleanup as the normal path, then the exception goes on to the caller.
    camera.targetTexture = previous;
    renderer->ReleaseTexture(*texture);
    throw;
  }
  camera.targetTexture = previous;
  renderer->ReleaseTexture(*texture);
  return picture;
}

}  // namespace Engine

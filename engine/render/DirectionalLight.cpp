/*
 * Keeps the light in its world's render system from OnEnable until OnDisable or destruction,
 * whichever comes first, and derives its direction from the node on each call.
 */
#include "engine/render/DirectionalLight.h"

#include "engine/core/Errors.h"
#include "engine/core/SceneNode.h"

namespace Engine {

DirectionalLight::~DirectionalLight() {
  if (registration_.system != nullptr) registration_.system->Remove(this);
}

Vec3 DirectionalLight::Direction() const { return Node()->Forward().Normalized(); }

void DirectionalLight::OnEnable() { RenderSystem::For(*GetWorld()).Add(this); }

void DirectionalLight::OnDisable() {
  if (registration_.system != nullptr) registration_.system->Remove(this);
}

void DirectionalLight::OnCheckContent() {
  // Zero is accepted; only a negative intensity is refused.
  if (intensity < 0.0f) throw ArgumentOutOfRangeError("intensity", "A light's intensity cannot be negative.");
}

}  // namespace Engine

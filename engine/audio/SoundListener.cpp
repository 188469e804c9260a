/*
 * Turns a world position into a gain and a pan by projecting it into the view of the listener's
 * node. Enabling registers the component with the world's sound system in place of any earlier
 * one; disabling clears it only if it is still the registered one, so a newer listener stays.
 */
#include "engine/audio/SoundListener.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/SoundSystem.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"

namespace Engine {

ENGINE_REFLECT(SoundListener) {
  type.Field("fieldOfView", &SoundListener::fieldOfView_, NumberRange::Inside(0, 180));
  type.Field("offscreenGain", &SoundListener::offscreenGain_);
  type.Field("panWidth", &SoundListener::panWidth_);
}

void SoundListener::OnEnable() {
  if (SoundSystem* system = SoundSystem::Of(GetWorld())) system->SetListener(this);
}

void SoundListener::OnDisable() {
  if (SoundSystem* system = SoundSystem::Of(GetWorld()); system != nullptr && system->Listener() == this)
    system->SetListener(nullptr);
}

void SoundListener::Hear(const Vec3& position, float& gain, float& pan) const {
  const SceneNode* node = Node();
  const Vec3 local = node->Rotation().Inverse() * (position - node->Position());
  const float tanV = std::tan(std::clamp(fieldOfView_, 1.0f, 179.0f) * 0.5f * 3.14159265f / 180.0f);
  const float aspect = Screen::Height() > 0 ? static_cast<float>(Screen::Width()) / Screen::Height() : 1.0f;
  const float tanH = tanV * aspect;
  float across, outside;
  // Dividing by z is meaningless at or behind the camera, so the sign of x picks a side and the
  // sound counts as fully off the screen.
  if (local.z <= 0.05f) {
    across = local.x > 0.0f ? 1.0f : (local.x < 0.0f ? -1.0f : 0.0f);
    outside = 2.0f;
  } else {
    across = local.x / (local.z * tanH);
    outside = std::max(std::fabs(across), std::fabs(local.y / (local.z * tanV)));
  }
  pan = std::clamp(across, -1.0f, 1.0f) * panWidth_;
  const float beyond = std::clamp(outside - 1.0f, 0.0f, 1.0f);  // 0 on the screen, 1 a view's width out
  // With offscreenGain_ at 0.35, an outside of 1.5 gives beyond 0.5 and a gain of 0.675.
  gain = 1.0f + (offscreenGain_ - 1.0f) * beyond;
}

}  // namespace Engine

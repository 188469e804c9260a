#pragma once
// SoundListener: where the player's ears are — on the camera's node. A sound played at a world
// position is panned by where it shows across the camera's view and turned down once it is off
// the screen: full level inside the view, falling to offscreenGain a view's width outside it
// and behind the camera.
#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/math/Vec3.h"

namespace Engine {

class SoundListener : public Component {
  ENGINE_REFLECTED(SoundListener);

 public:
  // Gain and pan for a sound at `position`, seen from this node.
  void Hear(const Vec3& position, float& gain, float& pan) const;

  float FieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
  void SetOffscreenGain(float gain) { offscreenGain_ = gain; }
  void SetPanWidth(float width) { panWidth_ = width; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  float fieldOfView_ = 60.0f;   // vertical, degrees; the width follows the screen's aspect
  float offscreenGain_ = 0.35f;  // gain of a sound far off the screen
  float panWidth_ = 0.7f;       // pan of a sound at the screen's edge
};

}  // namespace Engine

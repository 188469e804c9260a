#pragma once
// PathTweenComponent: a path authored on a node (its points, duration, easing and loops). The
// tween is made when the component is created and moves the node from where it stands when the
// tween starts through the points. Enemy motion components drive it through Restart, Play and
// Kill, and hook their own per-update work onto GetTween().
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vec3.h"
#include "engine/tween/Tween.h"

namespace Engine {

class PathTweenComponent : public Component {
 public:
  // --- authored fields ---
  std::vector<Vec3> wayPoints;  // world positions (local ones with localSpace)
  float duration = 1.0f;
  float delay = 0.0f;
  Ease ease = Ease::Linear;
  int loops = -1;  // -1: endless
  RepeatMode repeatMode = RepeatMode::Restart;
  bool relative = false;   // the points are offsets from the start
  bool localSpace = false;
  bool orientToPath = false;
  bool autoPlay = true;    // off: the tween waits paused for Play or Restart
  bool keepWhenDone = false;
  bool unscaledClock = false;

  // The running tween (none before creation, after Kill, or with no points).
  Tween GetTween() const { return tween_; }
  float Duration() const { return duration; }

  // From the beginning, start delay included. Does nothing once killed.
  void Restart();
  void Play();
  void Pause();
  void Kill();

  void OnCreate() override;
  void OnDestroy() override;

 private:
  void EnsureTween();

  Tween tween_;
  bool made_ = false;
};

}  // namespace Engine

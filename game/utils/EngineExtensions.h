#pragma once
// EngineExtensions: small conveniences over the scene tree used all over the game: node paths
// for log lines, clearing a node's children, a delayed call, the scale bounce of buttons, an
// alpha fade, fitting a panel to the safe area and one-shot particle effects.
#include <functional>
#include <string>

#include "engine/core/Routine.h"
#include "engine/math/Curve.h"

namespace Engine {
class Component;
class SceneNode;
class UiVisual;
class UiRect;
class ParticleEmitter;
}  // namespace Engine

namespace Corvane::Utils {

class EngineExtensions {
 public:
  // Scales `self` by the curve over time, from its local scale S when the routine starts: each
  // frame while the elapsed time is within the curve, S * curve(elapsed); then S * the last
  // key's value, and the routine ends. Ends early if the node goes.
  //   button->StartRoutine(EngineExtensions::Bounce(button->Node(), bounceCurve));
  static Engine::Routine Bounce(Engine::SceneNode* self, Engine::Curve curve);

  // Fades the graphic's alpha by the curve over time, keeping its colour: each frame while the
  // elapsed time is within the curve, alpha = curve(elapsed) * multiplier; then the last key's
  // value * multiplier, and the routine ends. Ends early if the graphic goes.
  static Engine::Routine Fade(Engine::UiVisual* self, Engine::Curve curve, float multiplier);

  // Calls `action` once after `delay` seconds of game time. The call belongs to `target`: it is
  // dropped if `target` is deactivated or destroyed first. `target` must be active, as for any
  // routine (Engine::InvalidOperationError otherwise).
  static Engine::RoutineHandle StartCoroutineWithDelay(Engine::Component* target, float delay,
                                                       std::function<void()> action);

  // "Level/Enemy": the names from the root down to the node, joined by "/".
  static std::string GetPathToGO(const Engine::SceneNode* node);

  // Destroys every child of `transformRoot`, last child first; they go at the end of the frame.
  static void DestroyAllChildren(Engine::SceneNode* transformRoot);

  // Anchors the rectangle to the screen's safe area: anchor min = (x / W, y / H), anchor max =
  // ((x + width) / W, (y + height) / H), with the safe area and screen size in pixels.
  static void ApplySafeArea(Engine::UiRect* rectTransform);

  // Plays a one-shot effect that destroys its node once it has stopped.
  static void PlayAndDestroy(Engine::ParticleEmitter* particles);
  // The effect's main duration in seconds.
  static float GetDuration(const Engine::ParticleEmitter* particles);
};

}  // namespace Corvane::Utils

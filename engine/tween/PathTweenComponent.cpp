#include "engine/tween/PathTweenComponent.h"

#include "engine/core/SceneNode.h"
#include "engine/tween/TweenManager.h"

namespace Engine {

void PathTweenComponent::OnCreate() { EnsureTween(); }

void PathTweenComponent::OnDestroy() { tween_.Kill(); }

// Made on first need as well as on creation: a sibling's creation hook may drive the path before
// this component's own has run.
void PathTweenComponent::EnsureTween() {
  if (made_ || Node() == nullptr || GetWorld() == nullptr) return;
  made_ = true;
  if (wayPoints.empty()) return;
  PathOptions options;
  options.localSpace = localSpace;
  options.orientToPath = orientToPath;
  tween_ = TweenManager::For(*GetWorld()).Path(Node(), wayPoints, duration, options);
  tween_.BindTo(this)
      .WithDelay(delay)
      .WithEasing(ease)
      .Repeat(loops, repeatMode)
      .AsOffset(relative)
      .KeepWhenDone(keepWhenDone)
      .OnUnscaledClock(unscaledClock);
  if (!autoPlay) tween_.Pause();
}

void PathTweenComponent::Restart() {
  EnsureTween();
  tween_.Restart(true);
}

void PathTweenComponent::Play() {
  EnsureTween();
  tween_.Play();
}

void PathTweenComponent::Pause() {
  EnsureTween();
  tween_.Pause();
}

void PathTweenComponent::Kill() {
  made_ = true;  // a path killed before it was made stays unmade
  tween_.Kill();
}

}  // namespace Engine

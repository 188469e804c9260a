/*
 * Shared helpers for scene nodes, interface visuals, routines and particles. The two animations
 * follow one pattern: they remember the starting state, apply the curve once per frame on unscaled
 * time, and set the last key's value before ending. They hold their target through a Ref, because
 * it can be destroyed between frames.
 */
#include "game/utils/EngineExtensions.h"

#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneNode.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/ui/UiVisual.h"
#include "engine/ui/UiRect.h"

namespace Corvane::Utils {

namespace {

// The frame's duration on the interface's clock: the bounce and the fade animate buttons and
// pictures, which go on while the level is paused.
float FrameDuration(const Engine::World& world) { return world.GetTime().unscaledDeltaTime; }

Engine::Routine DelayedCall(float delay, std::function<void()> action) {
  co_await Engine::WaitSeconds{delay};
  action();
}

}  // namespace

Engine::Routine EngineExtensions::Bounce(Engine::SceneNode* self, Engine::Curve curve) {
  Engine::Ref<Engine::SceneNode> node(self);
  // The curve multiplies this scale, so a last key of 1 returns the node to where it began. Any
  // other end value stays, and a repeated bounce would build on it.
  const Engine::Vec3 start = node->LocalScale();
  const Engine::CurveKey last = curve.LastKey();
  float elapsed = 0.0f;
  for (;;) {
    Engine::SceneNode* n = node.Get();
    if (n == nullptr) co_return;
    // With a 0.5 s curve and 0.25 s frames, the curve is read at 0, 0.25 and 0.5; the next frame,
    // at 0.75, sets the last key's value exactly.
    if (elapsed > last.time) {
      n->SetLocalScale(start * last.value);
      co_return;
    }
    n->SetLocalScale(start * curve.Evaluate(elapsed));
    elapsed += FrameDuration(*n->GetWorld());
    co_await Engine::WaitFrame{};
  }
}

Engine::Routine EngineExtensions::Fade(Engine::UiVisual* self, Engine::Curve curve, float multiplier) {
  Engine::Ref<Engine::UiVisual> graphic(self);
  const Engine::Rgba start = graphic->Color();
  const Engine::CurveKey last = curve.LastKey();
  float elapsed = 0.0f;
  for (;;) {
    Engine::UiVisual* g = graphic.Get();
    if (g == nullptr) co_return;
    if (elapsed > last.time) {
      g->SetColor(start.WithAlpha(last.value * multiplier));
      co_return;
    }
    // The curve replaces the alpha and ignores the starting one: a curve value of 0.5 with
    // multiplier 0.8 gives 0.4. Red, green and blue stay as they were at the start.
    g->SetColor(start.WithAlpha(curve.Evaluate(elapsed) * multiplier));
    elapsed += FrameDuration(*g->GetWorld());
    co_await Engine::WaitFrame{};
  }
}

Engine::RoutineHandle EngineExtensions::StartCoroutineWithDelay(Engine::Component* target, float delay,
                                                                std::function<void()> action) {
  // The delay runs on WaitSeconds, not on the unscaled clock the animations use. Stopping the
  // returned handle before it elapses cancels the action.
  return target->StartRoutine(DelayedCall(delay, std::move(action)));
}

std::string EngineExtensions::GetPathToGO(const Engine::SceneNode* node) {
  std::vector<const Engine::SceneNode*> chain;
  for (const Engine::SceneNode* n = node; n != nullptr; n = n->Parent()) chain.push_back(n);
  std::string path;
  // The chain was gathered from the node upwards, so it is read backwards to put the root first,
  // as in "Root/Panel/Button". A null node gives an empty path.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (it != chain.rbegin()) path += '/';
    path += (*it)->Name();
  }
  return path;
}

void EngineExtensions::DestroyAllChildren(Engine::SceneNode* transformRoot) {
  Engine::World* world = transformRoot->GetWorld();
  // Going from the last child down keeps the remaining indices valid even if a destroyed child
  // leaves the list at once.
  for (int i = transformRoot->ChildCount() - 1; i >= 0; --i) world->Destroy(transformRoot->GetChild(i));
}

void EngineExtensions::ApplySafeArea(Engine::UiRect* rectTransform) {
  const Engine::SafeArea area = Engine::Screen::GetSafeArea();
  const float w = static_cast<float>(Engine::Screen::Width());
  const float h = static_cast<float>(Engine::Screen::Height());
  // Anchors are fractions of the screen: an area at y 100 and 1800 high on a 2000 pixel screen
  // gives 0.05 to 0.95.
  rectTransform->SetAnchors({area.x / w, area.y / h}, {(area.x + area.width) / w, (area.y + area.height) / h});
}

void EngineExtensions::PlayAndDestroy(Engine::ParticleEmitter* particles) {
  particles->main.stopAction = Engine::ParticleStopAction::Destroy;
  particles->Play();
}

float EngineExtensions::GetDuration(const Engine::ParticleEmitter* particles) { return particles->Duration(); }

}  // namespace Corvane::Utils

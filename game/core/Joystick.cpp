/*
 * Turns touch input into a per-frame ground movement, read through DirectionNormalized. OnUpdate
 * acts on the phase of the first touch: a new press records its ground point, each later frame
 * takes the difference to the previous point, and a release zeroes the movement. Press and drag
 * share one raycast, which falls back to the last point found. The joystick starts disabled and
 * ignores touches until Activate.
 */
#include "game/core/Joystick.h"

#include "engine/core/Errors.h"
#include "engine/core/SceneNode.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasFit.h"
#include "engine/ui/Image.h"
#include "game/debug/DeveloperOptions.h"

namespace Corvane::Core {

ENGINE_REFLECT(Joystick) {
  type.Field("referenceDPI", &Joystick::referenceDPI_, Engine::NumberRange::Positive());
  type.Field("maxDeviationCm", &Joystick::maxDeviationCm_, Engine::NumberRange::Positive());
  type.Field("debug", &Joystick::debug_);
  type.Field("debugRoundSprite", &Joystick::debugRoundSprite_);
  type.Field("mainCamera", &Joystick::mainCamera_);
  type.Field("groundLayerMask", &Joystick::groundLayerMask_);
  type.Field("maxDistanceToRayCast", &Joystick::maxDistanceToRayCast_, Engine::NumberRange::Positive());
  type.Field("startMoveDistance", &Joystick::startMoveDistance_, Engine::NumberRange::NonNegative());
}

namespace {

constexpr float CENTIMETRES_PER_INCH = 2.54f;
constexpr float PERCENT = 100.0f;

}  // namespace

void Joystick::Deactivate() {
  isDisable_ = true;
  // OnUpdate returns early while disabled, so it would not clear the last movement itself.
  horizontal_ = vertical_ = 0.0f;
}

Engine::Vec3 Joystick::DirectionNormalized() const {
  const Debug::DeveloperOptions* options = Debug::DeveloperOptions::Current();
  // The option is a percentage: at 150 the factor is 1.5, and a movement of 0.2 comes out as 0.3.
  const float factor = (options != nullptr ? options->JoystickMultiplexer() : Debug::DeveloperOptions::DEFAULT_JOYSTICK_MULTIPLEXER) / PERCENT;
  return {horizontal_ * factor, 0.0f, vertical_ * factor};
}

void Joystick::OnStart() {
  const float platformDpi = Engine::Input::ScreenDpi();
  // A density of zero or less counts as unknown and falls back to referenceDPI_. With 160 dots per
  // inch and 1 cm the radius is 160 * 1 / 2.54, about 63 pixels.
  const float dpi = platformDpi > 0.0f ? platformDpi : static_cast<float>(referenceDPI_);
  maxD_ = dpi * maxDeviationCm_ / CENTIMETRES_PER_INCH;
  if (debug_) CreateDebugCircle();
}

void Joystick::CreateDebugCircle() {
  Engine::World* world = GetWorld();
  Engine::SceneNode* canvasNode = world->CreateNode(DEBUG_NODE_NAME);
  auto* canvas = canvasNode->AddComponent<Engine::Canvas>();
  canvas->SetRenderMode(Engine::CanvasRenderMode::ScreenSpaceOverlay);
  canvasNode->AddComponent<Engine::CanvasFit>()->SetScaleMode(Engine::CanvasScaleMode::ConstantPixelSize);

  Engine::SceneNode* circle = world->CreateNode(DEBUG_NODE_NAME, canvasNode);
  auto* rect = circle->AddComponent<Engine::UiRect>();
  rect->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
  rect->SetSizeOffset({2.0f * maxD_, 2.0f * maxD_});
  auto* image = circle->AddComponent<Engine::Image>();
  image->SetSprite(debugRoundSprite_);
  image->SetColor({0.5f, 0.5f, 0.5f, 0.5f});

  debugObject_ = circle;
  debugRectTransform_ = rect;
}

void Joystick::OnDestroy() {
  // The overlay lives at the top of the scene, not under the joystick: take it along.
  if (Engine::SceneNode* circle = debugObject_.Get()) {
    Engine::SceneNode* canvasNode = circle->Parent() != nullptr ? circle->Parent() : circle;
    if (!canvasNode->IsDestroyQueued()) GetWorld()->Destroy(canvasNode);
  }
}

void Joystick::OnUpdate() {
  if (isDisable_) return;
  if (Engine::Input::TouchCount() == 0) {
    horizontal_ = vertical_ = 0.0f;
    return;
  }
  switch (Engine::Input::GetTouch(0).phase) {
    case Engine::TouchPhase::Began:
      startPosition_ = CastPositionOnGround();
      dragLength_ = 0.0f;
      break;
    case Engine::TouchPhase::Moved:
    case Engine::TouchPhase::Stationary:
      // A resting finger goes through here too: otherwise its last movement would stay set and
      // keep steering.
      Drag();
      break;
    case Engine::TouchPhase::Ended:
    case Engine::TouchPhase::Canceled:
      horizontal_ = vertical_ = 0.0f;
      break;
  }
}

void Joystick::Drag() {
  const Engine::Vec2 p = CastPositionOnGround();
  horizontal_ = p.x - startPosition_.x;
  vertical_ = p.y - startPosition_.y;
  // Moved on only after the differences are taken, so the next frame measures from here and not
  // from the press.
  startPosition_ = p;

  // Sums the path, not the distance from the press: frames of 0.05, 0.05 and 0.06 make 0.16 and
  // pass the default threshold of 0.15 on the third, even if the finger went back and forth.
  dragLength_ += Engine::Vec2(horizontal_, vertical_).Length();
  // A finger that only trembles is no drag yet: the first move counts once it has gone far.
  if (!inMotion_ && DirectionNormalized().Length() > 0.0f && dragLength_ >= startMoveDistance_) {
    // Set before the event is raised, so a handler that asks InMotion gets true.
    inMotion_ = true;
    StartMove.Raise();
  }
  if (debug_) {
    if (Engine::UiRect* rect = debugRectTransform_.Get()) rect->SetAnchorOffset(startPosition_);
  }
}

Engine::Vec2 Joystick::CastPositionOnGround() {
  Engine::Camera* camera = mainCamera_.Get();
  if (camera == nullptr) camera = Engine::Camera::Main();
  if (camera == nullptr) throw Engine::NullReferenceError("The joystick has no camera to cast the pointer from");

  const Engine::Ray ray = camera->RayThroughScreen(Engine::Input::PointerPosition());
  // Trigger volumes (activation zones and the like) are not ground, whatever their layer.
  const auto hit = Engine::Physics::Raycast(ray.origin, ray.direction, maxDistanceToRayCast_, groundLayerMask_,
                                            Engine::TriggerQuery::Ignore);
  // On a miss the point stays as it was, so a drag frame off the ground yields zero movement.
  if (hit) lastCastPositionOnGround_ = {hit->point.x, hit->point.z};
  return lastCastPositionOnGround_;
}

}  // namespace Corvane::Core

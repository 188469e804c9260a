#pragma once
// Joystick: turns the player's finger on the ground into the character's movement. It is a
// drag control, not a stick with a rest position: each frame the finger is down, a ray from the
// camera through the pointer finds the ground, and the change of that ground point since the
// previous frame (x and z) is the direction. A resting finger gives zero while the camera does
// not move, and the length grows with the finger's speed over the ground.
//
// Inactive outside a level: the level run activates it when a level starts and deactivates it
// when the level is disposed. StartMove is raised the first time in the joystick's lifetime
// that one press of the finger has dragged startMoveDistance over the ground in all (a real
// drag, not a tap or a trembling finger: the tutorial overlay fades on it) and never again,
// also not in later levels.
#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/LayerSet.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/Sprite.h"

namespace Engine {
class SceneNode;
}

namespace Corvane::Core {

class Joystick : public Engine::Component {
  ENGINE_REFLECTED(Joystick);

 public:
  // The name of the debug overlay's canvas node and of its circle.
  static constexpr const char* DEBUG_NODE_NAME = "Joystick debug";

  void Activate() { isDisable_ = false; }
  // Also drops the last frame's movement, so a disabled joystick steers nothing.
  void Deactivate();
  bool IsActive() const { return !isDisable_; }

  // The last frame's ground movement (horizontal, 0, vertical) scaled by the developer options'
  // JoystickMultiplexer percent (100 without developer options). Not unit length despite the
  // name: its length is how far the finger moved over the ground.
  Engine::Vec3 DirectionNormalized() const;
  // Whether a drag has ever moved; never goes back to false.
  bool InMotion() const { return inMotion_; }
  // Radius of the debug circle in pixels, from the screen density; 0 before the first frame.
  float MaxDeviationPixels() const { return maxD_; }
  // The debug overlay's circle, when `debug` is on.
  Engine::SceneNode* DebugObject() const { return debugObject_.Get(); }

  Engine::Event<> StartMove;
  float StartMoveDistance() const { return startMoveDistance_; }

  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  // The ground under the pointer as (x, z); the last ground point when the ray finds none.
  Engine::Vec2 CastPositionOnGround();
  void Drag();
  void CreateDebugCircle();

  // Authored.
  int referenceDPI_ = 160;
  float maxDeviationCm_ = 1.0f;
  bool debug_ = false;
  Engine::Sprite debugRoundSprite_;
  Engine::Ref<Engine::Camera> mainCamera_;
  Engine::LayerSet groundLayerMask_ = Engine::LayerSet::All();
  float maxDistanceToRayCast_ = 1000.0f;
  // Ground units one press must drag in all before the first move counts (StartMove).
  float startMoveDistance_ = 0.15f;
  float dragLength_ = 0.0f;

  // Run time.
  bool isDisable_ = true;
  Engine::Vec2 startPosition_;
  float maxD_ = 0.0f;
  bool inMotion_ = false;
  Engine::Ref<Engine::SceneNode> debugObject_;
  Engine::Ref<Engine::UiRect> debugRectTransform_;
  float horizontal_ = 0.0f;
  float vertical_ = 0.0f;
  Engine::Vec2 lastCastPositionOnGround_;
};

}  // namespace Corvane::Core

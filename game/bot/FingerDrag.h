#pragma once
// FingerDrag: the bot's steering finger. The game's joystick moves the character by how far the
// ground point under the finger moved since the previous frame, so to move the character by d
// the finger goes to wherever the ground point it rested on, plus d, shows on the screen now.
// The ground point is followed on the bot's side (not read back from the screen), which also
// makes up for the camera moving under a resting finger.
//
// When that point would leave the comfortable middle of the screen, or the ground there cannot
// be seen, the finger lifts and presses again at the rest point (the joystick counts a new press
// as no movement), just as a thumb runs out of screen and starts over. Presses avoid buttons:
// a press on the game screen's menu button would leave the level.
#include <functional>

#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace Engine {
class Camera;
class ScriptedInput;
}  // namespace Engine

namespace Corvane::Bot {

class FingerDrag {
 public:
  // Fractions of the screen the finger keeps inside (left, bottom, right, top).
  static constexpr float MARGIN_X = 0.12f;
  static constexpr float MARGIN_BOTTOM = 0.12f;
  static constexpr float MARGIN_TOP = 0.2f;
  // Where a new press goes, as fractions of the screen, with alternatives tried in turn when a
  // control is there.
  static constexpr Engine::Vec2 REST_POINT{0.5f, 0.4f};

  // Whether a press at a screen point would hit a control (true: keep off).
  using IsBlocked = std::function<bool(Engine::Vec2)>;

  explicit FingerDrag(Engine::ScriptedInput& input, int fingerId = 0) : input_(input), fingerId_(fingerId) {}

  // Queues this frame's finger event so that the joystick sees the ground move by `move` (x and
  // z) next frame, on the ground plane at height `groundY`. A frame that has to (re)press moves
  // nothing.
  void Drag(const Engine::Camera& camera, const Engine::Vec3& move, float groundY, const IsBlocked& isBlocked);
  // Lifts the finger if it is down.
  void Lift();
  bool IsDown() const { return down_; }
  // The ground point the finger rests on (valid while down).
  const Engine::Vec3& GroundPoint() const { return ground_; }

  // The point where a ray from the camera through `screenPoint` meets the plane y = groundY;
  // false when the ray runs parallel to it or away from it.
  static bool GroundUnder(const Engine::Camera& camera, Engine::Vec2 screenPoint, float groundY, Engine::Vec3& out);
  // Whether a screen point lies inside the margins.
  static bool Comfortable(Engine::Vec2 screenPoint, Engine::Vec2 screenSize);

 private:
  void PressAtRest(const Engine::Camera& camera, float groundY, const IsBlocked& isBlocked);

  Engine::ScriptedInput& input_;
  int fingerId_;
  bool down_ = false;
  Engine::Vec3 ground_;
};

}  // namespace Corvane::Bot

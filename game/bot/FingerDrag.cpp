/*
 * Turns wished ground movement into press, move and release events. Drag presses when the finger
 * is up; when it is down, it shifts the remembered ground point, projects it to the screen and
 * moves there, or lifts. The down flag and ground point change together with the queued events, so
 * both describe the finger as last queued.
 */
#include "game/bot/FingerDrag.h"

#include <array>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"

namespace Corvane::Bot {

namespace {

// Rays closer than this to parallel with the ground find it too far away to steer by.
constexpr float MIN_DOWNWARD = 0.05f;

}  // namespace

bool FingerDrag::GroundUnder(const Engine::Camera& camera, Engine::Vec2 screenPoint, float groundY, Engine::Vec3& out) {
  const Engine::Ray ray = camera.RayThroughScreen(screenPoint);
  const float dy = ray.direction.y;
  const float height = ray.origin.y - groundY;
  // The ray must head towards the plane, down from above or up from below, which keeps t from
  // going negative and the divisor away from zero. With height 10 and dy -0.5, t is 20.
  if (height > 0.0f ? dy > -MIN_DOWNWARD : dy < MIN_DOWNWARD) return false;
  const float t = -height / dy;
  out = ray.origin + ray.direction * t;
  out.y = groundY;
  return true;
}

bool FingerDrag::Comfortable(Engine::Vec2 p, Engine::Vec2 size) {
  return p.x >= size.x * MARGIN_X && p.x <= size.x * (1.0f - MARGIN_X) && p.y >= size.y * MARGIN_BOTTOM &&
         p.y <= size.y * (1.0f - MARGIN_TOP);
}

void FingerDrag::Lift() {
  if (!down_) return;
  input_.Release(fingerId_);
  down_ = false;
}

void FingerDrag::PressAtRest(const Engine::Camera& camera, float groundY, const IsBlocked& isBlocked) {
  const Engine::Vec2 size = Engine::Input::ScreenSize();
  static constexpr std::array<Engine::Vec2, 5> OFFSETS{{{0.0f, 0.0f}, {0.0f, -0.1f}, {0.0f, 0.1f}, {-0.2f, 0.0f}, {0.2f, 0.0f}}};
  for (const Engine::Vec2& offset : OFFSETS) {
    const Engine::Vec2 p{size.x * (REST_POINT.x + offset.x), size.y * (REST_POINT.y + offset.y)};
    if (isBlocked && isBlocked(p)) continue;
    Engine::Vec3 ground;
    if (!GroundUnder(camera, p, groundY, ground)) continue;
    // When every candidate is refused nothing is queued, and the next Drag tries again.
    input_.Press(p, fingerId_);
    down_ = true;
    ground_ = ground;
    return;
  }
}

void FingerDrag::Drag(const Engine::Camera& camera, const Engine::Vec3& move, float groundY, const IsBlocked& isBlocked) {
  if (!down_) {
    PressAtRest(camera, groundY, isBlocked);
    return;
  }
  const Engine::Vec3 wanted{ground_.x + move.x, groundY, ground_.z + move.z};
  const Engine::Vec3 screen = camera.WorldToScreen(wanted);
  const Engine::Vec2 p{screen.x, screen.y};
  // Written as a negation so that a NaN depth fails too.
  if (!(screen.z > 0.0f) || !std::isfinite(p.x) || !std::isfinite(p.y) || !Comfortable(p, Engine::Input::ScreenSize())) {
    // Out of room: lift now, press again next frame.
    Lift();
    return;
  }
  input_.MoveTo(p, fingerId_);
  ground_ = wanted;
}

}  // namespace Corvane::Bot

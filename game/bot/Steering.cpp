#include "game/bot/Steering.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Scalar.h"

namespace Corvane::Bot {

namespace {

// Danger dwarfs every wish: a hit is never worth a better aim.
constexpr float DANGER_WEIGHT = 100.0f;
constexpr float ALIGN_WEIGHT = 1.0f;
constexpr float DEPTH_WEIGHT = 0.3f;
constexpr float RANGE_WEIGHT = 1.5f;
constexpr float EDGE_WEIGHT = 2.0f;
constexpr float SMOOTH_WEIGHT = 0.05f;
// Lining up closer than this is as good as exact: no dithering around the target's x.
constexpr float ALIGN_DEAD_ZONE = 0.25f;

float FlatDistance(const Engine::Vec3& a, const Engine::Vec3& b) {
  const float dx = a.x - b.x;
  const float dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

Engine::Vec3 PositionAt(const SteeringInput& input, const Engine::Vec3& velocity, float t) {
  return Steering::ClampFlat(input.position + velocity * t, input.bounds);
}

}  // namespace

Engine::Vec3 Steering::ClampFlat(const Engine::Vec3& point, const Engine::Box3& bounds) {
  const Engine::Vec3 lo = bounds.Min();
  const Engine::Vec3 hi = bounds.Max();
  return {Engine::Scalar::Clamp(point.x, lo.x, hi.x), point.y, Engine::Scalar::Clamp(point.z, lo.z, hi.z)};
}

std::vector<Engine::Vec3> Steering::Candidates(float speed) {
  std::vector<Engine::Vec3> out;
  out.reserve(1 + 3 * DIRECTIONS);
  out.push_back(Engine::Vec3::Zero());
  for (float fraction : {1.0f, 0.5f, 0.2f}) {
    for (int i = 0; i < DIRECTIONS; ++i) {
      // Angle 0 is +x (right); the fan turns through +z.
      const float a = 2.0f * Engine::Scalar::PI * static_cast<float>(i) / static_cast<float>(DIRECTIONS);
      out.push_back(Engine::Vec3{std::cos(a), 0.0f, std::sin(a)} * (speed * fraction));
    }
  }
  return out;
}

namespace {

// The threats that can come within reach of anywhere the character may be over the look-ahead.
// The others add nothing to any candidate's danger, so leaving them out changes no choice; it
// spares the fan most of its work when the screen is full of bullets. Clamping to the border
// never moves a point further from the clamped start, so the character stays within
// speed * HORIZON of it.
std::vector<const Threat*> ThreatsInReach(const SteeringInput& input) {
  constexpr float ROUNDING = 0.05f;  // float slack: a threat on the limit is kept
  const Engine::Vec3 start = Steering::ClampFlat(input.position, input.bounds);
  const float travel = input.speed * Steering::HORIZON;
  std::vector<const Threat*> out;
  out.reserve(input.threats.size());
  for (const Threat& threat : input.threats) {
    const float reach = threat.radius + Steering::SAFETY_MARGIN;
    const float threatTravel = threat.velocity.Length() * Steering::HORIZON;
    if (FlatDistance(start, threat.position) - travel - threatTravel < reach + ROUNDING) out.push_back(&threat);
  }
  return out;
}

float DangerFrom(const SteeringInput& input, const std::vector<const Threat*>& threats, const Engine::Vec3& velocity) {
  constexpr int SAMPLES = Steering::SAMPLES;
  constexpr float HORIZON = Steering::HORIZON;
  Engine::Vec3 path[SAMPLES];
  float times[SAMPLES];
  for (int s = 0; s < SAMPLES; ++s) {
    times[s] = HORIZON * static_cast<float>(s) / static_cast<float>(SAMPLES - 1);
    path[s] = PositionAt(input, velocity, times[s]);
  }
  float danger = 0.0f;
  for (const Threat* threat : threats) {
    const float reach = threat->radius + Steering::SAFETY_MARGIN;
    for (int s = 0; s < SAMPLES; ++s) {
      const float t = times[s];
      // A landing circle only matters around the moment it strikes (or all along when that
      // moment is unknown); a strike beyond the look-ahead is judged where the bot will be.
      if (threat->timeLeft >= 0.0f) {
        const float strikeAt = std::min(threat->timeLeft, HORIZON);
        if (t + 0.5f * HORIZON / static_cast<float>(SAMPLES - 1) < strikeAt) continue;
      }
      const float d = FlatDistance(path[s], threat->position + threat->velocity * t);
      if (d >= reach) continue;
      // Near moments weigh more: they are certain and leave no time to react.
      const float overlap = (reach - d) / reach;
      danger += overlap * overlap / (1.0f + 2.0f * t);
    }
  }
  return danger;
}

float CostFrom(const SteeringInput& input, const std::vector<const Threat*>& threats, const Engine::Vec3& velocity) {
  float cost = DANGER_WEIGHT * DangerFrom(input, threats, velocity);
  const Engine::Vec3 end = PositionAt(input, velocity, Steering::HORIZON);
  if (input.target) {
    const float off = std::fabs(end.x - input.target->x);
    cost += ALIGN_WEIGHT * std::max(0.0f, off - ALIGN_DEAD_ZONE);
    // Too close and homing arrows circle the target instead of striking it; melee enemies
    // want the bot close anyway.
    const float range = FlatDistance(end, *input.target);
    if (range < Steering::PREFERRED_RANGE) cost += RANGE_WEIGHT * (Steering::PREFERRED_RANGE - range);
  }
  const Engine::Vec3 lo = input.bounds.Min();
  const Engine::Vec3 hi = input.bounds.Max();
  const float preferredZ = lo.z + (hi.z - lo.z) * Steering::PREFERRED_DEPTH;
  cost += DEPTH_WEIGHT * std::fabs(end.z - preferredZ);
  const float edge = std::min({end.x - lo.x, hi.x - end.x, end.z - lo.z, hi.z - end.z});
  if (edge < Steering::EDGE_MARGIN) cost += EDGE_WEIGHT * (Steering::EDGE_MARGIN - edge);
  cost += SMOOTH_WEIGHT * FlatDistance(velocity, input.previousVelocity);
  return cost;
}

}  // namespace

float Steering::Danger(const SteeringInput& input, const Engine::Vec3& velocity) {
  return DangerFrom(input, ThreatsInReach(input), velocity);
}

float Steering::Cost(const SteeringInput& input, const Engine::Vec3& velocity) {
  return CostFrom(input, ThreatsInReach(input), velocity);
}

Engine::Vec3 Steering::Choose(const SteeringInput& input) {
  Engine::Vec3 best;
  float bestCost = 0.0f;
  bool first = true;
  const std::vector<const Threat*> threats = ThreatsInReach(input);
  for (const Engine::Vec3& v : Candidates(input.speed)) {
    const float c = CostFrom(input, threats, v);
    if (first || c < bestCost) {
      best = v;
      bestCost = c;
      first = false;
    }
  }
  return best;
}

}  // namespace Corvane::Bot

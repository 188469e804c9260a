#pragma once
// Steering: where the autoplay bot wants the character to go next. It tries a fan of
// velocities (every direction at full, half and a fifth of full speed, and standing still), plays each one
// forward over a short look-ahead against the threats it knows, and keeps the cheapest: first
// stay clear of bullets, landing circles and enemies that close in, then line up with the
// target enemy so the crossbows (which shoot along +z) hit it, and keep away from the edges of
// the play area where a dodge has nowhere to go.
//
// Pure arithmetic on the values given, no scene access and no randomness: the same input gives
// the same choice, so a seeded run replays exactly. Ties go to the earlier candidate (standing
// still first), which keeps the bot calm when nothing threatens it.
#include <optional>
#include <vector>

#include "engine/math/Box3.h"
#include "engine/math/Vec3.h"

namespace Corvane::Bot {

// Something that hurts on contact or where it lands. Only x and z matter: the fight is flat.
struct Threat {
  Engine::Vec3 position;
  Engine::Vec3 velocity;  // world units per second; zero for a landing circle
  float radius = 0.5f;    // centre distance at which it hits the character
  // Seconds until a landing circle strikes; negative when unknown or for a moving threat (then
  // it is dangerous over the whole look-ahead).
  float timeLeft = -1.0f;
};

struct SteeringInput {
  Engine::Vec3 position;  // the character
  Engine::Box3 bounds;    // where the character can stand (the play area's inner border)
  float speed = 5.0f;     // the character's top speed, world units per second
  std::vector<Threat> threats;
  std::optional<Engine::Vec3> target;  // the enemy to line up with, if any
  Engine::Vec3 previousVelocity;       // the last choice, to damp needless zigzags
};

class Steering {
 public:
  // Seconds of movement each candidate is played forward.
  static constexpr float HORIZON = 0.9f;
  static constexpr int SAMPLES = 9;
  static constexpr int DIRECTIONS = 16;
  // Extra room kept around every threat's hit radius.
  static constexpr float SAFETY_MARGIN = 0.7f;
  // Distance from the border inside which the bot feels cornered.
  static constexpr float EDGE_MARGIN = 1.0f;
  // How far behind the middle of the play area (as a fraction of its depth) the bot likes to
  // stand: more room to see bullets coming.
  static constexpr float PREFERRED_DEPTH = 0.3f;
  // Distance the bot likes to keep from its target.
  static constexpr float PREFERRED_RANGE = 6.0f;

  // The velocity (y = 0) to hold from now on; never longer than input.speed.
  static Engine::Vec3 Choose(const SteeringInput& input);
  // The cost of holding `velocity`: danger from the threats plus the wish terms. Lower is
  // better; exposed so tests can compare candidates.
  static float Cost(const SteeringInput& input, const Engine::Vec3& velocity);
  // The danger part of Cost alone: 0 when no threat comes within its radius and margin.
  static float Danger(const SteeringInput& input, const Engine::Vec3& velocity);
  // The candidate velocities, in the order ties are broken.
  static std::vector<Engine::Vec3> Candidates(float speed);
  // `point` kept inside `bounds` in x and z (y untouched).
  static Engine::Vec3 ClampFlat(const Engine::Vec3& point, const Engine::Box3& bounds);
};

}  // namespace Corvane::Bot

// The bot's choice of movement: out of the way of what would hit it, then lined up with its
// target, and never into a corner when the other way is open.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/bot/Steering.h"

namespace {

using Corvane::Bot::Steering;
using Corvane::Bot::SteeringInput;
using Corvane::Bot::Threat;
using Engine::Vec3;

constexpr float SPEED = 5.0f;

// A 10 x 10 play area around the origin; the bot stands at its preferred depth unless moved.
SteeringInput Arena(Vec3 position = {0.0f, 0.0f, -2.0f}) {
  SteeringInput in;
  in.position = position;
  in.bounds = Engine::Box3(Vec3{0, 0, 0}, Vec3{10, 2, 10});
  in.speed = SPEED;
  return in;
}

Threat Bullet(Vec3 position, Vec3 velocity) {
  Threat t;
  t.position = position;
  t.velocity = velocity;
  t.radius = 0.6f;
  return t;
}

Threat Circle(Vec3 position, float radius, float timeLeft) {
  Threat t;
  t.position = position;
  t.radius = radius;
  t.timeLeft = timeLeft;
  return t;
}

struct Case {
  std::string name;
  SteeringInput input;
  std::function<void(const SteeringInput&, const Vec3&)> check;
};

TEST(Steering, ChoosesASafeAndUsefulMove) {
  std::vector<Case> cases;
  cases.push_back({"nothing to do: stand still", Arena(), [](const SteeringInput&, const Vec3& v) {
                     EXPECT_FLOAT_EQ(v.Length(), 0.0f);
                   }});
  {
    SteeringInput in = Arena();
    in.target = Vec3{3.0f, 0.0f, 4.0f};
    cases.push_back({"target to the right: go right", in, [](const SteeringInput&, const Vec3& v) {
                       EXPECT_GT(v.x, 0.0f);
                     }});
  }
  {
    SteeringInput in = Arena();
    in.target = Vec3{0.1f, 0.0f, 4.0f};
    cases.push_back({"already lined up: stay", in, [](const SteeringInput&, const Vec3& v) {
                       EXPECT_LT(std::fabs(v.x), 0.5f * SPEED);
                     }});
  }
  {
    SteeringInput in = Arena();
    in.threats.push_back(Bullet({0.0f, 0.0f, 2.0f}, {0.0f, 0.0f, -10.0f}));
    cases.push_back({"bullet head on: step aside", in, [](const SteeringInput& in, const Vec3& v) {
                       EXPECT_GT(Steering::Danger(in, Vec3::Zero()), 0.0f);
                       EXPECT_FLOAT_EQ(Steering::Danger(in, v), 0.0f);
                       EXPECT_GT(std::fabs(v.x), 0.0f);
                     }});
  }
  {
    SteeringInput in = Arena();
    in.threats.push_back(Bullet({0.0f, 0.0f, 2.0f}, {0.0f, 0.0f, 10.0f}));
    cases.push_back({"bullet flying away: ignore it", in, [](const SteeringInput&, const Vec3& v) {
                       EXPECT_FLOAT_EQ(v.Length(), 0.0f);
                     }});
  }
  {
    // Hard against the right wall: the only way out of the bullet's path is to the left.
    SteeringInput in = Arena({5.0f, 0.0f, -2.0f});
    in.threats.push_back(Bullet({5.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -8.0f}));
    cases.push_back({"against a wall: dodge to the open side", in, [](const SteeringInput& in, const Vec3& v) {
                       EXPECT_LT(v.x, 0.0f);
                       EXPECT_FLOAT_EQ(Steering::Danger(in, v), 0.0f);
                     }});
  }
  {
    SteeringInput in = Arena();
    in.threats.push_back(Circle({0.3f, 0.0f, -2.0f}, 1.5f, 0.4f));
    cases.push_back({"landing circle underfoot: leave it before it strikes", in,
                     [](const SteeringInput& in, const Vec3& v) {
                       EXPECT_FLOAT_EQ(Steering::Danger(in, v), 0.0f);
                       EXPECT_GT(v.Length(), 0.0f);
                     }});
  }
  {
    // The circle strikes later than the look-ahead and the bot already stands clear of it.
    SteeringInput in = Arena();
    in.threats.push_back(Circle({3.0f, 0.0f, -2.0f}, 1.0f, 5.0f));
    in.target = Vec3{3.0f, 0.0f, 4.0f};
    cases.push_back({"target behind a far circle: do not walk into it", in, [](const SteeringInput& in, const Vec3& v) {
                       EXPECT_FLOAT_EQ(Steering::Danger(in, v), 0.0f);
                     }});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Vec3 v = Steering::Choose(c.input);
    EXPECT_LE(v.Length(), SPEED + 1e-4f);
    EXPECT_FLOAT_EQ(v.y, 0.0f);
    c.check(c.input, v);
  }
}

TEST(Steering, PlaysMovesForwardInsideThePlayArea) {
  // Walking into a wall is walking nowhere: the same cost as standing there, and no escape.
  SteeringInput in = Arena({5.0f, 0.0f, -2.0f});
  in.threats.push_back(Circle({5.0f, 0.0f, -2.0f}, 1.0f, -1.0f));
  EXPECT_FLOAT_EQ(Steering::Danger(in, {SPEED, 0, 0}), Steering::Danger(in, Vec3::Zero()));
  EXPECT_GT(Steering::Danger(in, Vec3::Zero()), Steering::Danger(in, {-SPEED, 0, 0}));

  const Vec3 clamped = Steering::ClampFlat({7.0f, 3.0f, -9.0f}, in.bounds);
  EXPECT_FLOAT_EQ(clamped.x, 5.0f);
  EXPECT_FLOAT_EQ(clamped.y, 3.0f);
  EXPECT_FLOAT_EQ(clamped.z, -5.0f);
}

}  // namespace

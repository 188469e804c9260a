/*
 * Checks how rigid bodies answer to blasts, forces, gravity, floors, collision layers and
 * triggers, and how colliders on child nodes join the body above them. The tests place nodes
 * through the fixture, advance the simulation with Steps and then read positions, velocities, ray
 * hits or logged trigger events. A step is 0.02 s, which the expected numbers rely on. Impulses
 * and blasts show in the velocity at once, while forces and falling need a step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/physics/BoxShape.h"
#include "engine/physics/CapsuleShape.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Body.h"
#include "engine/physics/SphereShape.h"
#include "PhysicsTest.h"

using namespace Engine;
using Corvane::Testing::PhysicsTest;
using Corvane::Testing::TriggerLog;

namespace {

// The tolerance applies to each axis by itself. Callers pass tiny ones where the result is plain
// arithmetic and about 0.05 where a ball rests on a contact.
void ExpectNear(const Vec3& actual, const Vec3& expected, float eps) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
  EXPECT_NEAR(actual.z, expected.z, eps);
}

class BodyTest : public PhysicsTest {
 protected:
  // A ball of radius 0.5 with a physicsBody.
  Body* Ball(const Vec3& at, float mass = 1.0f) {
    SceneNode* node = Node("ball", at);
    node->AddComponent<SphereShape>(0.5f);
    auto* body = node->AddComponent<Body>();
    body->SetMass(mass);
    return body;
  }
  // A wide static floor whose top is at y = 0.
  BoxShape* Floor() { return Node("floor", {0, -0.5f, 0})->AddComponent<BoxShape>(Vec3(20, 1, 20)); }
};

TEST_F(BodyTest, ExplosionImpulseFallsOffLinearlyAndLiftsWithTheUpwardModifier) {
  // Power 10 at the origin, radius 4, on bodies of mass 2 without gravity: the velocity change
  // is the impulse over the mass.
  struct Case {
    const char* name;
    Vec3 at;
    // Lowers the centre the push is aimed from, but not the centre the falloff is measured from.
    // At (2, 0, 0) with 2 upwards the direction is the diagonal from (0, -2, 0), while the
    // strength still comes from distance 2.
    float upwards;
    Vec3 velocity;
  };
  // Half strength gives a speed of 10 * (1 - 2/4) / 2 = 2.5, split evenly between x and y.
  const float diagonal = 2.5f / std::sqrt(2.0f);
  // The speed is 10 * (1 - distance / 4) / 2, so distance 3 gives 1.25 and distance 4 gives
  // nothing. A body exactly at the centre has no direction away from it and is pushed straight up.
  const Case cases[] = {
      {"at the centre", {0, 0, 0}, 0, {0, 5, 0}},
      {"half the radius away", {2, 0, 0}, 0, {2.5f, 0, 0}},
      {"half the radius behind", {0, 0, -2}, 0, {0, 0, -2.5f}},
      {"three quarters up", {0, 3, 0}, 0, {0, 1.25f, 0}},
      {"at the radius", {4, 0, 0}, 0, {0, 0, 0}},
      {"beyond the radius", {0, 0, 6}, 0, {0, 0, 0}},
      {"lifted from a centre moved down", {2, 0, 0}, 2, {diagonal, diagonal, 0}},
      {"over a centre moved down", {0, 0, 0}, 1, {0, 5, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Body* body = Ball(c.at, 2.0f);
    body->SetUseGravity(false);
    body->ApplyBlast(10.0f, Vec3::Zero(), 4.0f, c.upwards);
    ExpectNear(body->Velocity(), c.velocity, 1e-5f);
    // Two cases use the same spot, so each ball goes before the next one is made.
    world.DestroyNow(body->Node());
  }
}

TEST_F(BodyTest, KinematicDebrisMovesOnlyOnceMadeDynamic) {
  // What an exploding enemy does with its debris.
  Body* debris = Ball({1, 0, 0});
  debris->SetKinematic(true);
  debris->ApplyBlast(10.0f, Vec3::Zero(), 4.0f);
  Steps(5);
  ExpectNear(debris->Node()->Position(), {1, 0, 0}, 1e-6f);

  // The first blast must not be stored up. Only the second counts: 10 * (1 - 1/4) / 1 = 7.5, where
  // a kept one would have doubled it.
  debris->SetKinematic(false);
  debris->SetUseGravity(false);
  debris->ApplyBlast(10.0f, Vec3::Zero(), 4.0f);
  ExpectNear(debris->Velocity(), {7.5f, 0, 0}, 1e-5f);
  // Ten steps are 0.2 s, so the ball travels 1.5 from x = 1.
  Steps(10);
  EXPECT_NEAR(debris->Node()->Position().x, 1.0f + 7.5f * 0.2f, 1e-3f);
}

TEST_F(BodyTest, ImpulsesActAtOnceAndForcesOverTheNextStep) {
  Body* body = Ball({0, 0, 0}, 2.0f);
  body->SetUseGravity(false);
  // Impulse over mass: 4 / 2 = 2, with no step needed.
  body->AddImpulse({4, 0, 0});
  ExpectNear(body->Velocity(), {2, 0, 0}, 1e-6f);
  body->AddForce({0, 0, 10});
  ExpectNear(body->Velocity(), {2, 0, 0}, 1e-6f);
  // The force adds 10 / 2 * 0.02 = 0.1 to the velocity. The position then moves by the new
  // velocity, 0.1 * 0.02 = 0.002, not by the one before the step.
  Steps(1);
  ExpectNear(body->Velocity(), {2, 0, 0.1f}, 1e-5f);
  ExpectNear(body->Node()->Position(), {0.04f, 0, 0.002f}, 1e-5f);
  Steps(1);  // the force was used up
  ExpectNear(body->Velocity(), {2, 0, 0.1f}, 1e-5f);
}

TEST_F(BodyTest, FallsOntoTheFloorSleepsAndWakesWhenTheFloorGoes) {
  BoxShape* floor = Floor();
  Body* body = Ball({0, 3, 0});
  Steps(150);
  EXPECT_NEAR(body->Node()->Position().y, 0.5f, 0.05f);
  EXPECT_LT(body->Velocity().Length(), 0.1f);
  // The ball already lies still; the extra three seconds let it fall asleep.
  Steps(150);
  EXPECT_TRUE(body->IsSleeping());

  // A sleeping body is not simulated, so taking away its support has to wake it or it would hang
  // in the air.
  floor->SetEnabled(false);
  Steps(10);
  EXPECT_FALSE(body->IsSleeping());
  EXPECT_LT(body->Node()->Position().y, 0.3f);
}

TEST_F(BodyTest, TheCollisionMatrixLetsABodyFallThroughAFloorItIsKeptFrom) {
  Floor()->Node()->SetLayer(10);
  Body* body = Ball({0, 3, 0});
  body->Node()->SetLayer(13);
  PhysicsLayers::SetCollide(10, 13, false);
  // On a solid floor the ball would stop at 0.5, so a height below -5 can only mean it fell
  // through.
  Steps(100);
  EXPECT_LT(body->Node()->Position().y, -5.0f);
}

TEST_F(BodyTest, AKinematicBodyFollowsItsNodeAndReportsItsSpeed) {
  Body* body = Ball({0, 5, 0});
  body->SetKinematic(true);
  Steps(10);
  ExpectNear(body->Node()->Position(), {0, 5, 0}, 1e-6f);
  // The reported speed comes from how far the node was moved in the step: 0.1 / 0.02 = 5.
  body->Node()->SetPosition({0.1f, 5, 0});
  Steps(1);
  ExpectNear(body->Velocity(), {5, 0, 0}, 1e-3f);
}

TEST_F(BodyTest, CollidersBelowABodyMoveWithIt) {
  Floor();
  SceneNode* root = Node("body", {0, 3, 0});
  auto* body = root->AddComponent<Body>();
  SceneNode* arm = Node("arm", {}, root);
  arm->SetLocalPosition({1, 0, 0});
  auto* sphere = arm->AddComponent<SphereShape>(0.5f);
  // The root has no collider of its own; the sphere finds the body on its parent.
  EXPECT_EQ(sphere->AttachedBody(), body);

  Steps(150);
  ExpectNear(arm->Position(), {1, 0.5f, 0}, 0.05f);
  // Hitting the sphere before the floor shows that the physics shape moved along, not just the
  // node.
  auto hit = Physics().Raycast({1, 10, 0}, Vec3::Down());
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, sphere);

  // Without its body the collider is static where it stands.
  body->SetEnabled(false);
  EXPECT_EQ(sphere->AttachedBody(), nullptr);
  Vec3 before = arm->Position();
  Steps(20);
  ExpectNear(arm->Position(), before, 1e-6f);
}

// The world keeps the entries of bodies and colliders that went for the next ones: those must
// start afresh, and the nodes that went must not be found as bodies any more.
TEST_F(BodyTest, BodiesAndCollidersMadeAfterOthersWentBehaveAsNewOnes) {
  Floor();
  std::vector<Body*> first;
  for (int i = 0; i < 4; ++i) first.push_back(Ball({i * 3.0f, 3, 0}));
  // Makes one entry differ from a new body's defaults, so that anything left over in a reused
  // entry would show.
  first[0]->SetKinematic(true);
  Steps(20);
  // The pointers in first dangle from here on.
  for (Body* body : first) world.DestroyNow(body->Node());

  std::vector<std::string> log;
  SceneNode* volume = Node("volume", {5, 2, 0});
  volume->AddComponent<BoxShape>(Vec3(4, 0.5f, 4))->SetIsTrigger(true);
  volume->AddComponent<TriggerLog>(log);
  Body* faller = Ball({5, 4, 0});
  Body* resting = Ball({-5, 0.5f, 0});
  SceneNode* arm = Node("arm", {}, resting->Node());
  // Puts the small sphere at x = -4, clear of the ball's own edge at -4.5, so the ray below can
  // meet only the arm before the floor.
  arm->SetLocalPosition({1, 0, 0});
  auto* armSphere = arm->AddComponent<SphereShape>(0.25f);
  EXPECT_EQ(armSphere->AttachedBody(), resting);
  EXPECT_FALSE(faller->IsKinematic()) << "a recycled entry keeps nothing of the kinematic body before it";
  Steps(150);
  EXPECT_NEAR(faller->Node()->Position().y, 0.5f, 0.05f) << "it fell onto the floor through the volume";
  EXPECT_NE(std::find(log.begin(), log.end(), "volume.enter(ball)"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "volume.exit(ball)"), log.end());
  auto hit = Physics().Raycast({-4, 10, 0}, Vec3::Down());
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, armSphere);
  // The ray ends at y = 0.5, short of the floor. The kinematic ball stayed at (0, 3, 0), so a
  // leftover of it would be hit.
  EXPECT_FALSE(Physics().Raycast({0, 10, 0}, Vec3::Down(), 9.5f).has_value()) << "the first balls are gone";
}

TEST_F(BodyTest, AFallingBodyPassesThroughATriggerVolume) {
  Floor();
  std::vector<std::string> log;
  SceneNode* volume = Node("volume", {0, 2, 0});
  volume->AddComponent<BoxShape>(Vec3(4, 0.5f, 4))->SetIsTrigger(true);
  volume->AddComponent<TriggerLog>(log);
  Body* body = Ball({0, 4, 0});
  body->Node()->AddComponent<TriggerLog>(log);
  Steps(150);
  std::vector<std::string> changes;
  // The number of stay events depends on how long the ball takes to pass, so only enter and exit
  // are compared, in order.
  for (const std::string& line : log)
    if (line.find(".stay") == std::string::npos) changes.push_back(line);
  EXPECT_EQ(changes, (std::vector<std::string>{"volume.enter(ball)", "ball.enter(volume)", "volume.exit(ball)",
                                               "ball.exit(volume)"}));
  EXPECT_NEAR(body->Node()->Position().y, 0.5f, 0.05f);
}

TEST_F(BodyTest, ATriggerRidingAFallingBodyMeetsWhatItPasses) {
  // The ball itself never touches the post; the wide sensor it carries sweeps past it.
  Floor();
  std::vector<std::string> log;
  Body* body = Ball({0, 5, 0});
  SceneNode* sensor = Node("sensor", {}, body->Node());
  sensor->SetLocalPosition({});
  sensor->AddComponent<SphereShape>(1.5f)->SetIsTrigger(true);
  sensor->AddComponent<TriggerLog>(log);
  // The post spans x from 1.35 to 1.85: out of reach for the ball at 0.5, within reach for the
  // sensor at 1.5. With the ball at rest the sensor's top is at y = 2, below the post's underside
  // at 2.25, so the pair ends.
  SceneNode* post = Node("post", {1.6f, 2.5f, 0});
  post->AddComponent<BoxShape>(Vec3(0.5f, 0.5f, 0.5f));
  post->AddComponent<TriggerLog>(log);
  Steps(150);
  std::vector<std::string> changes;  // what passed between the sensor and the post (it reaches the floor too)
  for (const std::string& line : log)
    if (line.find(".stay") == std::string::npos && line.find("post") != std::string::npos) changes.push_back(line);
  EXPECT_EQ(changes, (std::vector<std::string>{"sensor.enter(post)", "post.enter(sensor)", "sensor.exit(post)",
                                               "post.exit(sensor)"}));
  // The sensor is a trigger and carries no weight; as a solid shape it would hold the ball at 1.5.
  EXPECT_NEAR(body->Node()->Position().y, 0.5f, 0.05f);
}

TEST_F(BodyTest, ValuesOutOfRangeAreRefusedByName) {
  SceneNode* node = Node("n");
  auto* body = node->AddComponent<Body>();
  auto* sphere = node->AddComponent<SphereShape>();
  auto* box = node->AddComponent<BoxShape>();
  auto* capsule = node->AddComponent<CapsuleShape>();
  struct Case {
    const char* param;
    std::function<void()> set;
  };
  // NaN has a row of its own because it compares false with everything, so a plain "not above
  // zero" test written as mass <= 0 would let it in.
  const Case cases[] = {
      {"mass", [&] { body->SetMass(0.0f); }},
      {"mass", [&] { body->SetMass(NAN); }},
      {"drag", [&] { body->SetDrag(1.5f); }},
      {"angularDrag", [&] { body->SetAngularDrag(-0.1f); }},
      {"radius", [&] { sphere->SetRadius(-1.0f); }},
      {"size", [&] { box->SetSize({1, -1, 1}); }},
      {"radius", [&] { capsule->SetRadius(-0.5f); }},
      {"height", [&] { capsule->SetHeight(-2.0f); }},
  };
  for (const Case& c : cases) {
    try {
      c.set();
      // Reached only when the setter did not throw. An error of another type is not caught here
      // and fails the test.
      ADD_FAILURE() << c.param << " accepted";
    } catch (const ArgumentOutOfRangeError& e) {
      EXPECT_EQ(e.ParamName(), c.param);
    }
  }
  // A refused value leaves the old one in place, here the defaults.
  EXPECT_EQ(body->Mass(), 1.0f);
  EXPECT_EQ(sphere->Radius(), 0.5f);
}

}  // namespace

/*
 * Runs particle emitters in a test world and compares their counts, states and particles with
 * values worked out from the settings. Emitters are configured while their node is inactive, then
 * enabled and stepped by frames or seconds, because emission, ageing and stop actions happen as
 * the world advances, while Emit adds particles at once. The tests go from emission timing through
 * stopping, child systems and replaying to spawn shapes, motion and validation. Tests that build
 * several emitters in turn destroy each one before the next, so that leftovers don't go on
 * simulating.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/ParticleEmitter.h"

using namespace Engine;
using Corvane::Testing::ExpectVecNear;
using Corvane::Testing::RenderWorldTest;

namespace {

using Configure = std::function<void(ParticleEmitter&)>;

class ParticleTest : public RenderWorldTest {
 protected:
  // A system set up before it is first enabled (which is when it plays on create). Unless the
  // setup says otherwise particles stand still where they are born and live for a long time.
  ParticleEmitter* Make(const Configure& configure, SceneNode* parent = nullptr) {
    SceneNode* node = world.CreateNode("Effect", parent);
    node->SetActive(false);
    auto* ps = node->AddComponent<ParticleEmitter>();
    ps->shape.enabled = false;
    ps->main.launchSpeed = 0.0f;
    ps->main.lifespan = 100.0f;
    ps->emission.ratePerSecond = 0.0f;
    configure(*ps);
    node->SetActive(true);
    return ps;
  }
};

TEST_F(ParticleTest, RateOverTimeEmitsTheSameCountAtAnyFrameRate) {
  struct Case {
    float rate;
    float seconds;
    int fps;
    int expected;
  };
  // Expected counts are rate times time, with fractions dropped: 7.5 * 2 = 15, while 0.5 * 1.5 =
  // 0.75 has not yet made a whole particle. The first two cases differ only in frame rate and must
  // agree.
  const Case cases[] = {{10, 1, 120, 10}, {10, 1, 30, 10}, {25, 2, 60, 50}, {7.5f, 2, 120, 15}, {0.5f, 1.5f, 120, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rate << "/s for " << c.seconds << " s at " << c.fps << " fps");
    ParticleEmitter* ps = Make([&](ParticleEmitter& p) { p.emission.ratePerSecond = c.rate; });
    // Adding a half before the cast rounds to the nearest frame; a product just under a whole
    // number would otherwise lose one frame.
    Frames(static_cast<int>(c.seconds * c.fps + 0.5f), 1.0f / c.fps);
    EXPECT_EQ(ps->ParticleCount(), c.expected);
    world.DestroyNow(ps->Node());
  }
}

TEST_F(ParticleTest, BurstsFireAtTheirTimesInEveryCycle) {
  // Each burst is a time within the cycle and a count. The cycle lasts 1 s, so a looping emitter
  // fires 5 at 0, 1, 2 s and so on, and 3 at each half second between.
  auto bursts = [](ParticleEmitter& p) {
    p.main.duration = 1.0f;
    p.emission.bursts = {{0.0f, 5}, {0.5f, 3}};
  };
  ParticleEmitter* looping = Make(bursts);
  ParticleEmitter* once = Make([&](ParticleEmitter& p) {
    bursts(p);
    p.main.looping = false;
  });
  // The running totals are 5, 5 + 3, 8 + 5 and 13 + 3, as nothing dies in this time. The checks
  // fall midway between bursts, so a frame of rounding can't change the result.
  const int expected[] = {5, 8, 13, 16};  // at 0.25 s, 0.75 s, 1.25 s, 1.75 s
  Seconds(0.25f);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(testing::Message() << "at " << 0.25f + 0.5f * i << " s");
    EXPECT_EQ(looping->ParticleCount(), expected[i]);
    // The emitter that doesn't loop follows the same totals until its single cycle is spent at 5 +
    // 3 = 8.
    EXPECT_EQ(once->ParticleCount(), std::min(expected[i], 8));
    Seconds(0.5f);
  }
  EXPECT_TRUE(looping->IsEmitting());
  EXPECT_FALSE(once->IsEmitting());
  EXPECT_TRUE(once->IsPlaying()) << "its particles are still alive";
}

TEST_F(ParticleTest, ParticlesDieAtTheEndOfTheirLifetime) {
  ParticleEmitter* ps = Make([](ParticleEmitter& p) {
    p.main.duration = 0.1f;
    p.main.looping = false;
    p.main.lifespan = 0.5f;
    p.emission.bursts = {{0.0f, 10}};
  });
  // The two checks stand a few frames either side of the 0.5 s lifespan, which leaves room for the
  // frame in which the burst fires.
  Frames(58);  // ~0.48 s
  EXPECT_EQ(ps->ParticleCount(), 10);
  EXPECT_TRUE(ps->IsAlive());
  Frames(4);  // ~0.52 s
  // Emission ended at 0.1 s, so the death of the last particle is also what ends playback.
  EXPECT_EQ(ps->ParticleCount(), 0);
  EXPECT_FALSE(ps->IsPlaying());
  EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleTest, StopActionRunsOnceTheLastParticleHasDied) {
  struct Case {
    ParticleStopAction action;
    bool nodeRemains;
    bool nodeActive;
  };
  // The flags are what should be left after the stop action: an untouched node, a node that exists
  // but is inactive, or no node.
  const Case cases[] = {{ParticleStopAction::None, true, true},
                        {ParticleStopAction::Disable, true, false},
                        {ParticleStopAction::Destroy, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stop action " << static_cast<int>(c.action));
    ParticleEmitter* ps = Make([&](ParticleEmitter& p) {
      p.main.duration = 0.2f;
      p.main.looping = false;
      p.main.lifespan = 0.5f;
      p.main.stopAction = c.action;
      p.emission.bursts = {{0.0f, 3}};
    });
    int stopped = 0;
    ps->Stopped.Subscribe([&] { ++stopped; });
    // One case destroys the node, and the emitter with it, so after that point only this reference
    // may be used: it turns false when the node is gone, whereas the raw emitter pointer would
    // dangle.
    Ref<SceneNode> node = ps->Node();

    Seconds(0.4f);  // done emitting, particles still alive
    ASSERT_TRUE(node);
    EXPECT_TRUE(node->ActiveSelf());
    EXPECT_EQ(stopped, 0);

    // Emission ends at 0.2 s and the particles die at 0.5 s. The earlier check at 0.4 s falls
    // between the two and this one at 0.6 s comes after both, so the event must be tied to the
    // last death, not to the end of emission.
    Seconds(0.2f);
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(static_cast<bool>(node), c.nodeRemains);
    if (node) {
      EXPECT_EQ(node->ActiveSelf(), c.nodeActive);
    }
    // More time passes to show that an emitter which has already stopped doesn't raise the event
    // again on later frames.
    Seconds(0.5f);
    EXPECT_EQ(stopped, 1) << "once per play";
    if (node) world.DestroyNow(node.Get());
  }
}

TEST_F(ParticleTest, StoppedHandlersCannotBreakTheFrameAndMayReplay) {
  auto oneShot = [](ParticleEmitter& p) {
    p.main.duration = 0.1f;
    p.main.looping = false;
    p.main.lifespan = 0.1f;
    p.main.stopAction = ParticleStopAction::Destroy;
    p.emission.bursts = {{0.0f, 1}};
  };
  ParticleEmitter* throwing = Make(oneShot);
  // The exception must be caught and logged by the emitter's side. If it escaped, it would end the
  // frame before the other emitter was handled and skip this one's destruction.
  throwing->Stopped.Subscribe([] { throw std::runtime_error("handler failed"); });
  ParticleEmitter* replaying = Make(oneShot);
  int replays = 0;
  replaying->Stopped.Subscribe([&] {
    // Only the first stop replays. The counter goes up on both stops, so it reads 1 after the
    // first play and 2 after the second, when nothing prevents the destruction any more.
    if (replays++ == 0) replaying->Play();
  });
  Ref<SceneNode> throwingNode = throwing->Node();
  Ref<SceneNode> replayingNode = replaying->Node();

  // The sink has to exist before the frames that make the handler throw, or the error would go
  // uncounted.
  Engine::CapturingLogSink log;
  Seconds(0.15f);  // both finished their first play at 0.1 s
  EXPECT_EQ(log.Count(LogLevel::Error, "handler failed"), 1);
  EXPECT_FALSE(throwingNode) << "the stop action still ran";
  EXPECT_EQ(replays, 1);
  ASSERT_TRUE(replayingNode) << "playing again cancelled it";
  Seconds(0.15f);
  EXPECT_EQ(replays, 2);
  EXPECT_FALSE(replayingNode);
}

TEST_F(ParticleTest, StoppingLetsParticlesFinishThenDestroys) {
  ParticleEmitter* ps = Make([](ParticleEmitter& p) {
    p.emission.ratePerSecond = 20.0f;
    p.main.lifespan = 0.3f;
    p.main.stopAction = ParticleStopAction::Destroy;
  });
  Ref<SceneNode> node = ps->Node();
  Seconds(1.0f);
  ps->Stop();
  EXPECT_FALSE(ps->IsPlaying());
  EXPECT_FALSE(ps->IsEmitting());
  EXPECT_GT(ps->ParticleCount(), 0);
  // A particle born just before the stop lives 0.3 s more. At 0.2 s after the stop some must
  // remain; at 0.35 s all are dead and the node may go.
  Seconds(0.2f);
  ASSERT_TRUE(node) << "particles are still alive";
  Seconds(0.15f);
  EXPECT_FALSE(node);
}

TEST_F(ParticleTest, StopAndClearEmptiesAtOnce) {
  ParticleEmitter* ps = Make([](ParticleEmitter& p) { p.emission.ratePerSecond = 20.0f; });
  Seconds(0.5f);
  ASSERT_GT(ps->ParticleCount(), 0);
  // Unlike the plain stop in the previous test, this mode drops living particles at once, with no
  // frame needed in between.
  ps->Stop(true, ParticleStopMode::StopAndClear);
  EXPECT_EQ(ps->ParticleCount(), 0);
  EXPECT_FALSE(ps->IsAlive());
}

// The parent emits nothing and its own cycle ends at 0.1 s, while the child's burst lives for
// about 1 s. The parent's stop action must therefore look at the whole tree: destroying the root
// early would take the child's visible particles with it.
TEST_F(ParticleTest, DestroyWaitsForChildSystems) {
  SceneNode* root = world.CreateNode("Explosion");
  root->SetActive(false);
  auto* parent = root->AddComponent<ParticleEmitter>();
  // Both systems have automatic play turned off, so activating the root starts neither and the
  // explicit Play below has to start both.
  parent->main.playOnCreate = false;
  parent->main.duration = 0.1f;
  parent->main.looping = false;
  parent->main.stopAction = ParticleStopAction::Destroy;
  parent->emission.ratePerSecond = 0.0f;
  auto* child = world.CreateNode("Sparks", root)->AddComponent<ParticleEmitter>();
  child->main.playOnCreate = false;
  child->main.duration = 0.1f;
  child->main.looping = false;
  child->main.lifespan = 1.0f;
  child->emission.ratePerSecond = 0.0f;
  child->emission.bursts = {{0.0f, 2}};
  root->SetActive(true);

  parent->Play();  // like a one-shot effect played with destruction on stop
  Ref<SceneNode> node = root;
  Seconds(0.5f);
  EXPECT_EQ(child->ParticleCount(), 2);
  ASSERT_TRUE(node) << "the child's particles are alive";
  // The argument decides whether child systems count, and the two calls differ here because only
  // the child still has particles.
  EXPECT_TRUE(parent->IsAlive(true));
  EXPECT_FALSE(parent->IsAlive(false));
  // This brings the total to 1.1 s, past the end of the child's lifespan.
  Seconds(0.6f);
  EXPECT_FALSE(node);
}

TEST_F(ParticleTest, PlayStopAndClearReachChildSystems) {
  auto still = [](ParticleEmitter& p) {
    p.main.playOnCreate = false;
    p.emission.ratePerSecond = 10.0f;
  };
  // Three levels are used so that a call which reached only direct children would fail on the
  // grandchild.
  ParticleEmitter* parent = Make(still);
  ParticleEmitter* child = Make(still, parent->Node());
  ParticleEmitter* grandchild = Make(still, child->Node());

  parent->Play(false);
  EXPECT_TRUE(parent->IsPlaying());
  EXPECT_FALSE(child->IsPlaying());
  // The parent is already playing from the call above, and that must not stop the call from
  // reaching its children.
  parent->Play();
  EXPECT_TRUE(child->IsPlaying());
  EXPECT_TRUE(grandchild->IsPlaying());

  Seconds(0.5f);
  parent->Stop();
  // Stopping ends emission down the tree but leaves the particles, which gives the two clears
  // below something to remove.
  EXPECT_FALSE(grandchild->IsEmitting());
  EXPECT_GT(grandchild->ParticleCount(), 0);
  // Clearing without children empties only the parent; the default call then empties the whole
  // tree.
  parent->Clear(false);
  EXPECT_EQ(parent->ParticleCount(), 0);
  EXPECT_GT(child->ParticleCount(), 0);
  parent->Clear();
  EXPECT_EQ(grandchild->ParticleCount(), 0);
}

TEST_F(ParticleTest, PlayOnCreateRestartsWheneverEnabled) {
  ParticleEmitter* idle = Make([](ParticleEmitter& p) { p.main.playOnCreate = false; });
  EXPECT_FALSE(idle->IsPlaying());

  ParticleEmitter* ps = Make([](ParticleEmitter& p) { p.emission.bursts = {{0.0f, 4}}; });
  EXPECT_TRUE(ps->IsPlaying());
  Seconds(0.5f);
  // Manual emission adds to the burst's particles at once: 4 + 3 = 7.
  ps->Emit(3);
  EXPECT_EQ(ps->ParticleCount(), 7);
  ps->Node()->SetActive(false);
  Seconds(0.5f);
  EXPECT_EQ(ps->ParticleCount(), 7) << "frozen while inactive";
  ps->Node()->SetActive(true);
  // Enabling again clears the old particles and resets the time, but the burst belongs to
  // simulation, so the count stays 0 until the next frame.
  EXPECT_EQ(ps->ParticleCount(), 0);
  EXPECT_FLOAT_EQ(ps->PlaybackTime(), 0.0f);
  Frames(1);
  EXPECT_EQ(ps->ParticleCount(), 4) << "the cycle starts over";
}

TEST_F(ParticleTest, PlayingAgainAfterTheCycleStartsANewOne) {
  ParticleEmitter* ps = Make([](ParticleEmitter& p) {
    p.main.duration = 0.5f;
    p.main.looping = false;
    p.emission.bursts = {{0.0f, 2}};
  });
  Seconds(1.0f);
  EXPECT_FALSE(ps->IsEmitting());
  ps->Play();
  ps->Play();  // already emitting: no effect
  Seconds(0.25f);
  // Two particles come from the first cycle and two from the second, all still alive. A repeated
  // Play that restarted the cycle would fire the burst again and give 6.
  EXPECT_EQ(ps->ParticleCount(), 4);
}

TEST_F(ParticleTest, MaxParticlesCapsEveryKindOfEmission) {
  ParticleEmitter* ps = Make([](ParticleEmitter& p) {
    p.main.maxParticles = 25;
    p.emission.ratePerSecond = 1000.0f;
    p.emission.bursts = {{0.0f, 100}};
  });
  // The burst of 100 is cut to 25 in the first frame, and with long-lived particles no room opens
  // for the continuous rate or for the manual call below.
  Seconds(1.0f);
  EXPECT_EQ(ps->ParticleCount(), 25);
  ps->Emit(10);
  EXPECT_EQ(ps->ParticleCount(), 25);
}

TEST_F(ParticleTest, TheSameSeedReplaysTheSameParticles) {
  auto run = [&](uint64_t seed) {
    // Seeding comes before the emitter is built, so that whatever it draws while starting or
    // emitting comes from the same point of the sequence in each run.
    Random::Global().Seed(seed);
    ParticleEmitter* ps = Make([](ParticleEmitter& p) {
      p.shape.enabled = true;
      p.shape.shapeType = ParticleShapeType::Sphere;
      p.main.launchSpeed = ParticleRange(1.0f, 3.0f);
      p.emission.ratePerSecond = 30.0f;
    });
    Seconds(0.5f);
    std::vector<Vec3> positions;
    for (const Particle& p : ps->Particles()) positions.push_back(p.position);
    // An emitter left behind would go on emitting during the next run.
    world.DestroyNow(ps->Node());
    return positions;
  };
  std::vector<Vec3> first = run(7);
  // 30 per second for 0.5 s gives 15. The count is settled first, so that the comparison below is
  // about positions and can't pass on empty lists.
  ASSERT_EQ(first.size(), 15u);
  EXPECT_EQ(run(7), first);
  EXPECT_NE(run(8), first);
}

TEST_F(ParticleTest, SimulationSpaceDecidesWhetherParticlesFollowTheNode) {
  ParticleEmitter* local = Make([](ParticleEmitter&) {});
  ParticleEmitter* inWorld = Make([](ParticleEmitter& p) { p.main.simulateIn = ParticleSpace::World; });
  local->Emit(1);
  inWorld->Emit(1);
  local->Node()->SetPosition({10, 0, 0});
  inWorld->Node()->SetPosition({10, 0, 0});
  Frames(1);
  // In local space the stored position stays at the node's origin and the transform carries it
  // along to x = 10. In world space the stored position is already final, so the particle stays
  // where it was born.
  ExpectVecNear(local->SimulationToWorld().TransformPoint(local->Particles()[0].position), {10, 0, 0});
  ExpectVecNear(inWorld->SimulationToWorld().TransformPoint(inWorld->Particles()[0].position), {0, 0, 0});
}

TEST_F(ParticleTest, RateOverDistanceLaysParticlesAlongThePath) {
  ParticleEmitter* ps = Make([](ParticleEmitter& p) {
    p.main.simulateIn = ParticleSpace::World;
    p.emission.rateOverDistance = 2.0f;
  });
  for (int i = 1; i <= 20; ++i) {
    // Each frame moves the node 0.5 units, and at 2 per unit the spacing is also 0.5, so every
    // step should leave one particle: the first at x = 0.5, the twentieth at x = 10.
    ps->Node()->SetPosition({0.5f * i, 0, 0});
    Frames(1);
  }
  ASSERT_EQ(ps->ParticleCount(), 20);  // 10 units at 2 a unit
  std::vector<float> xs;
  for (const Particle& p : ps->Particles()) xs.push_back(p.position.x);
  // Sorting makes the check independent of the order in which the emitter stores its particles.
  std::sort(xs.begin(), xs.end());
  for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], 0.5f * (i + 1), 1e-3f);
}

TEST_F(ParticleTest, ShapesBoundWhereParticlesStartAndWhereTheyHead) {
  struct Case {
    const char* name;
    Configure setup;
    std::function<void(const Particle&)> check;
  };
  const Case cases[] = {
      {"sphere",
       [](ParticleEmitter& p) {
         p.shape.shapeType = ParticleShapeType::Sphere;
         p.shape.radius = 2.0f;
       },
       [](const Particle& p) {
         EXPECT_LE(p.position.Length(), 2.0f + 1e-4f);
         EXPECT_NEAR(Vec3::Angle(p.position, p.velocity), 0.0f, 0.1f) << "outwards";
       }},
      {"cone",
       [](ParticleEmitter& p) {
         p.shape.shapeType = ParticleShapeType::Cone;
         p.shape.radius = 1.0f;
         p.shape.angle = 25.0f;
       },
       [](const Particle& p) {
         EXPECT_FLOAT_EQ(p.position.z, 0.0f);
         EXPECT_LE(Vec2(p.position.x, p.position.y).Length(), 1.0f + 1e-4f);
         EXPECT_LE(Vec3::Angle(p.velocity, Vec3::Forward()), 25.0f + 1e-3f);
       }},
      {"box",
       [](ParticleEmitter& p) {
         p.shape.shapeType = ParticleShapeType::Box;
         p.shape.boxSize = {2, 4, 6};
       },
       [](const Particle& p) {
         EXPECT_LE(std::fabs(p.position.x), 1.0f);
         EXPECT_LE(std::fabs(p.position.y), 2.0f);
         EXPECT_LE(std::fabs(p.position.z), 3.0f);
         ExpectVecNear(p.velocity, Vec3::Forward());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleEmitter* ps = Make([&](ParticleEmitter& p) {
      p.shape.enabled = true;
      p.main.launchSpeed = 1.0f;
      c.setup(p);
    });
    // No frame runs between the emission and the checks, so positions and velocities are those at
    // birth. With a launch speed of 1 the velocity is also the unit heading.
    ps->Emit(200);
    for (const Particle& p : ps->Particles()) c.check(p);
    world.DestroyNow(ps->Node());
  }
}

TEST_F(ParticleTest, WorldSpaceEmissionTurnsWithTheNode) {
  ParticleEmitter* ps = Make([](ParticleEmitter& p) {
    p.main.simulateIn = ParticleSpace::World;
    p.main.launchSpeed = 1.0f;
    p.shape.enabled = true;
    p.shape.angle = 10.0f;
  });
  // Only the node turns and the shape stays as it was, so the velocities must be rotated into
  // world space at emission. Left in node space, they would cluster around z, not x.
  ps->Node()->SetEulerAngles({0, 90, 0});  // forward is now +x
  ps->Emit(50);
  for (const Particle& p : ps->Particles()) EXPECT_LE(Vec3::Angle(p.velocity, Vec3::Right()), 10.0f + 1e-3f);
}

TEST_F(ParticleTest, GravityAndLifetimeModulesShapeEachParticle) {
  ParticleEmitter* ps = Make([](ParticleEmitter& p) {
    p.main.gravityScale = 2.0f;
    p.main.lifespan = 2.0f;
    p.main.launchSize = 2.0f;
    p.main.launchColor = Rgba(1, 0.5f, 0, 1);
    p.colorByAge.enabled = true;
    p.colorByAge.color = Gradient(Rgba::White(), Rgba::White().WithAlpha(0));
    p.sizeByAge.enabled = true;
    p.sizeByAge.size = Curve::Linear(0, 1, 1, 0);
  });
  // The particle is sampled at 1 s of its 2 s life, so each curve is at its midpoint: size 2 * 0.5
  // = 1, alpha 1 * 0.5 = 0.5. Green stays 0.5 because the white gradient multiplies the launch
  // colour and doesn't replace it.
  ps->Emit(1);
  Seconds(1.0f);
  const Particle& p = ps->Particles()[0];
  // Doubled gravity for 1 s gives a speed of 2 * 9.81, and the fall is half of that times 1 s, so
  // 9.81. The position has the looser tolerance because stepping frame by frame only approximates
  // the exact fall.
  ExpectVecNear(p.velocity, {0, -2 * 9.81f, 0}, 1e-2f);
  EXPECT_NEAR(p.position.y, -9.81f, 0.1f);
  EXPECT_NEAR(p.size, 1.0f, 1e-3f);
  EXPECT_NEAR(p.color.a, 0.5f, 1e-3f);
  EXPECT_FLOAT_EQ(p.color.g, 0.5f);
  // Born at rest, it fell: with gravity gone it keeps the speed it gained.
  ps->main.gravityScale = 0.0f;
  Seconds(0.5f);
  // The particle is fetched again after the frames have run. From -9.81 it goes on at 19.62 per
  // second for 0.5 s, ending near -19.62.
  EXPECT_NEAR(ps->Particles()[0].position.y, -9.81f - 2 * 9.81f * 0.5f, 0.2f);
}

TEST_F(ParticleTest, EachParticleKeepsItsOwnValuesAsOthersDieStartMovingOrChangeColour) {
  // Particles are told apart by their launch size; the short-lived ones die in between the
  // long-lived ones, a later one is launched moving and the colour changes halfway.
  ParticleEmitter* ps = Make([](ParticleEmitter& p) { p.main.simulateIn = ParticleSpace::World; });
  const Rgba red(1, 0, 0, 1), blue(0, 0, 1, 1);
  for (int i = 0; i < 6; ++i) {
    ps->Node()->SetPosition({static_cast<float>(i), 0, 0});
    // Even rounds live 0.1 s, so sizes 1, 3 and 5 die and 2, 4 and 6 remain. The gaps fall between
    // survivors, which shows whether removal keeps each particle's fields together.
    ps->main.lifespan = i % 2 == 0 ? 0.1f : 10.0f;
    ps->main.launchSize = static_cast<float>(i + 1);
    // The colour changes after the third particle, so of the survivors only size 2 is red.
    // Changing the setting must not recolour those already launched.
    ps->main.launchColor = i < 3 ? red : blue;
    ps->Emit(1);
  }
  ps->Node()->SetPosition({10, 0, 0});
  ps->main.launchSpeed = 1.0f;  // along the node's forward axis
  ps->main.launchSize = 7.0f;
  ps->Emit(1);
  Seconds(0.5f);

  struct Expected {
    float size;
    Vec3 position;
    Vec3 velocity;
    Rgba color;
  };
  // The last row moved for 0.5 s at speed 1 along z, hence z = 0.5. The others were born at rest
  // and must keep zero velocity although the launch speed changed later.
  const Expected expected[] = {{2, {1, 0, 0}, {0, 0, 0}, red},
                               {4, {3, 0, 0}, {0, 0, 0}, blue},
                               {6, {5, 0, 0}, {0, 0, 0}, blue},
                               {7, {10, 0, 0.5f}, {0, 0, 1}, blue}};
  // This is a copy, so sorting it leaves the emitter's own order alone. Launch size works as the
  // key because it differs for each particle.
  std::vector<Particle> alive = ps->Particles();
  std::sort(alive.begin(), alive.end(), [](const Particle& a, const Particle& b) { return a.launchSize < b.launchSize; });
  // The sizes must match before the loop, which uses one index for both lists.
  ASSERT_EQ(alive.size(), std::size(expected));
  for (size_t i = 0; i < alive.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "the particle launched at size " << expected[i].size);
    EXPECT_FLOAT_EQ(alive[i].launchSize, expected[i].size);
    ExpectVecNear(alive[i].position, expected[i].position, 1e-3f);
    ExpectVecNear(alive[i].velocity, expected[i].velocity);
    EXPECT_EQ(alive[i].launchColor, expected[i].color);
  }

  // Once all are gone, the next ones take the colour of their own launch.
  ps->Clear();
  // Red follows blue here, so a colour kept over from the cleared particles would show.
  ps->main.launchColor = red;
  ps->Emit(2);
  for (const Particle& p : ps->Particles()) EXPECT_EQ(p.launchColor, red);
}

TEST_F(ParticleTest, ValidationNamesTheBadModuleField) {
  struct Case {
    const char* param;
    void (*spoil)(ParticleEmitter&);
  };
  // Bursts are refused for two separate reasons: a time of 6 s with the duration left at its
  // default, and a negative count. The shape fields are checked even though Make switches the
  // shape module off.
  const Case cases[] = {
      {"main.duration", [](ParticleEmitter& p) { p.main.duration = 0; }},
      {"main.lifespan", [](ParticleEmitter& p) { p.main.lifespan = ParticleRange(-1, 1); }},
      {"main.maxParticles", [](ParticleEmitter& p) { p.main.maxParticles = -1; }},
      {"emission.ratePerSecond", [](ParticleEmitter& p) { p.emission.ratePerSecond = -1; }},
      {"emission.bursts", [](ParticleEmitter& p) { p.emission.bursts = {{6.0f, 1}}; }},
      {"emission.bursts", [](ParticleEmitter& p) { p.emission.bursts = {{0.0f, -1}}; }},
      {"shape.angle", [](ParticleEmitter& p) { p.shape.angle = 95; }},
      {"shape.radius", [](ParticleEmitter& p) { p.shape.radius = -1; }},
  };
  for (const Case& c : cases) {
    ParticleEmitter* ps = Make([](ParticleEmitter&) {});
    // A fresh emitter must pass first, which ties the error below to the one field that is spoiled
    // next.
    EXPECT_NO_THROW(ps->OnCheckContent());
    c.spoil(*ps);
    try {
      ps->OnCheckContent();
      ADD_FAILURE() << "no error for " << c.param;
    } catch (const ArgumentOutOfRangeError& e) {
      EXPECT_EQ(e.ParamName(), c.param);
    }
  }
}

}  // namespace

// What a shot looks like: a pooled bullet's trail starting afresh, the landing circle of a bomb,
// and billboards turned towards the camera.
#include <cmath>

#include "CombatFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshView.h"
#include "engine/render/Trail.h"
#include "game/core/ServiceLocator.h"
#include "game/gameplay/shooting/ballistics/BallisticBullet.h"
#include "game/gameplay/shooting/ballistics/BallisticsLauncher.h"
#include "game/gameplay/shooting/launchers/BurstLauncher.h"
#include "game/gameplay/zone/IActiveGameZone.h"
#include "game/ui/indicators/Billboard.h"

namespace Corvane::Testing {
namespace {

using Engine::Vec3;
using Gameplay::Shooting::Bullets::Bullet;

// --- trail of a reused bullet ----------------------------------------------------------------

class TrailTest : public CombatTest, public ::testing::WithParamInterface<bool> {
 protected:
  // The trail's ribbon points and its particles (simulated in world space), all near x.
  static void ExpectTrailOnlyNear(const Engine::ParticleEmitter& particles, const Engine::Trail& ribbon, float x) {
    // A ribbon point may be off by only 1e-4, while particles may lie up to 0.3 to either side.
    // The shots compared are 5 units apart, so neither allowance can hide a leftover of the
    // earlier one. Both loops pass on an empty trail, so callers check the counts separately.
    for (const Engine::TrailPoint& p : ribbon.Points()) EXPECT_NEAR(p.position.x, x, 1e-4f) << "ribbon point";
    for (const Engine::Particle& p : particles.Particles()) EXPECT_NEAR(p.position.x, x, 0.3f) << "particle";
  }
};

// The shots fly along z, so a bullet keeps the x it was fired from. The first flight is at x = 0,
// the second at x = 5 with the same bullet: a point or particle kept from the first would lie 5
// units off.
TEST_P(TrailTest, AReusedBulletStartsItsTrailWhereItIsFiredFrom) {
  auto view = Engine::TemplateRef<Gameplay::Shooting::Bullets::BulletViewComponent>(
      Engine::AssetRef<Engine::Template>(Engine::Assets::LoadTemplate("Templates/TrailBulletView"), "Templates/TrailBulletView"));
  auto* launcher = world.CreateNode("Gun")->AddComponent<Gameplay::Components::Launchers::BurstLauncher>();
  launcher->Setup(3, Vec3::Forward());
  launcher->SetBulletParameters(view, 10.0f, 1.0f);
  launcher->DoShot(0, 0, 1, 1);
  Bullet* bullet = root->GetChild(0)->GetComponent<Bullet>();
  Engine::ParticleEmitter* particles = bullet->ViewComponent()->TrailParticle();
  ASSERT_NE(particles, nullptr);
  particles->main.playOnCreate = GetParam();  // either way the bullet's view restarts it
  auto* ribbon = particles->Node()->GetComponent<Engine::Trail>();
  ASSERT_NE(ribbon, nullptr);

  // Thirty frames to a quarter second makes a frame 1/120 s, the step behind the frame counts in
  // the landing circle test too.
  Frames(30);  // a quarter second: 2.5 units of trail behind it along x = 0
  ASSERT_GT(ribbon->PositionCount(), 3);
  ASSERT_GT(particles->ParticleCount(), 10);
  ExpectTrailOnlyNear(*particles, *ribbon, 0.0f);

  // The ribbon must be empty and the emitter stopped as soon as the call returns, before another
  // frame runs.
  bullet->Deactivate();
  EXPECT_EQ(ribbon->PositionCount(), 0);
  EXPECT_FALSE(particles->IsEmitting());
  Frames(2);
  launcher->Node()->SetPosition({5, 0, 0});
  launcher->DoShot(0, 0, 1, 1);
  // Without this check a newly made bullet, which has no old trail to lose, would pass everything
  // below.
  ASSERT_EQ(root->GetChild(0)->GetComponent<Bullet>(), bullet);  // the same bullet, from its pool
  EXPECT_TRUE(particles->IsEmitting());
  // Checked after each of the 12 frames, not just at the end, because a stale point could age out
  // of the trail within a few frames.
  for (int frame = 0; frame < 12; ++frame) {
    Frames(1);
    ExpectTrailOnlyNear(*particles, *ribbon, 5.0f);
  }
  // Proves the loop above had something to look at, since an empty trail satisfies it.
  EXPECT_GT(ribbon->PositionCount(), 1);
  EXPECT_GT(particles->ParticleCount(), 0);
}

// Runs the test with playOnCreate false and then true.
INSTANTIATE_TEST_SUITE_P(PlayOnCreate, TrailTest, ::testing::Bool());

// --- landing circle --------------------------------------------------------------------------

struct FixedZone : Gameplay::IActiveGameZone {
  // Handed out as the "random" point, which fixes where the bomb lands and lets the test compare
  // exact positions.
  Vec3 point;
  float GetPercentOnGameZoneByZ(const Vec3&) const override { return 1; }
  Vec3 GetClosestPointInside(const Vec3& p) const override { return p; }
  Vec3 GetRandomPointInsideCharacterBorder() const override { return point; }
  float GetYPosition() const override { return 0; }
};

// Fires the bomb once for each of two fade thresholds and steps the flight frame by frame. The
// test works out the covered share from the model's position itself, then checks that the circle's
// alpha stays put before the threshold and reaches zero soon after it.
TEST_F(CombatTest, LandingCircleShrinksThenFadesOnceTheBombHasCoveredItsShare) {
  FixedZone zone;
  zone.point = {0, 0, 4};
  auto* services = world.CreateNode("Services")->AddComponent<Core::ServiceLocator>();
  // The service is a pointer to a local of this test, so it is taken out again at the end, before
  // the zone goes out of scope.
  services->AddService<Gameplay::IActiveGameZone>(&zone);
  auto config = std::make_shared<Configuration::BallisticBulletConfig>();
  config->bombPrefab = Engine::AssetRef<Engine::Template>(Engine::Assets::LoadTemplate("Templates/Effect"), "Templates/Effect");
  config->selectRoundDamagePrefab =
      Engine::AssetRef<Engine::Template>(Engine::Assets::LoadTemplate("Templates/Circle"), "Templates/Circle");
  config->maximumRadiusCircle = 3.0f;
  config->durationScaling = 0.5f;
  config->durationFadingTransparent = 0.2f;
  auto* launcher = world.CreateNode("Tower")->AddComponent<Gameplay::Components::Launchers::BallisticsLauncher>();
  auto* pivot = world.CreateNode("Muzzle");
  pivot->SetPosition({0, 5, 0});
  launcher->SetPivot(pivot);
  launcher->Setup(6, Vec3::Forward());
  launcher->SetBulletParameters(bulletView, 0.0f, 3.0f);
  launcher->SetBlast(1.0f, 1.0f, Engine::LayerSet::Of(4));
  launcher->SetBulletConfig(Engine::AssetRef<Configuration::BallisticBulletConfig>(config));

  // From 5 up to 4 along and 5 down: 41 square units to cover. The fade waits for the share of
  // squared distance, which a linear measure would reach much later.
  const float startSquared = 41.0f;
  // At 0.5 the bomb has 20.5 of the 41 square units left, about 4.5 of the 6.4 units of distance,
  // so by a linear measure it is only 29% of the way. At 0.8 it is about 55%.
  for (float percent : {0.5f, 0.8f}) {
    SCOPED_TRACE(percent);
    config->percentOnStartTransparent = percent;
    launcher->DoShot(0, 0, 1, 1);
    // The second pass relies on the first bomb being back in the pool, so that child 0 is again
    // the one just fired.
    auto* bomb = root->GetChild(0)->GetComponent<Gameplay::Shooting::Bullets::BallisticBullet>();
    Engine::Ref<Engine::SceneNode> circle = bomb->CurrentBallisticView()->SelectRoundDamage();
    ASSERT_TRUE(circle);
    auto* disc = circle->GetComponentInChildren<Engine::MeshView>();
    // On the second pass this and the scale below also show that the first shot's fade and
    // shrinking were undone.
    const float opaque = disc->GetColor("_Color").a;
    EXPECT_FLOAT_EQ(opaque, 0.8f);
    EXPECT_EQ(circle->Position(), Vec3(0, 0.01f, 4));
    EXPECT_FLOAT_EQ(circle->LocalScale().x, 3.0f);

    int frame = 0, crossed = -1, fadeSeen = -1;
    // The bomb model is switched off as it lands.
    const auto flying = [bomb] { return bomb->SphereBomb() != nullptr && bomb->SphereBomb()->ActiveSelf(); };
    while (flying() && frame < 1000) {
      Frames(1);
      ++frame;
      // The scaling lasts 0.5 s, which is 60 frames; one more lets it settle at its end value.
      if (frame == 61) {
        EXPECT_NEAR(circle->LocalScale().x, 1.0f, 1e-3f);  // shrunk to the blast radius
      }
      // The landing frame is not judged, as the model read below may be null or switched off by
      // then.
      if (!flying()) break;
      const Engine::SceneNode* model = bomb->SphereBomb();
      const float alpha = disc->GetColor("_Color").a;
      const float progress = 1.0f - (model->Position() - zone.point).SqrLength() / startSquared;
      if (crossed < 0 && progress > percent) crossed = frame;
      // From the crossing frame on, alpha may already be falling, so exact equality is asked for
      // only before it.
      if (crossed < 0) {
        EXPECT_FLOAT_EQ(alpha, opaque) << "frame " << frame;
      }
      if (fadeSeen < 0 && alpha < opaque) fadeSeen = frame;
      // The 0.2 s fade takes 24 frames; the other 2 are the same delay that is allowed for its
      // start below.
      if (crossed >= 0 && frame >= crossed + 26) {
        EXPECT_FLOAT_EQ(alpha, 0.0f) << "0.2 s after the threshold";
      }
    }
    ASSERT_GE(crossed, 0);
    // Also fails if no fade was seen, as fadeSeen is then still -1.
    EXPECT_GE(fadeSeen, crossed);
    EXPECT_LE(fadeSeen, crossed + 2);
    EXPECT_GT(frame, crossed + 26);  // the fade ran to its end in flight
    Frames(60);                      // the blast, then back to the pool with the circle switched off
    ASSERT_TRUE(circle);
    EXPECT_FALSE(circle->ActiveSelf());
  }
  services->RemoveService<Gameplay::IActiveGameZone>();
}

// --- billboard -------------------------------------------------------------------------------

class BillboardTest : public CombatTest {
 protected:
  // Both cameras stand at the same point and differ in rotation, so the expected facing comes from
  // the camera's rotation and not from its position.
  Engine::Camera* MakeCamera(const char* name, bool main, const Engine::Quat& rotation) {
    auto* node = world.CreateNode(name);
    node->SetPosition({0, 8, -6});
    node->SetRotation(rotation);
    auto* camera = node->AddComponent<Engine::Camera>();
    camera->isMain = main;
    return camera;
  }
};

TEST_F(BillboardTest, FacesTheCameraItFollowsOrItsViewWhenReversed) {
  Engine::Camera* main = MakeCamera("Main", true, Engine::Quat::Euler(40, 20, 15));  // rolled, too
  Engine::Camera* other = MakeCamera("Other", false, Engine::Quat::Euler(-10, 120, 0));
  Frames(1);
  struct Case {
    const char* name;
    Engine::Camera* camera;  // set in the editor; none takes the main camera
    bool reverseFace;
    Engine::Camera* followed;
    float facing;  // +1: along the camera's view, -1: against it
  };
  const Case cases[] = {{"main", nullptr, false, main, -1},
                        {"main reversed", nullptr, true, main, 1},
                        {"its own camera", other, false, other, -1},
                        {"its own camera reversed", other, true, other, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* node = world.CreateNode("Bar");
    // Kept inactive while it is set up, so the billboard first becomes active with its camera and
    // facing already chosen. The followed camera is then checked before any frame runs.
    node->SetActive(false);
    node->SetPosition({2, 1, 3});
    auto* billboard = node->AddComponent<Core::Billboard>();
    billboard->SetReferenceCamera(c.camera);
    billboard->SetReverseFace(c.reverseFace);
    node->SetActive(true);
    EXPECT_EQ(billboard->ReferenceCamera(), c.followed);
    // The identity turn checks the starting pose, the second a turned camera. Cases share the
    // cameras, so turns add up from case to case; that is harmless, as the bar is compared with
    // the camera's current rotation.
    for (const Engine::Quat& turn : {Engine::Quat::Identity(), Engine::Quat::Euler(0, -70, 30)}) {
      // The camera turns later: the bar follows it every frame.
      Engine::SceneNode* cameraNode = c.followed->Node();
      cameraNode->SetRotation(turn * cameraNode->Rotation());
      Frames(1);
      EXPECT_NEAR(Vec3::Angle(node->Forward(), cameraNode->Forward() * c.facing), 0.0f, 0.05f);
      // Forward alone would leave the roll about the view axis unchecked; Up pins it down.
      EXPECT_NEAR(Vec3::Angle(node->Up(), cameraNode->Up()), 0.0f, 0.05f);
      EXPECT_EQ(node->Position(), Vec3(2, 1, 3));
    }
  }
}

}  // namespace
}  // namespace Corvane::Testing

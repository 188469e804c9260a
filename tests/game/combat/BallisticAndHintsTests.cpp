#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "CombatFixture.h"
#include "engine/core/Log.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "game/gameplay/shooting/ballistics/BallisticBullet.h"
#include "engine/physics/BoxShape.h"
#include "engine/render/MeshView.h"
#include "game/core/ServiceLocator.h"
#include "game/gameplay/shooting/ballistics/BallisticsLauncher.h"
#include "game/gameplay/zone/IActiveGameZone.h"
#include "game/ui/indicators/HintLabel.h"
#include "game/ui/indicators/HintsView.h"

namespace Corvane::Testing {
namespace {

using Engine::Vec3;

TEST(BallisticArc, LaunchVelocityOfTheWorkedExample) {
  // Launched 5 units above the landing point, h = 2, g = -10, 3.632 units away along z.
  const Vec3 v = Gameplay::Shooting::Bullets::BallisticBullet::LaunchVelocity({0, 5, 0}, {0, 0, 3.632f}, 2, -10);
  const float total = std::sqrt(0.4f) + std::sqrt(1.4f);  // t_up + t_down
  EXPECT_NEAR(total, 1.816f, 1e-3f);
  EXPECT_NEAR(v.y, std::sqrt(40.0f), 1e-5f);
  EXPECT_NEAR(v.z, 3.632f / total, 1e-5f);
  EXPECT_FLOAT_EQ(v.x, 0);
}

// An arc that cannot reach is mended: a downward gravity and an apex above both points, so the
// bomb comes down on its landing point.
TEST(BallisticArc, AnArcThatCannotReachIsMendedToLandOnItsPoint) {
  using Gameplay::Shooting::Bullets::BallisticBullet;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    Vec3 end;  // from a launch at the origin
    float h, g;
    bool adjusted;
  };
  const std::vector<Case> cases = {
      {"reachable", {1, -5, 3}, 2, -10, false},
      {"landing above the apex", {0, 3, 1}, 2, -10, true},
      {"landing at the apex", {2, 2, 0}, 2, -10, true},
      {"zero height", {0, -5, 3}, 0, -10, true},
      {"negative height", {1, -1, 2}, -3, -10, true},
      {"zero gravity", {0, -5, 3}, 2, 0, true},
      {"upward gravity", {0, -5, 3}, 2, 10, true},
      {"both wrong", {0, 4, 3}, -1, 5, true},
      {"height not a number", {0, -5, 3}, nan, -10, true},
      {"gravity not a number", {0, -5, 3}, 2, nan, true},
      {"infinite height", {0, -5, 3}, inf, -10, true},
      {"gravity of -infinity", {0, -5, 3}, 2, -inf, true},
      {"overflowing height", {0, -5, 3}, 3e38f, -10, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const BallisticBullet::Arc arc = BallisticBullet::PlanArc({0, 0, 0}, c.end, c.h, c.g);
    EXPECT_EQ(arc.adjusted, c.adjusted);
    const Vec3 v = arc.velocity;
    ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    ASSERT_LT(arc.gravity, 0);
    const float apex = v.y * v.y / (-2 * arc.gravity);
    EXPECT_GT(apex, std::max(0.0f, c.end.y));
    EXPECT_NEAR(apex, arc.h, 1e-3f * arc.h);
    // The descent reaches the landing height at t; x and z arrive there at the same moment.
    const float t = (v.y + std::sqrt(v.y * v.y + 2 * arc.gravity * c.end.y)) / -arc.gravity;
    EXPECT_NEAR(v.x * t, c.end.x, 1e-3f);
    EXPECT_NEAR(v.z * t, c.end.z, 1e-3f);
  }
  // A gravity pointing up keeps its strength, pointing down.
  EXPECT_FLOAT_EQ(BallisticBullet::PlanArc({}, {0, -5, 3}, 2, 7).gravity, -7);
  EXPECT_FLOAT_EQ(BallisticBullet::PlanArc({}, {0, -5, 3}, 2, 0).gravity, BallisticBullet::FALLBACK_GRAVITY);
  EXPECT_FLOAT_EQ(BallisticBullet::PlanArc({}, {0, 3, 3}, 2, -10).h, 3 + BallisticBullet::APEX_CLEARANCE);
}

TEST(DamageText, GeneralNumberForm) {
  EXPECT_EQ(UI::HintsView::DamageText(25), "-25");
  EXPECT_EQ(UI::HintsView::DamageText(12.5f), "-12.5");
  // Large hits print in whole digits.
  EXPECT_EQ(UI::HintsView::DamageText(100000), "-100000");
  EXPECT_EQ(UI::HintsView::DamageText(2.5e7f), "-25000000");
  EXPECT_EQ(UI::HintsView::DamageText(0.25f), "-0.25");
}

// Answers the request for a random point with a set one, which makes the landing place exact and
// lets a test move it between shots.
struct FixedZone : Gameplay::IActiveGameZone {
  Vec3 point;
  float GetPercentOnGameZoneByZ(const Vec3&) const override { return 1; }
  Vec3 GetClosestPointInside(const Vec3& p) const override { return p; }
  Vec3 GetRandomPointInsideCharacterBorder() const override { return point; }
  float GetYPosition() const override { return 0; }
};

class BallisticTest : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    services = world.CreateNode("Services")->AddComponent<Core::ServiceLocator>();
    services->AddService<Gameplay::IActiveGameZone>(&zone);
  }
  void TearDown() override {
    services->RemoveService<Gameplay::IActiveGameZone>();
    CombatTest::TearDown();
  }
  // A tower whose muzzle is 5 units up, lobbing bombs of `config` that hurt layer 4.
  Gameplay::Components::Launchers::BallisticsLauncher* MakeTower(std::shared_ptr<Configuration::BallisticBulletConfig> config) {
    config->bombPrefab = Engine::AssetRef<Engine::Template>(Engine::Assets::LoadTemplate("Templates/Effect"), "Templates/Effect");
    config->selectRoundDamagePrefab = config->bombPrefab;
    auto* launcher = world.CreateNode("Tower")->AddComponent<Gameplay::Components::Launchers::BallisticsLauncher>();
    auto* pivot = world.CreateNode("Muzzle");
    pivot->SetPosition({0, 5, 0});
    launcher->SetPivot(pivot);
    launcher->Setup(6, Vec3::Forward());
    launcher->SetBulletParameters(bulletView, 0.0f, 3.0f);
    launcher->SetBlast(1.0f, 2.0f, Engine::LayerSet::Of(4));
    launcher->SetBulletConfig(Engine::AssetRef<Configuration::BallisticBulletConfig>(config));
    return launcher;
  }
  FixedZone zone;
  Core::ServiceLocator* services = nullptr;
};

TEST_F(BallisticTest, BombLandsAndHurtsWithinItsPhysicsRadiusOnly) {
  zone.point = {0, 0, 4};
  auto* launcher = MakeTower(std::make_shared<Configuration::BallisticBulletConfig>());
  TestEntity* near = MakeEntity("Near", 10, 4);  // inside radiusPhysics, outside radiusDamage
  near->Node()->SetPosition({1.5f, 0, 4});
  near->Node()->AddComponent<Engine::BoxShape>(Vec3(0.2f, 0.2f, 0.2f));
  TestEntity* far = MakeEntity("Far", 10, 4);
  far->Node()->SetPosition({3, 0, 4});
  far->Node()->AddComponent<Engine::BoxShape>(Vec3(0.2f, 0.2f, 0.2f));

  launcher->DoShot(0, 0, 1, 1);
  auto* bomb = root->GetChild(0)->GetComponent<Gameplay::Shooting::Bullets::BallisticBullet>();
  ASSERT_NE(bomb, nullptr);
  EXPECT_EQ(bomb->EndPosition(), Vec3(0, 0, 4));
  EXPECT_NEAR(bomb->StartingVelocity().y, std::sqrt(40.0f), 1e-4f);
  Frames(300);  // T = 1.82 s of flight, then 0.3 s of blast
  EXPECT_FLOAT_EQ(near->Health()->Value(), 7);
  EXPECT_FLOAT_EQ(far->Health()->Value(), 10);
  EXPECT_FALSE(bomb->Node()->ActiveSelf());
  EXPECT_EQ(bomb->Node()->LocalScale(), Vec3::One());
  EXPECT_EQ(launcher->InactiveBulletCount(), 1);
  // The circle went with the flight; a new shot reuses the bullet and shows its circle again.
  zone.point = {1, 0, 3};
  launcher->DoShot(0, 0, 1, 1);
  EXPECT_TRUE(bomb->Node()->ActiveSelf());
  EXPECT_EQ(bomb->EndPosition(), Vec3(1, 0, 3));
  ASSERT_NE(bomb->CurrentBallisticView(), nullptr);
  EXPECT_NE(bomb->CurrentBallisticView()->SelectRoundDamage(), nullptr);
}

// A bullet keeps its bomb model and landing circle for every flight: the next flight finds them
// as made (the bomb back at the muzzle, the circle at its starting size and unfaded colour where
// the new bomb lands), and a blast cut short by the fight stopping leaves no enlarged node.
TEST_F(BallisticTest, ARecycledBombAndCircleStartEachFlightAsMade) {
  zone.point = {0, 0, 4};
  auto config = std::make_shared<Configuration::BallisticBulletConfig>();
  config->bulletScale = {2, 2, 2};
  config->maximumRadiusCircle = 3.0f;
  config->percentOnStartTransparent = 0.1f;
  config->durationFadingTransparent = 0.1f;
  auto* launcher = MakeTower(config);
  launcher->SetBlast(1.5f, 2.0f, Engine::LayerSet::Of(4));
  config->selectRoundDamagePrefab =
      Engine::AssetRef<Engine::Template>(Engine::Assets::LoadTemplate("Templates/Circle"), "Templates/Circle");
  const Engine::Rgba made(1, 0.3f, 0.2f, 0.8f);

  launcher->DoShot(0, 0, 1, 1);
  auto* bullet = root->GetChild(0)->GetComponent<Gameplay::Shooting::Bullets::BallisticBullet>();
  ASSERT_NE(bullet, nullptr);
  const Engine::Ref<Engine::SceneNode> bomb(bullet->SphereBomb());
  const Engine::Ref<Engine::SceneNode> circle(bullet->CurrentBallisticView()->SelectRoundDamage());
  ASSERT_TRUE(bomb && circle);
  auto* disc = circle->GetComponentInChildren<Engine::MeshView>(true);
  Frames(300);  // landed and blasted: everything switched off, the circle faded out
  ASSERT_FALSE(bullet->Node()->ActiveSelf());
  EXPECT_FALSE(bomb->ActiveSelf());
  EXPECT_FALSE(circle->ActiveSelf());
  EXPECT_NEAR(disc->GetColor("_Color").a, 0.0f, 1e-4f);

  for (const bool cutShort : {false, true}) {
    SCOPED_TRACE(cutShort ? "blast cut short" : "second flight");
    zone.point = {1, 0, 3};
    launcher->DoShot(0, 0, 1, 1);
    EXPECT_EQ(bullet->SphereBomb(), bomb.Get());
    EXPECT_TRUE(bomb->ActiveSelf());
    EXPECT_EQ(bomb->Position(), Vec3(0, 5, 0));
    EXPECT_EQ(bomb->LocalScale(), Vec3(2, 2, 2));
    EXPECT_EQ(bullet->CurrentBallisticView()->SelectRoundDamage(), circle.Get());
    EXPECT_TRUE(circle->ActiveSelf());
    EXPECT_EQ(circle->Position(), Vec3(1, 0, 3) + BallisticView::OFFSET_Y_FOR_SELECT_CIRCLE);
    EXPECT_EQ(circle->LocalScale(), Vec3(3, 3, 3));
    EXPECT_EQ(disc->GetColor("_Color"), made);
    if (!cutShort) {
      Frames(300);
      continue;
    }
    // The fight stops in the middle of the blast.
    for (int frame = 0; frame < 400 && bullet->IsSetup(); ++frame) Frames(1);
    ASSERT_TRUE(bullet->Node()->ActiveSelf());
    ASSERT_EQ(bullet->Node()->LocalScale(), Vec3(1.5f, 1.5f, 1.5f));
    bullet->Node()->SetActive(false);
    EXPECT_EQ(bullet->Node()->LocalScale(), Vec3::One());
    EXPECT_FALSE(circle->ActiveSelf());
  }
}

// A config whose arc cannot reach still lands its bombs, which hurt and go back to the pool;
// the config is warned about once, not once a shot.
TEST_F(BallisticTest, AnUnreachableArcStillLandsAndWarnsOnce) {
  struct Case {
    const char* what;
    float h, gravity;
    Vec3 landing;
  };
  for (const Case& c : std::vector<Case>{{"upward gravity", 2, 10, {0, 0, 4}},
                                         {"zero gravity", 2, 0, {0, 0, 4}},
                                         {"no height", 0, -10, {0, 0, 4}},
                                         {"landing above the apex", 2, -10, {0, 8, 4}}}) {
    SCOPED_TRACE(c.what);
    Engine::CapturingLogSink log;
    zone.point = c.landing;
    auto config = std::make_shared<Configuration::BallisticBulletConfig>();
    config->h = c.h;
    config->gravity = c.gravity;
    auto* launcher = MakeTower(config);
    TestEntity* target = MakeEntity("Target", 10, 4);
    target->Node()->SetPosition(c.landing);
    target->Node()->AddComponent<Engine::BoxShape>(Vec3(0.2f, 0.2f, 0.2f));
    for (int shot = 0; shot < 2; ++shot) {
      launcher->DoShot(0, 0, 1, 1);
      Frames(400);
      EXPECT_EQ(launcher->InactiveBulletCount(), 1) << "shot " << shot << " came back to the pool";
    }
    EXPECT_FLOAT_EQ(target->Health()->Value(), 4);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "cannot reach its landing point"), 1);
    world.DestroyNow(launcher->Node());
    world.DestroyNow(target->Node());
  }
}

class HintsTest : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    label = world.CreateNode("Hint")->AddComponent<Engine::Text>();
    label->SetColor(Engine::Rgba(1, 0, 0, 1));
    auto* viewNode = world.CreateNode("Hints");
    viewNode->SetPosition({0, 2, 0});
    view = viewNode->AddComponent<UI::HintsView>();
    view->SetHintText(label);
    // The curve ends at 0.5: a number ends its life halfway between the two colours.
    view->SetMotion(1.0f, 0.5f, Engine::Curve::Linear(0, 0, 2, 0.5f), Engine::Rgba(0, 0, 1, 0));
    Frames(1);
  }
  // Handles: numbers destroy themselves, and one gone too early must fail the test, not crash it.
  std::vector<Engine::Ref<Engine::Text>> Numbers() const {
    std::vector<Engine::Ref<Engine::Text>> out;
    for (Engine::SceneNode* n : world.Roots())
      if (n->Name() == "Hint" && n->ActiveSelf()) out.push_back(n->GetComponent<Engine::Text>());
    return out;
  }
  Engine::Text* label = nullptr;
  UI::HintsView* view = nullptr;
};

TEST_F(HintsTest, EachHitRisesAndFadesOnItsOwnThenGoes) {
  EXPECT_FALSE(label->Node()->ActiveSelf());
  view->Setup(25);
  view->Setup(12.5f);
  auto numbers = Numbers();
  ASSERT_EQ(numbers.size(), 2u);
  EXPECT_EQ(numbers[0]->GetText(), "-25");
  EXPECT_EQ(numbers[1]->GetText(), "-12.5");
  EXPECT_EQ(numbers[0]->Node()->Position(), Vec3(0, 2, 0));
  // Two hits in one frame: the second number starts a step above the first, not on top of it.
  EXPECT_NEAR(numbers[1]->Node()->Position().y - numbers[0]->Node()->Position().y, 0.35f, 1e-5f);
  EXPECT_EQ(numbers[0]->Color(), Engine::Rgba(0, 0, 1, 0));  // starts transparent
  Frames(30);  // 0.25 s: half way
  view->Setup(5);
  // They rise together, a step apart; the new one of a later frame starts at the bottom again.
  EXPECT_NEAR(numbers[1]->Node()->Position().y - numbers[0]->Node()->Position().y, 0.35f, 1e-5f);
  ASSERT_EQ(Numbers().size(), 3u);
  EXPECT_EQ(Numbers()[2]->Node()->Position(), Vec3(0, 2, 0));
  EXPECT_GT(numbers[0]->Node()->Position().y, 2.0f);
  Frames(28);  // just before the end of the first two
  for (int i = 0; i < 2; ++i) {
    const Engine::Rgba c = numbers[i]->Color();
    EXPECT_NEAR(c.r, 0.5f, 0.02f);
    EXPECT_NEAR(c.b, 0.5f, 0.02f);
    EXPECT_NEAR(c.a, 0.5f, 0.02f);
  }
  Frames(4);
  auto left = Numbers();
  ASSERT_EQ(left.size(), 1u);  // the later number lives on by itself
  EXPECT_EQ(left[0]->GetText(), "-5");
  EXPECT_LT(left[0]->Node()->Position().y, 3.0f);
}

// A number moves exactly as the tweens the view made for each number used to move it: the same
// values, bit for bit, in every frame of its life, and it is gone from the same frame on.
TEST_F(HintsTest, NumbersMoveAsTheirTweensDid) {
  struct Case {
    const char* what;
    bool blocked;
    float frame;  // seconds per frame
  };
  for (const Case& c : {Case{"a number", false, FRAME}, Case{"blocked, slow frames", true, 1.0f / 30.0f}}) {
    SCOPED_TRACE(c.what);
    if (c.blocked)
      view->ShowBlocked();
    else
      view->Setup(25);
    Engine::Ref<Engine::Text> number = Numbers().back();
    ASSERT_TRUE(number);
    // The twin starts where the number starts and is moved by those tweens.
    auto* twin = world.CreateNode("Twin")->AddComponent<Engine::Text>();
    twin->Node()->SetPosition(number->Node()->Position());
    twin->Node()->SetLocalScale(number->Node()->LocalScale());
    twin->SetColor(number->Color());
    const float scale = c.blocked ? 0.5f : 1.0f;
    const Engine::Rgba color = c.blocked ? Engine::Rgba{0.2f, 0.62f, 1.0f, 1.0f} : Engine::Rgba(1, 0, 0, 1);
    const Engine::Curve curve = Engine::Curve::Linear(0, 0, 2, 0.5f);
    const float T = 0.5f;
    auto& tweens = Engine::TweenManager::For(world);
    Engine::Ref<Engine::Text> twinRef = twin;
    Engine::Ref<Engine::SceneNode> twinNode = twin->Node();
    Engine::Tween colorTween =
        tweens.To([twinRef] { return twinRef->Color(); }, [twinRef](const Engine::Rgba& v) { twinRef->SetColor(v); },
                  color, T)
            .BindTo(twin)
            .WithEasing([curve, span = curve.LastKey().time / T](float elapsed, float) {
              return curve.Evaluate(span * elapsed);
            });
    tweens.CreateSequence()
        .Append(tweens.MoveLocalAxis(twin->Node(), Engine::Axis::Y, twin->Node()->Position().y + 1.0f, T))
        .Join(colorTween)
        .Join(tweens.Scale(twin->Node(), Engine::Vec3::One() * scale, T))
        .InsertCall(T, [this, twinNode] {
          if (Engine::SceneNode* n = twinNode.Get()) world.Destroy(n);
        });
    int frame = 0;
    for (; twinNode.Get() != nullptr; ++frame) {
      ASSERT_LT(frame, 100);
      ASSERT_TRUE(number->Node()->ActiveSelf()) << "frame " << frame;
      EXPECT_EQ(number->Node()->Position(), twinNode->Position()) << "frame " << frame;
      EXPECT_EQ(number->Node()->LocalScale(), twinNode->LocalScale()) << "frame " << frame;
      EXPECT_EQ(number->Color(), twinRef->Color()) << "frame " << frame;
      Frames(1, c.frame);
    }
    // The twin went at the end of its last frame; the number is hidden before the next is drawn.
    Frames(1, c.frame);
    EXPECT_FALSE(number->Node()->ActiveSelf());
    EXPECT_GT(frame, 3);
  }
}

// A number that has gone is shown again by the next hit, as a new copy would be, and views with
// the same hint text share their numbers; a view whose hint text differs keeps its own.
TEST_F(HintsTest, NumbersThatHaveGoneAreShownAgain) {
  view->Setup(25);
  const Engine::Ref<Engine::Text> first = Numbers().front();
  const Engine::Vec3 start = first->Node()->Position();
  const Engine::Vec3 startScale = first->Node()->LocalScale();
  Frames(70);
  ASSERT_TRUE(Numbers().empty());
  const size_t roots = world.Roots().size();

  view->Setup(7);
  ASSERT_EQ(Numbers().size(), 1u);
  EXPECT_EQ(Numbers().front(), first) << "the same label again";
  EXPECT_EQ(world.Roots().size(), roots) << "no new node";
  EXPECT_EQ(first->GetText(), "-7");
  EXPECT_EQ(first->Node()->Position(), start);
  EXPECT_EQ(first->Node()->LocalScale(), startScale);
  EXPECT_EQ(first->Color(), Engine::Rgba(0, 0, 1, 0));
  Frames(70);

  auto makeView = [this](const Engine::Rgba& color) {
    auto* hint = world.CreateNode("Hint")->AddComponent<Engine::Text>();
    hint->SetColor(color);
    auto* other = world.CreateNode("Hints")->AddComponent<UI::HintsView>();
    other->SetHintText(hint);
    other->SetMotion(1.0f, 0.5f, Engine::Curve::Linear(0, 0, 2, 0.5f), Engine::Rgba(0, 0, 1, 0));
    return other;
  };
  UI::HintsView* twin = makeView(Engine::Rgba(1, 0, 0, 1));
  UI::HintsView* green = makeView(Engine::Rgba(0, 1, 0, 1));
  Frames(1);
  twin->Setup(3);
  ASSERT_EQ(Numbers().size(), 1u);
  EXPECT_EQ(Numbers().front(), first) << "an equal hint text shares the shelf";
  green->Setup(4);
  ASSERT_EQ(Numbers().size(), 2u);
  EXPECT_NE(Numbers().back(), first);
  Frames(70);
  ASSERT_TRUE(Numbers().empty());

  // A number outlives the view that showed it and ends its rise.
  twin->Setup(9);
  const Engine::Ref<Engine::Text> orphan = Numbers().front();
  const float orphanStart = orphan->Node()->Position().y;
  world.Destroy(twin->Node());
  Frames(30);
  ASSERT_TRUE(orphan);
  EXPECT_TRUE(orphan->Node()->ActiveSelf());
  EXPECT_GT(orphan->Node()->Position().y, orphanStart);
  Frames(40);
  EXPECT_TRUE(Numbers().empty());
}

// A view made with its hint text, as content makes it, fills its shelf with hidden labels then:
// its first hits show those (as a new copy would look), and only one past the stock makes a label.
TEST_F(HintsTest, AViewMadeWithItsHintTextStocksItsShelf) {
  UI::HintsView* stocked = nullptr;
  {
    Engine::World::BuildScope scope(world);
    auto* hint = world.CreateNode("Hint")->AddComponent<Engine::Text>();
    hint->SetColor(Engine::Rgba(0, 1, 1, 1));  // a shelf of its own
    stocked = world.CreateNode("Hints")->AddComponent<UI::HintsView>();
    stocked->SetHintText(hint);
    stocked->SetMotion(1.0f, 0.5f, Engine::Curve::Linear(0, 0, 2, 0.5f), Engine::Rgba(0, 0, 1, 0));
    scope.Commit();
  }
  Frames(1);
  const size_t roots = world.Roots().size();
  int hidden = 0;
  for (Engine::SceneNode* n : world.Roots())
    if (n->Name() == "Hint" && !n->ActiveSelf() && n->GetComponent<UI::HintLabel>() != nullptr) ++hidden;
  EXPECT_EQ(hidden, UI::HintsView::LABELS_AHEAD);

  for (int i = 0; i < UI::HintsView::LABELS_AHEAD; ++i) stocked->Setup(static_cast<float>(i));
  EXPECT_EQ(world.Roots().size(), roots) << "every number a stocked label";
  const auto numbers = Numbers();
  ASSERT_EQ(numbers.size(), static_cast<size_t>(UI::HintsView::LABELS_AHEAD));
  for (const auto& number : numbers) {
    EXPECT_EQ(number->Color(), Engine::Rgba(0, 0, 1, 0));  // starts transparent, as any number
    EXPECT_NEAR(number->Node()->Position().x, stocked->Node()->Position().x, 1e-6f);
  }
  stocked->Setup(99);
  EXPECT_EQ(world.Roots().size(), roots + 1);
}

}  // namespace
}  // namespace Corvane::Testing

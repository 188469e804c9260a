#include <cmath>

#include "CombatFixture.h"
#include "engine/tween/TweenManager.h"
#include "game/gameplay/shooting/ballistics/BallisticBullet.h"
#include "engine/physics/BoxShape.h"
#include "game/core/ServiceLocator.h"
#include "game/gameplay/shooting/ballistics/BallisticsLauncher.h"
#include "game/gameplay/zone/IActiveGameZone.h"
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
  // An end above the apex cannot be reached.
  EXPECT_TRUE(std::isnan(Gameplay::Shooting::Bullets::BallisticBullet::LaunchVelocity({0, 0, 0}, {0, 3, 1}, 2, -10).z));
}

TEST(DamageText, GeneralNumberForm) {
  EXPECT_EQ(UI::HintsView::DamageText(25), "-25");
  EXPECT_EQ(UI::HintsView::DamageText(12.5f), "-12.5");
}

struct FixedZone : Gameplay::IActiveGameZone {
  Vec3 point;
  float GetPercentOnGameZoneByZ(const Vec3&) const override { return 1; }
  Vec3 GetClosestPointInside(const Vec3& p) const override { return p; }
  Vec3 GetRandomPointInsideCharacterBorder() const override { return point; }
  float GetYPosition() const override { return 0; }
};

TEST_F(CombatTest, BombLandsAndHurtsWithinItsPhysicsRadiusOnly) {
  FixedZone zone;
  zone.point = {0, 0, 4};
  auto* services = world.CreateNode("Services")->AddComponent<Core::ServiceLocator>();
  services->AddService<Gameplay::IActiveGameZone>(&zone);
  auto config = std::make_shared<Configuration::BallisticBulletConfig>();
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
  // The circle went with the flight; a new shot reuses the bomb with a fresh circle.
  zone.point = {1, 0, 3};
  launcher->DoShot(0, 0, 1, 1);
  EXPECT_TRUE(bomb->Node()->ActiveSelf());
  EXPECT_EQ(bomb->EndPosition(), Vec3(1, 0, 3));
  ASSERT_NE(bomb->CurrentBallisticView(), nullptr);
  EXPECT_NE(bomb->CurrentBallisticView()->SelectRoundDamage(), nullptr);
  services->RemoveService<Gameplay::IActiveGameZone>();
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
  std::vector<Engine::Text*> Numbers() const {
    std::vector<Engine::Text*> out;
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

}  // namespace
}  // namespace Corvane::Testing

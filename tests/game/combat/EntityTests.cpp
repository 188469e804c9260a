/*
 * Drives entities from the shared combat fixture through damage, death, activation and
 * destruction, and checks the health value, the bar's text and fill, and the events raised. Most
 * tests make an entity, whose health and bar exist only after its first frame, then subscribe to
 * the events they watch before acting. Hits go in through HitDamage, and results are read back
 * from the health component and the bar. The last tests check the null-bar error and the timer's
 * text.
 */
#include <string>
#include <vector>

#include "CombatFixture.h"
#include "game/ui/indicators/TimerView.h"

namespace Corvane::Testing {
namespace {

struct HitCase {
  float health;
  float damage;
  float expectedHealth;
  bool dies;
};

class HitDamageTest : public CombatTest, public ::testing::WithParamInterface<HitCase> {};

// The fill is checked as expectedHealth / health, so a case needs a starting health above zero.
TEST_P(HitDamageTest, LowersHealthToZeroAtMostAndKillsOnlyAtZero) {
  const HitCase c = GetParam();
  TestEntity* entity = MakeEntity("Enemy", c.health);
  int died = 0;
  entity->Died.Subscribe([&] { ++died; });
  FixedDamage hit(c.damage);
  entity->HitDamage(hit);
  EXPECT_FLOAT_EQ(entity->Health()->Value(), c.expectedHealth);
  EXPECT_EQ(entity->Health()->IsAlive(), !c.dies);
  EXPECT_EQ(died, c.dies ? 1 : 0);
  EXPECT_FLOAT_EQ(entity->BarFill()->FillAmount(), c.expectedHealth / c.health);
}

// The third case spells its result as 10 - 9.999f because a literal 0.001f would miss the rounding
// of 9.999f and fail the close float comparison.
INSTANTIATE_TEST_SUITE_P(Hits, HitDamageTest,
                         ::testing::Values(HitCase{10, 25, 0, true},        // overkill stops at exactly 0
                                           HitCase{10, 10, 0, true},        // exactly 0 kills
                                           HitCase{10, 9.999f, 10 - 9.999f, false},  // any health left survives
                                           HitCase{10, 0, 10, false}));

TEST_F(CombatTest, DeathIsOnceAndLaterHitsChangeNothing) {
  TestEntity* entity = MakeEntity("Enemy", 10);
  // Activated before the subscriptions, so this raise of ChangeStateIsActive stays out of the
  // recorded order.
  entity->Activate();
  std::vector<std::string> order;
  entity->Died.Subscribe([&] { order.push_back("died, active=" + std::to_string(entity->IsActive())); });
  entity->ChangeStateIsActive.Subscribe([&](bool) { order.push_back("state"); });
  FixedDamage big(30);
  entity->HitDamage(big);
  // Copied before the second hit, so the text after the first death is checked apart from the text
  // after the later writes.
  const std::string barText = entity->BarText()->GetText();
  entity->HitDamage(big);
  entity->Health()->SetValue(5);  // a dead health ignores even direct writes
  EXPECT_EQ(order, std::vector<std::string>{"died, active=0"});  // silent leave of play, then Died
  EXPECT_FLOAT_EQ(entity->Health()->Value(), 0);
  EXPECT_EQ(barText, "0");
  EXPECT_EQ(entity->BarText()->GetText(), "0");
  EXPECT_FLOAT_EQ(entity->BarFill()->FillAmount(), 0);
}

TEST_F(CombatTest, InvincibleEntityIgnoresHits) {
  TestEntity* entity = MakeEntity("Character", 120);
  entity->SetInvincible(true);
  FixedDamage hit(90);
  entity->HitDamage(hit);
  EXPECT_FLOAT_EQ(entity->Health()->Value(), 120);
  EXPECT_EQ(entity->BarText()->GetText(), "120");
  entity->SetInvincible(false);
  entity->HitDamage(hit);
  // The bar shows 30 of 120: the short form and a quarter fill.
  EXPECT_EQ(entity->BarText()->GetText(), "30");
  EXPECT_FLOAT_EQ(entity->BarFill()->FillAmount(), 0.25f);
}

TEST_F(CombatTest, TheBarShowsWholeNumbersAndALivingEntityNeverReadsZero) {
  TestEntity* entity = MakeEntity("Enemy", 100);
  entity->Activate();
  struct Step {
    float damage;
    const char* text;
  };
  // The damage adds up on one entity, so the order matters: 100 - 12.5 = 87.5 reads 88, then 30
  // reads 30, then about 0.3 reads 1, and the last hit brings it to 0.
  for (const Step& step : {Step{12.5f, "88"}, Step{57.5f, "30"}, Step{29.7f, "1"}, Step{0.3f, "0"}}) {
    FixedDamage hit(step.damage);
    entity->HitDamage(hit);
    EXPECT_EQ(entity->BarText()->GetText(), step.text) << step.damage;
  }
}

TEST_F(CombatTest, ActivationRaisesEveryTimeBeforeTheStateChanges) {
  TestEntity* entity = MakeEntity("Enemy", 10);
  std::vector<std::pair<bool, bool>> seen;  // (argument, IsActive during the callback)
  entity->ChangeStateIsActive.Subscribe([&](bool active) { seen.emplace_back(active, entity->IsActive()); });
  entity->Activate();
  entity->Activate();
  entity->Deactivate();
  // Callbacks see the state from before the call: false for the first Activate, true for the
  // repeated one, which still raises, and true for Deactivate.
  EXPECT_EQ(seen, (std::vector<std::pair<bool, bool>>{{true, false}, {true, true}, {false, true}}));
  EXPECT_FALSE(entity->IsActive());
}

TEST_F(CombatTest, DestroyedIsRaisedWithTheEntity) {
  TestEntity* entity = MakeEntity("Enemy", 10);
  Gameplay::Entities::Entity* reported = nullptr;
  entity->Destroyed.Subscribe([&](Gameplay::Entities::Entity* e) { reported = e; });
  world.Destroy(entity->Node());
  Frames(1);
  // Only addresses are compared, since the entity must not be read once its node is destroyed.
  EXPECT_EQ(reported, entity);
}

TEST_F(CombatTest, HealthNeedsABar) {
  EXPECT_THROW(Gameplay::Entities::HealthComponent(10, nullptr), Engine::NullReferenceError);
}

TEST_F(CombatTest, TimerShowsMinutesOfTheHourAndSeconds) {
  auto* timer = world.CreateNode("Timer")->AddComponent<UI::Components::TimerView>();
  auto* text = world.CreateNode("Label")->AddComponent<Engine::Text>();
  timer->SetTimeText(text);
  // 3725 seconds is 1 hour, 2 minutes and 5 seconds; the hour is dropped, leaving 02:05.
  const std::pair<int, const char*> cases[] = {{0, "00:00"}, {89, "01:29"}, {3725, "02:05"}};
  for (const auto& [seconds, shown] : cases) {
    timer->SetTime(seconds);
    EXPECT_EQ(text->GetText(), shown) << seconds;
  }
}

}  // namespace
}  // namespace Corvane::Testing

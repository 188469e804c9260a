/*
 * Checks delayed area strikes and the caster that summons them. A caster plays its attack, takes a
 * strike from its pool after the summon time and sets it up near the character; the strike counts
 * down while a bomb falls and a circle shrinks, explodes, and is put away or destroyed. The damage
 * is centred on the strike's node, while bomb, circle and hit effect appear at a separate final
 * position. SuddenDamagerTest covers the caster, DelayDamagerTest a strike on its own. Times are
 * counted in frames, 120 to a second.
 */
#include "EnemiesFixture.h"
#include "engine/tween/TweenManager.h"
#include "game/gameplay/enemies/abilities/CharacterSuddenDamager.h"
#include "game/gameplay/enemies/abilities/DelayDamagerComponent.h"

namespace Corvane::Testing {
namespace {

using Gameplay::Enemies::CharacterSuddenDamager;
using Gameplay::Enemies::DelayDamagerComponent;
using Gameplay::Enemies::Enemy;

// The strikes under way (a caster's kept strikes wait switched off).
std::vector<DelayDamagerComponent*> Strikes(const Engine::World& world) {
  // Only the top of the scene is searched, which is where strikes stand; one placed under another
  // node would not be found.
  std::vector<DelayDamagerComponent*> out;
  for (Engine::SceneNode* root : world.Roots())
    if (auto* strike = root->GetComponent<DelayDamagerComponent>(); strike != nullptr && root->ActiveSelf())
      out.push_back(strike);
  return out;
}

// Every strike in the scene, switched on or not.
int KeptStrikes(const Engine::World& world) {
  int count = 0;
  for (Engine::SceneNode* root : world.Roots())
    if (root->GetComponent<DelayDamagerComponent>() != nullptr) ++count;
  return count;
}

class SuddenDamagerTest : public EnemiesTest {
 protected:
  // The defaults suit tests that count. Radius 0 puts a strike exactly at the character, and a 100
  // s explosion delay keeps strikes in the scene for the whole test, so strikes present equal
  // summons made. The caster is left inactive, and nothing is summoned until the test activates
  // it.
  CharacterSuddenDamager* MakeCaster(int limit, float radius = 0.0f, float explosionDelay = 100.0f,
                                     float interval = 0.1f) {
    caster = MakeEnemy({}, false);
    auto* damager = caster->Node()->AddComponent<CharacterSuddenDamager>();
    damager->SetEnemy(caster);
    damager->SetAnimationController(caster->AnimationController());
    CharacterSuddenDamager::Settings s;
    s.randomSpawnRadius = radius;
    s.tootalSpawnCount = limit;
    s.delayBeforeSpawn = interval;
    s.summonTime = 0.05f;
    s.explosionDelay = explosionDelay;
    s.damage = 3.0f;
    s.maskDamage = Engine::LayerSet::Of(CHARACTER_LAYER);
    s.radiusDamage = 1.0f;
    s.radiusPhysics = 1.0f;
    s.maximumRadiusCircle = 2.5f;
    damager->SetSettings(s);
    damager->SetDelayDamagerComponentPrefab(TemplateOf<DelayDamagerComponent>("Strike"));
    damager->SetSelectRoundDamagePrefab(NodeTemplate("Circle"));
    // The caster has its first frame here, before a test activates it.
    Frames(1);
    return damager;
  }
  Enemy* caster = nullptr;
};

// A limit and the number of summons it leads to, which is one more.
struct LimitCase {
  int limit;
  int summons;
};

class SuddenDamagerLimitTest : public SuddenDamagerTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(SuddenDamagerLimitTest, LimitNGivesNPlusOneSummons) {
  CharacterSuddenDamager* damager = MakeCaster(GetParam().limit);
  caster->Activate();
  // Three seconds, far longer than three summons 0.1 s apart need, so a summon beyond the limit
  // would show.
  Frames(360);
  EXPECT_EQ(static_cast<int>(Strikes(world).size()), GetParam().summons);
  EXPECT_EQ(damager->SpawnCounter(), GetParam().summons);
}

INSTANTIATE_TEST_SUITE_P(Limits, SuddenDamagerLimitTest, ::testing::Values(LimitCase{0, 1}, LimitCase{2, 3}));

TEST_F(SuddenDamagerTest, UnlimitedKeepsSummoningWhileActiveOnly) {
  CharacterSuddenDamager* damager = MakeCaster(-1);
  Frames(120);
  EXPECT_EQ(damager->SpawnCounter(), 0);  // inactive: nothing
  caster->Activate();
  Frames(120);
  const int afterOneSecond = damager->SpawnCounter();
  // An interval of 0.1 s allows about ten a second; 8 leaves room for the start and for rounding
  // to whole frames.
  EXPECT_GE(afterOneSecond, 8);
  Frames(120);
  EXPECT_GE(damager->SpawnCounter(), 2 * afterOneSecond - 1);
  caster->Deactivate();
  // Read right after Deactivate, with no frame between, so that even one late summon would be
  // noticed.
  const int stopped = damager->SpawnCounter();
  Frames(120);
  EXPECT_EQ(damager->SpawnCounter(), stopped);
}

TEST_F(SuddenDamagerTest, AttackPlaysFirstAndTheStrikeFollowsAfterTheSummonTime) {
  MakeCaster(0);
  caster->Activate();
  Engine::Animator* animator = AnimatorOf(caster);
  while (!animator->GetBool("Attack")) {
    // Ends the test after a second of game time instead of looping forever if the attack never
    // plays.
    ASSERT_LT(world.GetTime().gameTime, 1.0);
    Frames(1);
  }
  EXPECT_TRUE(Strikes(world).empty());
  // The summon time of 0.05 s is 6 frames: after 4 the strike must be absent, after 7 it must be
  // there.
  Frames(4);  // 0.033 s
  EXPECT_TRUE(Strikes(world).empty());
  Frames(3);
  EXPECT_EQ(Strikes(world).size(), 1u);
}

TEST_F(SuddenDamagerTest, StrikeOutsideThePlayAreaDamagesInsideButShowsAtTheRandomPoint) {
  // The strike's node is held at the zone's edge, x = 5, while what the player sees stays at x =
  // 8.
  character->Node()->SetPosition({8, 0, 2});  // beyond the zone's x of 5
  MakeCaster(0, 0.0f, 0.2f);
  caster->Node()->SetLayer(ENEMY_LAYER);
  Enemy* atEdge = MakeTarget({5, 0, 2}, CHARACTER_LAYER);
  // Half a unit from the point shown but 3.5 from the strike's node, so with a damage radius of 1
  // it tells which of the two is the centre.
  Enemy* atRandomPoint = MakeTarget({8.5f, 0, 2}, CHARACTER_LAYER);
  caster->Activate();
  while (Strikes(world).empty()) {
    ASSERT_LT(world.GetTime().gameTime, 1.0);
    Frames(1);
  }
  DelayDamagerComponent* strike = Strikes(world)[0];
  EXPECT_EQ(strike->Node()->Position(), Engine::Vec3(5, 0, 2));
  // The strike takes over the caster's layer.
  EXPECT_EQ(strike->Node()->Layer(), ENEMY_LAYER);
  EXPECT_EQ(strike->FinalPosition(), Engine::Vec3(8, 0, 2));
  ASSERT_NE(strike->SelectRoundDamage(), nullptr);
  EXPECT_EQ(strike->SelectRoundDamage()->Position(), Engine::Vec3(8, 0.01f, 2));
  ASSERT_NE(strike->Bomb(), nullptr);
  EXPECT_FLOAT_EQ(strike->Bomb()->Position().x, 8.0f);
  // 30 frames are 0.25 s, past the 0.2 s delay. The target at the edge loses 3 of its 10 health.
  Frames(30);
  EXPECT_FLOAT_EQ(atEdge->Health()->Value(), 7.0f);
  EXPECT_FLOAT_EQ(atRandomPoint->Health()->Value(), 10.0f);
}

TEST_F(SuddenDamagerTest, RandomPointStaysWithinTheSquareAroundTheCharacter) {
  character->Node()->SetPosition({0, 0, 0});
  MakeCaster(-1, 1.5f);
  caster->Activate();
  Frames(240);
  const auto strikes = Strikes(world);
  ASSERT_GE(strikes.size(), 10u);
  bool spread = false;
  for (DelayDamagerComponent* strike : strikes) {
    const Engine::Vec3 p = strike->FinalPosition();
    // x and z are limited separately, so a point in a corner may lie up to about 2.12 from the
    // character.
    EXPECT_LE(std::abs(p.x), 1.5f);
    EXPECT_LE(std::abs(p.z), 1.5f);
    EXPECT_FLOAT_EQ(p.y, 0.0f);
    // At least one point has to differ from the first; a caster that ignored the radius would pass
    // the limits above.
    spread = spread || p != strikes[0]->FinalPosition();
  }
  EXPECT_TRUE(spread);
}

// A caster keeps its strikes and a strike taken again is set up as a new one: its countdown
// starts over (it does not go off early), its bomb is back at the top, its circle at full size
// with the material's own colour (the last one had faded it out), and its pieces are the ones it
// had: nothing new is made for a later summon.
TEST_F(SuddenDamagerTest, AKeptStrikeIsTakenAgainAsANewOne) {
  character->Node()->SetPosition({0, 0, 0});
  // Enough health to survive several strikes of 3.
  Enemy* target = MakeTarget({0, 0, 0}, CHARACTER_LAYER, 100.0f);
  // A strike takes 0.5 s to explode and is gone about 0.3 s later, so with 1.2 s between summons
  // one kept strike is enough.
  CharacterSuddenDamager* damager = MakeCaster(-1, 0.0f, 0.5f, 1.2f);
  caster->Activate();
  // ASSERT_LT leaves only this lambda, not the test: after 600 frames without success the failure
  // is recorded and the test goes on.
  auto waitFor = [this](auto&& done) {
    for (int i = 0; !done(); ++i) {
      ASSERT_LT(i, 600);
      Frames(1);
    }
  };
  waitFor([this] { return !Strikes(world).empty(); });
  ASSERT_EQ(damager->StrikePool().Count(), 1);  // a strike lasts less than the time between two
  Engine::Ref<DelayDamagerComponent> strike = Strikes(world)[0];
  Engine::Ref<Engine::SceneNode> bomb = strike->Bomb();
  Engine::Ref<Engine::SceneNode> circle = strike->SelectRoundDamage();
  ASSERT_TRUE(bomb);
  ASSERT_TRUE(circle);
  waitFor([&] { return !strike->Node()->ActiveSelf(); });
  EXPECT_FLOAT_EQ(target->Health()->Value(), 97.0f);
  ASSERT_TRUE(circle);
  EXPECT_TRUE(circle->GetComponent<Engine::Renderer>()->HasPropertyOverrides()) << "faded by the first use";
  // Counted while the strike is put away, to show that using it again adds nothing to the scene or
  // to the bullets root.
  const size_t roots = world.Roots().size();
  const int bullets = bulletsRoot->ChildCount();

  waitFor([&] { return strike->Node()->ActiveSelf(); });
  // The wait ends on the frame that switches the strike on, so its countdown has not advanced yet.
  EXPECT_EQ(strike->CurrentTime(), 0.0f);
  EXPECT_FALSE(strike->IsDoTransformSelectRound());
  EXPECT_EQ(strike->Bomb(), bomb.Get());
  EXPECT_EQ(bomb->Position(), strike->FinalPosition() + Engine::Vec3(0, 5, 0));
  EXPECT_EQ(strike->SelectRoundDamage(), circle.Get());
  EXPECT_TRUE(circle->ActiveSelf());
  EXPECT_EQ(circle->LocalScale(), Engine::Vec3(2.5f, 2.5f, 2.5f));
  EXPECT_FALSE(circle->GetComponent<Engine::Renderer>()->HasPropertyOverrides());
  EXPECT_EQ(world.Roots().size(), roots);
  EXPECT_EQ(bulletsRoot->ChildCount(), bullets);

  Frames(56);  // 0.47 s of the 0.5 s countdown
  EXPECT_FLOAT_EQ(target->Health()->Value(), 97.0f);
  // 64 frames in all, 0.53 s: the second explosion takes the target from 97 to 94.
  Frames(8);
  EXPECT_FLOAT_EQ(target->Health()->Value(), 94.0f);
  EXPECT_EQ(strike->HitPool().Count(), 1) << "the first hit effect, shown again";
  EXPECT_EQ(damager->StrikePool().Count(), 1);
}

// When the caster goes, its free strikes go with it; one under way still goes off, and then it
// is destroyed instead of being put away.
TEST_F(SuddenDamagerTest, AStrikeUnderWayOutlivesItsCasterThenGoes) {
  character->Node()->SetPosition({0, 0, 0});
  Enemy* target = MakeTarget({0, 0, 0}, CHARACTER_LAYER, 100.0f);
  // With 0.6 s between summons a strike of about 0.8 s overlaps the next, so the pool holds two:
  // one under way and one free.
  CharacterSuddenDamager* damager = MakeCaster(-1, 0.0f, 0.5f, 0.6f);
  caster->Activate();
  while (Strikes(world).empty()) {
    ASSERT_LT(world.GetTime().gameTime, 1.0);
    Frames(1);
  }
  ASSERT_EQ(damager->StrikePool().Count(), 2);
  Engine::Ref<Engine::SceneNode> underWay = Strikes(world)[0]->Node();
  world.Destroy(caster->Node());
  Frames(1);
  EXPECT_EQ(KeptStrikes(world), 1) << "the free one went with its caster";
  // 71 frames since the caster went are 0.59 s, past the countdown, so the explosion has happened
  // without it.
  Frames(70);
  EXPECT_FLOAT_EQ(target->Health()->Value(), 97.0f);
  // By now 0.92 s have passed, longer than a strike lasts in all.
  Frames(40);
  EXPECT_FALSE(underWay);
  EXPECT_EQ(KeptStrikes(world), 0);
}

class DelayDamagerTest : public EnemiesTest {
 protected:
  // Damage is dealt around at, while bomb and circle appear at shownAt. An explosion deals 4 to
  // the character layer; the circle starts at scale 3, shrinks for 0.5 s and begins to fade at 0.6
  // of the countdown. Setup runs right after Instantiate, before the strike has had a frame.
  DelayDamagerComponent* MakeStrike(float delay, const Engine::Vec3& at, const Engine::Vec3& shownAt) {
    DelayDamagerComponent* strike = TemplateOf<DelayDamagerComponent>("Strike").Instantiate(at, Engine::Quat::Identity());
    strike->Setup(delay, 4.0f, ENEMY_LAYER, shownAt, NodeTemplate("Circle"), 3.0f, 0.5f, 0.2f, 0.6f, 1.0f, 1.5f,
                  Engine::LayerSet::Of(CHARACTER_LAYER));
    return strike;
  }
};

TEST_F(DelayDamagerTest, BombFallsAndCircleShrinksThenFadesOverTheCountdown) {
  const Engine::Vec3 spot{1, 0, 2};
  // Handles across the countdown: a strike that goes off early fails here, not the whole run.
  Engine::Ref<DelayDamagerComponent> strike = MakeStrike(1.0f, spot, spot);
  Engine::Ref<Engine::SceneNode> bomb = strike->Bomb();
  Engine::Ref<Engine::SceneNode> circle = strike->SelectRoundDamage();
  ASSERT_NE(bomb, nullptr);
  ASSERT_NE(circle, nullptr);
  EXPECT_EQ(bomb->Position(), spot + Engine::Vec3(0, 5, 0));
  EXPECT_NEAR(bomb->EulerAngles().y, 45.0f, 1e-3f);  // the template's own rotation
  EXPECT_EQ(circle->Parent(), bulletsRoot);
  EXPECT_NEAR(circle->EulerAngles().x, 90.0f, 1e-3f);
  EXPECT_EQ(circle->LocalScale(), Engine::Vec3(3, 3, 3));

  Frames(60);  // half the countdown; the circle's 0.5 s scale is done
  // The bomb falls evenly, so from a height of 5 it is at 2.5 halfway through.
  EXPECT_NEAR(bomb->Position().y, 2.5f, 0.05f);
  EXPECT_NEAR(circle->LocalScale().x, 1.0f, 1e-3f);
  EXPECT_FALSE(strike->IsDoTransformSelectRound());
  // 74 frames are 0.62 s of the 1 s countdown.
  Frames(14);  // past 60 % of the countdown
  EXPECT_TRUE(strike->IsDoTransformSelectRound());
  Engine::Ref<Engine::Renderer> renderer = circle->GetComponent<Engine::Renderer>();
  const float alphaAtFadeStart = renderer->GetColor("_Color").a;
  Frames(12);
  EXPECT_LT(renderer->GetColor("_Color").a, alphaAtFadeStart);
  Frames(12);
  // After 98 frames, 0.82 s, the circle is invisible although the explosion is still to come.
  EXPECT_NEAR(renderer->GetColor("_Color").a, 0.0f, 1e-3f);
}

TEST_F(DelayDamagerTest, ExplosionHitsAroundTheStrikeNodeThenEverythingGoes) {
  const Engine::Vec3 at{0, 0, 0};
  const Engine::Vec3 shownAt{4, 0, 0};
  // The three targets separate the conditions: this one is 1.2 from the strike's node, the next
  // stands where the bomb lands but 4 away, and the last is only 1 away but on a layer outside the
  // mask.
  Enemy* inRange = MakeTarget({1.2f, 0, 0}, CHARACTER_LAYER);
  Enemy* byTheBomb = MakeTarget(shownAt, CHARACTER_LAYER);
  Enemy* ownSide = MakeTarget({-1, 0, 0}, ENEMY_LAYER);
  DelayDamagerComponent* strike = MakeStrike(0.5f, at, shownAt);
  Engine::Ref<Engine::SceneNode> node(strike->Node());
  Engine::Ref<Engine::SceneNode> bomb(strike->Bomb());
  Engine::Ref<Engine::SceneNode> circle(strike->SelectRoundDamage());
  // 59 frames are 0.49 s, just before the explosion at 0.5 s; three more take it past.
  Frames(59);
  EXPECT_FLOAT_EQ(inRange->Health()->Value(), 10.0f);
  Frames(3);
  EXPECT_FLOAT_EQ(inRange->Health()->Value(), 6.0f);
  EXPECT_FLOAT_EQ(byTheBomb->Health()->Value(), 10.0f);
  EXPECT_FLOAT_EQ(ownSide->Health()->Value(), 10.0f);
  // The bomb goes with the explosion, while the circle stays until the strike's node goes.
  EXPECT_FALSE(bomb);
  ASSERT_EQ(bulletsRoot->ChildCount(), 2);  // the circle and the hit effect
  Engine::SceneNode* hit = bulletsRoot->GetChild(1);
  EXPECT_TRUE(hit->GetComponent<Engine::ParticleEmitter>()->IsPlaying());
  EXPECT_EQ(hit->Position(), shownAt + Engine::Vec3(0, 0.2f, 0));
  Engine::Ref<Engine::SceneNode> hitRef(hit);
  // 95 frames in all, about 0.29 s after the explosion, so the node is only just still there.
  Frames(33);
  EXPECT_TRUE(node);
  Frames(4);  // 0.3 s after the explosion
  EXPECT_FALSE(node);
  EXPECT_FALSE(circle);
  EXPECT_TRUE(hitRef);
  Frames(90);  // the hit effect lives a second
  EXPECT_FALSE(hitRef);
}

// A countdown and how many explosions fit in before the strike's node goes.
struct RepeatCase {
  float delay;
  int explosions;
};

class DelayDamagerRepeatTest : public DelayDamagerTest, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(DelayDamagerRepeatTest, CountdownRestartsAfterEachExplosionUntilTheNodeGoes) {
  Enemy* target = MakeTarget({0, 0, 0}, CHARACTER_LAYER, 100.0f);
  MakeStrike(GetParam().delay, {0, 0, 0}, {0, 0, 0});
  // Two seconds, long after the node should be gone, so an extra explosion would show in the
  // health.
  Frames(240);
  EXPECT_FLOAT_EQ(target->Health()->Value(), 100.0f - 4.0f * GetParam().explosions);
  EXPECT_TRUE(Strikes(world).empty());
}

INSTANTIATE_TEST_SUITE_P(Repeats, DelayDamagerRepeatTest,
                         ::testing::Values(RepeatCase{0.5f, 1}, RepeatCase{0.2f, 2}));

}  // namespace
}  // namespace Corvane::Testing

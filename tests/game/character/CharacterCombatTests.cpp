// Hits (the shield, invincibility, the damage numbers), the shield's on/off cycle, applied
// skills and their per-frame handling, the order of the death handlers, and the skill offer
// made over a character.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

#include "CharacterTestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/core/Errors.h"
#include "game/gameplay/skills/SkillDummy.h"
#include "game/gameplay/skills/SkillFactory.h"
#include "game/gameplay/skills/SkillIncreasedDamage.h"
#include "game/gameplay/skills/SkillIncreasedFireRate.h"
#include "game/gameplay/skills/SkillUsingShield.h"
#include "game/gameplay/skills/SkillDoubleShot.h"
#include "game/config/SkillTypeWeight.h"
#include "game/config/SkillsConfig.h"

namespace Corvane::Testing {
namespace {

using Gameplay::Characters::Character;
using Gameplay::Entities::Entity;
namespace Skills = Gameplay::Skills;

// Checked while compiling, so a change to returning by value breaks the build and not just a test
// run.
static_assert(std::is_same_v<decltype(std::declval<const Character&>().AppliedSkills()), const Skills::AppliedSkillList&>,
              "the applied skills are handed out by const reference, never copied");

// The same pair is passed three times, so the timing is the same whichever pair the skill reads.
std::shared_ptr<Skills::SkillUsingShield> Shield(float duration, float reload) {
  return std::make_shared<Skills::SkillUsingShield>(
      std::make_shared<const Skills::SkillUsingShieldInfo>(duration, reload, duration, reload, duration, reload));
}
// One value in all three places, so the expected multiplier does not depend on which one is read.
std::shared_ptr<Skills::SkillIncreasedDamage> DamageSkill(float value) {
  return std::make_shared<Skills::SkillIncreasedDamage>(std::make_shared<const Skills::SkillIncreasedDamageInfo>(value, value, value));
}

class CharacterCombatTest : public CharacterTest {};

struct HitCase {
  const char* name;
  bool active;
  bool invincible;
  int shieldFrames;  // -1: no shield; else frames run with a shield up for 0.05 s every 10 s
  float health;      // after a hit of 30 on 100
  int numbers;
  const char* label;  // of the number shown, when one is
};

// Lets a failing case print its name; without it the test library would dump the struct's raw
// bytes.
void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

class CharacterHitTest : public CharacterTest, public ::testing::WithParamInterface<HitCase> {};

// Health and the number are judged apart: an invincible character keeps its 100 but still shows
// "-30", while an inactive one keeps it and shows nothing.
TEST_P(CharacterHitTest, AHitCountsUnlessAbsorbedAndShowsItsNumberOnlyWhileActive) {
  const HitCase& hc = GetParam();
  Character* c = MakeCharacter();
  // Activation comes before the shield frames because the shield's clock runs only while the
  // character is active.
  if (hc.active) c->Activate();
  c->SetInvincible(hc.invincible);
  if (hc.shieldFrames >= 0) {
    c->ApplySkill(Shield(0.05f, 10.0f));
    // One frame leaves the shield up. Twenty frames outlast its 0.05 s but not the 10 s reload, so
    // the hit lands while it is down.
    Frames(hc.shieldFrames);
  }
  Damage hit(30);
  c->HitDamage(hit);
  EXPECT_FLOAT_EQ(c->HealthComponent()->Value(), hc.health);
  EXPECT_EQ(DamageNumbers(), hc.numbers);
  // With no number expected there is no text to compare, and the case's empty label goes unused.
  if (hc.numbers > 0) {
    EXPECT_EQ(Labels(), std::vector<std::string>{hc.label});
  }
}

INSTANTIATE_TEST_SUITE_P(Character, CharacterHitTest,
                         ::testing::Values(HitCase{"Active", true, false, -1, 70, 1, "-30"},
                                           HitCase{"Inactive", false, false, -1, 100, 0, ""},
                                           HitCase{"Invincible", true, true, -1, 100, 1, "-30"},
                                           // The shield took it: "Blocked", not a number.
                                           HitCase{"ShieldUp", true, false, 1, 100, 1, "Blocked"},
                                           HitCase{"ShieldDown", true, false, 20, 70, 1, "-30"},
                                           HitCase{"ShieldWhileInactive", false, false, 1, 100, 0, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterCombatTest, EveryHitMakesItsOwnNumberAndADeadCharacterTakesNoMore) {
  Character* c = MakeCharacter();
  c->Activate();
  Damage hit(40);
  c->HitDamage(hit);
  c->HitDamage(hit);
  EXPECT_EQ(DamageNumbers(), 2);
  // Two hits of one frame: the second number starts above the first, not on top of it.
  std::vector<float> heights;
  // The numbers are top-level nodes, so a scan of the roots finds them.
  for (Engine::SceneNode* root : world.Roots())
    if (IsShownNumber(root)) heights.push_back(root->Position().y);
  ASSERT_EQ(heights.size(), 2u);
  // The absolute difference is used so that the test does not depend on the order of the roots.
  EXPECT_GT(std::fabs(heights[1] - heights[0]), 0.2f);
  c->HitDamage(hit);  // 100 - 120: exactly 0, and dead
  EXPECT_FLOAT_EQ(c->HealthComponent()->Value(), 0.0f);
  EXPECT_FALSE(c->IsActive());
  c->HitDamage(hit);
  // The third hit made a number as it killed; the fourth, on a dead character, adds none.
  EXPECT_EQ(DamageNumbers(), 3);
  Frames(70);  // the numbers live half a second
  EXPECT_EQ(DamageNumbers(), 0);
}

class CharacterShieldTest : public CharacterTest {
 protected:
  // Binary-exact frames: the shield's clocks land exactly on its duration and reload.
  static constexpr float D = 1.0f / 64.0f;
};

// Samples the shield once a frame and turns the samples into run lengths. A full cycle is 32 + 64
// = 96 frames, so 200 frames hold two whole cycles and the fourth run is not cut short.
TEST_F(CharacterShieldTest, TheShieldIsUpForItsDurationDownForItsReloadThenUpAgain) {
  const float duration = 32 * D;
  const float reload = 64 * D;
  Character* c = MakeCharacter();
  c->Activate();
  c->ApplySkill(Shield(duration, reload));

  std::vector<bool> up;
  for (int i = 0; i < 200; ++i) {
    Frames(1, D);
    up.push_back(c->GetStatsMultiplier()->ShieldIsActiveMultiplier());
  }
  // Lengths of the runs of equal values.
  std::vector<int> runs{1};
  // The first sample is already counted by the initial 1. Samples up, up, down give the runs 2 and
  // 1.
  for (size_t i = 1; i < up.size(); ++i) {
    if (up[i] == up[i - 1])
      ++runs.back();
    else
      runs.push_back(1);
  }
  // Fixes the meaning of the runs: even indexes are up times, odd ones reloads.
  ASSERT_TRUE(up.front());
  ASSERT_GE(runs.size(), 4u);
  // One frame of slack, as the state is seen only at frame ends.
  EXPECT_NEAR(runs[0] * D, duration, D);
  EXPECT_NEAR(runs[1] * D, reload, D);
  EXPECT_NEAR(runs[2] * D, duration, D);
  EXPECT_NEAR(runs[3] * D, reload, D);
}

TEST_F(CharacterShieldTest, TheBubbleShowsExactlyWhileTheShieldIsUp) {
  Character* c = MakeCharacter();
  c->Activate();
  ASSERT_NE(c->ShieldBubble(), nullptr);
  // Frames without the skill come first, so a bubble that starts out visible would be noticed.
  Frames(2, D);
  EXPECT_FALSE(c->ShieldBubble()->ActiveSelf()) << "no shield skill, no bubble";
  c->ApplySkill(Shield(32 * D, 64 * D));
  // The two kinds of mismatch are counted apart, so a failure tells whether the bubble lags behind
  // or runs ahead.
  int shownWhileDown = 0, hiddenWhileUp = 0, shown = 0;
  for (int i = 0; i < 200; ++i) {
    Frames(1, D);
    const bool up = c->IsShieldUp();
    const bool bubble = c->ShieldBubble()->ActiveSelf();
    shown += bubble;
    shownWhileDown += bubble && !up;
    hiddenWhileUp += !bubble && up;
  }
  // About 32 + 32 + 8 = 72 of the 200 frames are up. The wide bounds only rule out a bubble that
  // hardly ever or nearly always shows, which would make the checks below mean little.
  EXPECT_GT(shown, 40);
  EXPECT_LT(shown, 160);
  EXPECT_EQ(shownWhileDown, 0);
  EXPECT_EQ(hiddenWhileUp, 0);
}

// Reads the shield's clocks before and after each pause. They must keep their values, not restart,
// so the last check finds exactly one frame added to the old value.
TEST_F(CharacterShieldTest, TheCycleStandsStillWhileInactiveOrWalking) {
  Character* c = MakeCharacter();
  c->Activate();
  c->ApplySkill(Shield(32 * D, 64 * D));
  Frames(10, D);
  const float lose = c->TimeToLoseSkill();
  const float activation = c->TimeToActivationSkill();

  c->Deactivate();
  Frames(10, D);
  // Exact comparison is intended: a stopped clock adds nothing, so not even rounding may differ.
  EXPECT_EQ(c->TimeToLoseSkill(), lose);
  EXPECT_EQ(c->TimeToActivationSkill(), activation);

  c->Activate();
  Engine::SceneNode* point = world.CreateNode("Point");
  point->SetPosition({0, 0, 3});
  // No frame runs between the activation and this call, so the clock cannot move before the walk
  // begins.
  c->MoveToPosition(point);
  Frames(10, D);
  EXPECT_EQ(c->TimeToLoseSkill(), lose);

  c->Activate();  // ends the walk
  Frames(1, D);
  EXPECT_EQ(c->TimeToLoseSkill(), lose + D);
}

// Claims a known type but derives straight from the base class, so a refusal must come from what
// the object is and not from the type it reports.
struct UnknownSkill : Skills::BaseSkill {
  Skills::SkillType Type() const override { return Skills::SkillType::DoubleShot; }
  int MaxLevel() const override { return 3; }
};

struct SkillCase {
  const char* name;
  // A function rather than a finished skill, so each case builds its own inside the running test
  // and no state is shared.
  std::function<std::shared_ptr<Skills::BaseSkill>()> make;
  std::vector<Skills::SkillType> waiting;  // right after ApplySkill
  std::vector<Skills::SkillType> kept;     // after the next active frame
  float damage, shotsSpeed, bulletSpeed;
};

void PrintTo(const SkillCase& c, std::ostream* os) { *os << c.name; }

class CharacterSkillTest : public CharacterTest, public ::testing::WithParamInterface<SkillCase> {};

// Two lists are at work. AppliedSkills holds the skill object itself, while SkillTypes names the
// kinds still waiting to be handled; an active frame empties the latter except for the shield. The
// dummy is kept as an object but never appears among the types.
TEST_P(CharacterSkillTest, OnlyTheShieldStaysInTheListAfterTheNextActiveFrame) {
  const SkillCase& sc = GetParam();
  Character* c = MakeCharacter();
  auto skill = sc.make();
  c->ApplySkill(skill);
  ASSERT_EQ(c->AppliedSkills().size(), 1u);
  EXPECT_EQ(c->AppliedSkills().front(), skill);
  EXPECT_EQ(c->SkillTypes(), sc.waiting);
  Frames(3);  // inactive frames handle nothing
  EXPECT_EQ(c->SkillTypes(), sc.waiting);
  c->Activate();
  Frames(1);
  EXPECT_EQ(c->SkillTypes(), sc.kept);
  EXPECT_FLOAT_EQ(c->ShotDamageMultiplier(), sc.damage);
  EXPECT_FLOAT_EQ(c->ShotsSpeedMultiplier(), sc.shotsSpeed);
  EXPECT_FLOAT_EQ(c->BulletSpeedMultiplier(), sc.bulletSpeed);
}

using T = Skills::SkillType;
INSTANTIATE_TEST_SUITE_P(
    Character, CharacterSkillTest,
    ::testing::Values(
        SkillCase{"Damage", [] { return DamageSkill(0.25f); }, {T::IncreasedDamage}, {}, 1.25f, 0, 1},
        SkillCase{"FireRate",
                  [] {
                    // The 0.5 raises the bullet speed from 1 to 1.5, and the 0.1 is added to a
                    // shots speed that starts at 0.
                    return std::make_shared<Skills::SkillIncreasedFireRate>(
                        std::make_shared<const Skills::SkillIncreasedFireRateInfo>(0.5f, 0.1f, 0.5f, 0.1f, 0.5f, 0.1f));
                  },
                  {T::IncreasedBulletSpeed}, {}, 1, 0.1f, 1.5f},
        SkillCase{"Shield", [] { return Shield(1, 1); }, {T::Shield}, {T::Shield}, 1, 0, 1},
        SkillCase{"DoubleShot",
                  [] { return std::make_shared<Skills::SkillDoubleShot>(std::make_shared<const Skills::SkillDoubleShotInfo>()); },
                  {T::DoubleShot}, {}, 1, 0, 1},
        SkillCase{"Dummy", [] { return std::make_shared<Skills::SkillDummy>(); }, {}, {}, 1, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The shield sits between two skills that are handled and dropped in the same frame, so removing
// entries on either side of it must not skip or lose it.
TEST_F(CharacterCombatTest, AShieldOutlivesTheSkillsTakenAroundIt) {
  Character* c = MakeCharacter();
  c->ApplySkill(DamageSkill(0.1f));
  c->ApplySkill(Shield(1, 1));
  c->ApplySkill(DamageSkill(0.2f));
  c->Activate();
  Frames(1);
  EXPECT_EQ(c->SkillTypes(), std::vector<T>{T::Shield});
  EXPECT_EQ(c->AppliedSkills().size(), 3u);
  // The bonuses add up: 1 + 0.1 + 0.2 = 1.3. Multiplying them would give 1.32.
  EXPECT_FLOAT_EQ(c->ShotDamageMultiplier(), 1.3f);
}

TEST_F(CharacterCombatTest, ASkillOfNoKnownKindIsRefusedAndNotKept) {
  Character* c = MakeCharacter();
  EXPECT_THROW(c->ApplySkill(std::make_shared<UnknownSkill>()), Engine::NotSupportedError);
  EXPECT_THROW(c->ApplySkill(nullptr), Engine::ArgumentError);
  // Both lists are still empty, so a refused skill is thrown out before anything is stored.
  EXPECT_TRUE(c->AppliedSkills().empty());
  EXPECT_TRUE(c->SkillTypes().empty());
}

TEST_F(CharacterCombatTest, DeathRunsTheCharactersStepThenTheAnimationThenTheEntitysEvent) {
  Character* c = MakeCharacter();
  c->Activate();
  Frames(1);
  // Needed for the later check: hands that never shot would pass it without being stopped.
  ASSERT_TRUE(c->LeftShootController()->IsShooting());
  Engine::Animator* animator = c->AnimationController()->GetAnimator();
  Engine::SceneNode* bar = c->HealthBar()->Node();

  std::vector<std::string> order;
  c->ChangeStateIsActive.Subscribe([&](bool active) { order.push_back(active ? "activated" : "deactivated"); });
  c->Died.Subscribe([&] {
    order.push_back("Character::Died");
    EXPECT_FALSE(c->IsActive());
    EXPECT_TRUE(bar->ActiveSelf()) << "the death animation comes after the character's own event";
    EXPECT_FALSE(animator->ApplyRootMotion());
  });
  // The character's own Died hides the entity's event of the same name, and the cast reaches the
  // inherited one.
  static_cast<Entity*>(c)->Died.Subscribe([&] {
    order.push_back("Entity::Died");
    EXPECT_FALSE(bar->ActiveSelf());
    EXPECT_TRUE(animator->ApplyRootMotion());
    EXPECT_TRUE(animator->GetBool("Die"));
  });

  Damage lethal(500);
  c->HitDamage(lethal);
  // All three entries are there when HitDamage returns, so death is handled inside the call and
  // not in a later frame.
  EXPECT_EQ(order, (std::vector<std::string>{"deactivated", "Character::Died", "Entity::Died"}));
  EXPECT_FALSE(c->LeftShootController()->IsShooting());
  EXPECT_FALSE(c->RightShootController()->IsShooting());

  // The trigger was only set during the hit; the animator needs frames to change state.
  Frames(2);
  EXPECT_EQ(animator->CurrentStateName(), "Dead");
  c->HitDamage(lethal);  // dead and inactive: nothing more is raised
  EXPECT_EQ(order.size(), 3u);
}

TEST_F(CharacterCombatTest, TheSkillOfferReadsTheCharactersSkillsAfresh) {
  Character* c = MakeCharacter();
  std::vector<Configuration::SkillTypeWeight> weights;
  for (T type : Skills::ALL_SKILL_TYPES) weights.emplace_back(type, 1);
  // Every type has a weight, but only the damage skill has an info entry.
  auto config = std::make_shared<const Configuration::SkillsConfig>(
      std::move(weights), std::vector<std::shared_ptr<const Skills::BaseSkillInfo>>{
                              std::make_shared<const Skills::SkillIncreasedDamageInfo>(0.1f, 0.2f, 0.3f)});
  const Skills::SkillFactory factory(config, Engine::Ref<Character>(c));

  // Asks the factory anew on each call, so a list cached from before the level-up would show.
  auto offersOf = [&factory](T type) {
    std::vector<int> levels;
    for (const auto& offer : factory.AvailableSkills())
      if (offer.type == type) levels.push_back(offer.level);
    return levels;
  };
  EXPECT_EQ(offersOf(T::IncreasedDamage), std::vector<int>{1});
  c->ApplySkill(factory.CreateSkill(T::IncreasedDamage));
  // The list is const but its pointers lead to changeable skills, so this levels up the
  // character's own copy and the offer moves from 1 to 2.
  c->AppliedSkills().front()->LevelUp();
  EXPECT_EQ(offersOf(T::IncreasedDamage), std::vector<int>{2});

  world.DestroyNow(c->Node());
  // The factory keeps only a reference to the character, and using it after the destruction
  // throws.
  EXPECT_THROW(factory.AvailableSkills(), Engine::NullReferenceError);
  EXPECT_THROW(Skills::SkillFactory(config, Engine::Ref<Character>()), Engine::ArgumentError);
}

}  // namespace
}  // namespace Corvane::Testing

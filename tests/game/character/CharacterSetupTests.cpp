// Setting the character up: health, start position and the two armed hands; swapping a hand's
// crossbow; unknown weapons.
#include <gtest/gtest.h>

#include <ostream>

#include "CharacterTestSupport.h"
#include "engine/core/Errors.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Corvane::Testing {
namespace {

using Gameplay::Characters::Character;
using Gameplay::Shooting::CrossbowView;
using Engine::Vec3;

// Reads back what Setup leaves behind: full health, the start position, and in each hand a
// crossbow model tied to a launcher with its weapon's cadence. The characters come from
// MakeCharacter, whose catalogue gives the hands different models and timings, so a mix-up between
// them shows. Further tests let the hands shoot, swap one crossbow and pass weapon names that the
// catalogue lacks. A swapped model goes away at the end of the frame, so the hand is counted after
// one more frame.
class CharacterSetupTest : public CharacterTest {
 protected:
  // Uses EXPECT because the fatal ASSERT macros do not compile in a function that returns a value.
  // An empty hand gives null, so callers that go on to use the result should check it first.
  static CrossbowView* OnlyCrossbowIn(Engine::SceneNode* hand) {
    EXPECT_EQ(hand->ChildCount(), 1);
    return hand->ChildCount() == 0 ? nullptr : hand->GetChild(0)->GetComponent<CrossbowView>();
  }
};

TEST_F(CharacterSetupTest, SetupMakesFullHealthAtTheStartPositionAndStaysInactive) {
  Options o;
  // Differs from the default of 100, so a bar or label that ignored the config would show.
  o.maxHp = 120;
  o.startPosition = {1, 0, -2};
  Character* c = MakeCharacter(o);
  EXPECT_FLOAT_EQ(c->HealthComponent()->Value(), 120.0f);
  EXPECT_FLOAT_EQ(c->HealthBar()->Node()->Find("Fill")->GetComponent<Engine::Image>()->FillAmount(), 1.0f);
  EXPECT_EQ(c->HealthBar()->Node()->Find("Label")->GetComponent<Engine::Text>()->GetText(), "120");
  EXPECT_EQ(c->CurrentPosition(), o.startPosition);
  EXPECT_FALSE(c->IsActive());
  EXPECT_FALSE(c->LeftShootController()->IsShooting());
  ASSERT_NE(c->GetStatsMultiplier(), nullptr);
  EXPECT_FLOAT_EQ(c->ShotDamageMultiplier(), 1.0f);
  // Starts at 0 where its two neighbours start at 1, so it is no plain factor: the next test still
  // finds each weapon's own shot interval.
  EXPECT_FLOAT_EQ(c->ShotsSpeedMultiplier(), 0.0f);
  EXPECT_FLOAT_EQ(c->BulletSpeedMultiplier(), 1.0f);
}

TEST_F(CharacterSetupTest, EachHandGetsItsWeaponsCrossbowLauncherAndCadence) {
  Character* c = MakeCharacter();
  struct Hand {
    Engine::SceneNode* root;
    Gameplay::Components::Launchers::DynamicShootController* shooter;
    Vec3 euler;  // the crossbow template's own rotation
    float interval;
    uint32_t ammo;
    float recharge;
  };
  // The numbers repeat the Left and Right entries of Catalogue, and the 20 degrees come from the
  // tilted crossbow's template. Change them together.
  const Hand hands[] = {{c->LeftHandRoot(), c->LeftShootController(), {0, 0, 20}, 0.25f, 2, 3.0f},
                        {c->RightHandRoot(), c->RightShootController(), {0, 0, 0}, 0.5f, 3, 4.0f}};
  for (const Hand& hand : hands) {
    SCOPED_TRACE(hand.root->Name());
    CrossbowView* crossbow = OnlyCrossbowIn(hand.root);
    ASSERT_NE(crossbow, nullptr);
    Engine::SceneNode* node = crossbow->Node();
    EXPECT_EQ(node->LocalPosition(), Vec3::Zero()) << "the template's own position is dropped";
    const Vec3 euler = node->LocalEulerAngles();
    EXPECT_NEAR(euler.z, hand.euler.z, 1e-3f) << "the template's own rotation stays";
    EXPECT_EQ(node->Layer(), CHARACTER_LAYER);
    // A crossbow template may lack this part, hence the condition. Where it exists, its own layer
    // 11 shows that Setup puts the character's layer on the model's root without passing it down
    // to the parts.
    if (Engine::SceneNode* limbs = node->Find("Limbs")) {
      EXPECT_EQ(limbs->Layer(), 11) << "parts keep their layers";
    }

    ASSERT_NE(hand.shooter->Launcher(), nullptr);
    EXPECT_EQ(hand.shooter->Launcher()->LaunchPivot(), crossbow->LaunchTransform());
    EXPECT_EQ(hand.shooter->Launcher()->OwnerLayer(), CHARACTER_LAYER);
    EXPECT_FLOAT_EQ(hand.shooter->CurrentShotsInterval(), hand.interval);
    EXPECT_EQ(hand.shooter->CurrentAmmoCount(), hand.ammo);
    EXPECT_FLOAT_EQ(hand.shooter->CurrentRechargingTime(), hand.recharge);
  }
}

TEST_F(CharacterSetupTest, AnActiveCharacterShootsFromBothCrossbows) {
  Character* c = MakeCharacter();
  c->Activate();
  Frames(3);
  EXPECT_GE(bulletsRoot->ChildCount(), 2);
  c->Deactivate();
  // Counted right after Deactivate. The comparison is for equality, so it would also fail if bolts
  // already fired left the bullets root during the wait.
  const int fired = bulletsRoot->ChildCount();
  Frames(600);
  EXPECT_EQ(bulletsRoot->ChildCount(), fired) << "an inactive character does not shoot";
}

TEST_F(CharacterSetupTest, ChangingACrossbowReplacesTheOldModelAtTheFrameEnd) {
  Character* c = MakeCharacter();
  // Kept before the swap, because afterwards the old model and the new one both hang under the
  // hand until the frame ends.
  Engine::SceneNode* old = c->LeftHandRoot()->GetChild(0);
  CrossbowView* fresh = c->ChangeCrossbowInLeftHand(Crossbow("Crossbows/Plain"));
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(old->IsDestroyQueued());
  EXPECT_EQ(fresh->Node()->Parent(), c->LeftHandRoot());
  Frames(1);
  EXPECT_EQ(OnlyCrossbowIn(c->LeftHandRoot()), fresh);
  EXPECT_EQ(OnlyCrossbowIn(c->RightHandRoot())->Node()->Name(), "Plain") << "the other hand is untouched";
}

struct BadWeaponCase {
  const char* name;
  const char* left;
  const char* right;
};

void PrintTo(const BadWeaponCase& c, std::ostream* os) { *os << c.name; }

class CharacterBadWeaponTest : public CharacterTest, public ::testing::WithParamInterface<BadWeaponCase> {};

TEST_P(CharacterBadWeaponTest, AWeaponTheCatalogueDoesNotKnowFailsTheSetup) {
  Options o;
  o.leftWeapon = GetParam().left;
  o.rightWeapon = GetParam().right;
  // The failure has to arrive as an exception: an error written to the log would fail the test in
  // the base TearDown.
  EXPECT_THROW(MakeCharacter(o), Engine::InvalidOperationError);
}

// UnknownRight pairs a valid left weapon with a bad right one, so both names are looked up.
// CaseMatters shows that "left" does not match "Left".
INSTANTIATE_TEST_SUITE_P(Character, CharacterBadWeaponTest,
                         ::testing::Values(BadWeaponCase{"UnknownLeft", "Nope", "Right"},
                                           BadWeaponCase{"UnknownRight", "Left", "Nope"},
                                           BadWeaponCase{"CaseMatters", "left", "Right"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Corvane::Testing

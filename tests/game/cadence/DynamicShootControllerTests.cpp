// A hand's shooter: the launcher made from the weapon's setting class, the weapon's cadence and
// the crossbow's muzzle as the launch point.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <typeindex>

#include "CadenceTestSupport.h"
#include "engine/core/Errors.h"
#include "game/gameplay/shooting/CrossbowView.h"
#include "game/gameplay/shooting/controllers/DynamicShootController.h"
#include "game/gameplay/shooting/launchers/AutoNearestTargetLauncher.h"
#include "game/gameplay/shooting/launchers/DiagonalBurstLauncher.h"
#include "game/gameplay/shooting/launchers/ForwardByCurveLauncher.h"

namespace Corvane::Testing {
namespace {

namespace L = Gameplay::Components::Launchers;
using Configuration::WeaponConfigDTO;

// Adds nothing to its base, so it shows that a subclass of a supported setting still gets the
// launcher of that setting; a lookup by exact class would miss it.
struct DerivedHomingSetting : L::Settings::AutoNearestTargetLauncherSetting {};

// Derives straight from the base setting and from none of the three that have a launcher, so the
// hand finds no match for it.
struct UnknownSetting : L::Abstract::BaseLauncherSetting {
  std::shared_ptr<L::Abstract::BaseLauncherSetting> Clone() const override {
    return std::make_shared<UnknownSetting>(*this);
  }
};

class HandTest : public CadenceTest {
 protected:
  void SetUp() override {
    // Entity and root are set before the commit, so both references are in place when the hand is
    // created. The hand sits on the character's node while launchers belong on the child node,
    // which lets the test tell the two nodes apart.
    Engine::World::BuildScope scope(world);
    Engine::SceneNode* node = world.CreateNode("Character");
    node->SetLayer(7);
    entity = node->AddComponent<CadenceEntity>();
    root = world.CreateNode("LeftHand", node);
    hand = node->AddComponent<L::DynamicShootController>();
    hand->SetEntity(entity);
    hand->SetRootLauncher(root);
    scope.Commit();
  }

  Engine::SceneNode* root = nullptr;
  L::DynamicShootController* hand = nullptr;
};

// A row holds a factory and not a ready setting because the test changes the bullet speed: each
// run gets its own object. The expected class is kept as a type_index, which can be copied and
// compared by value.
struct LauncherCase {
  const char* name;
  std::function<std::shared_ptr<L::Abstract::BaseLauncherSetting>()> make;
  std::type_index launcher;
};

class HandLauncherChoice : public HandTest, public ::testing::WithParamInterface<LauncherCase> {};

TEST_P(HandLauncherChoice, AddsTheLauncherOfTheSettingClassWithTheWeaponsOwnRecord) {
  auto setting = GetParam().make();
  setting->bulletSpeed = 42.0f;
  const WeaponConfigDTO weapon("Bow", setting, 0.25f, 4, 1.5f);
  hand->ChangeLauncher(weapon);

  L::Abstract::BaseLauncher* launcher = hand->Launcher();
  // Stops here on null, since the next line dereferences the launcher; typeid on the dereferenced
  // pointer then gives the class of the object itself, not the base class.
  ASSERT_NE(launcher, nullptr);
  EXPECT_EQ(std::type_index(typeid(*launcher)), GetParam().launcher);
  EXPECT_EQ(launcher->Node(), root);
  EXPECT_EQ(launcher->BulletSpeed(), 42.0f);
  setting->bulletSpeed = 43.0f;  // shared, not copied
  EXPECT_EQ(launcher->BulletSpeed(), 43.0f);

  EXPECT_EQ(hand->CurrentLauncher(), launcher);
  // The values come back in the order the weapon took them: interval 0.25, ammunition 4, recharge
  // 1.5. Both fractions are exact in binary, so plain equality works.
  EXPECT_EQ(hand->CurrentShotsInterval(), 0.25f);
  EXPECT_EQ(hand->CurrentAmmoCount(), 4u);
  EXPECT_EQ(hand->CurrentRechargingTime(), 1.5f);
  EXPECT_EQ(launcher->OwnerLayer(), 7);
}

INSTANTIATE_TEST_SUITE_P(
    Hand, HandLauncherChoice,
    ::testing::Values(
        LauncherCase{"Homing", [] { return std::make_shared<L::Settings::AutoNearestTargetLauncherSetting>(); },
                     typeid(L::AutoNearestTargetLauncher)},
        LauncherCase{"DerivedHoming", [] { return std::make_shared<DerivedHomingSetting>(); },
                     typeid(L::AutoNearestTargetLauncher)},
        LauncherCase{"Curve", [] { return std::make_shared<L::Settings::ForwardByCurveLauncherSetting>(); },
                     typeid(L::ForwardByCurveLauncher)},
        LauncherCase{"Diagonal", [] { return std::make_shared<L::Settings::DiagonalBurstLauncherSetting>(); },
                     typeid(L::DiagonalBurstLauncher)}),
    [](const auto& info) { return std::string(info.param.name); });

// One weapon has a setting of an unknown class, the other has no setting. Both run on the same
// hand, and after each throw it must still have no launcher and an ammunition count of 0, so the
// first weapon's 4 shots must not be taken over before the setting is rejected.
TEST_F(HandTest, UnsupportedOrMissingSettingAddsNothing) {
  for (const WeaponConfigDTO& weapon :
       {WeaponConfigDTO("Odd", std::make_shared<UnknownSetting>(), 0.25f, 4, 1.5f), WeaponConfigDTO("Empty")}) {
    SCOPED_TRACE(weapon.WeaponName());
    EXPECT_THROW(hand->ChangeLauncher(weapon), Engine::NotSupportedError);
    EXPECT_EQ(root->GetComponent<L::Abstract::BaseLauncher>(), nullptr);
    EXPECT_EQ(hand->Launcher(), nullptr);
    EXPECT_EQ(hand->CurrentAmmoCount(), 0u);
  }
}

TEST_F(HandTest, BulletsLeaveFromTheCrossbowMuzzle) {
  hand->ChangeLauncher(WeaponConfigDTO("Bow", std::make_shared<L::Settings::ForwardByCurveLauncherSetting>()));
  Engine::SceneNode* crossbowNode = world.CreateNode("Crossbow", root);
  Engine::SceneNode* muzzle = world.CreateNode("Muzzle", crossbowNode);
  auto* crossbow = crossbowNode->AddComponent<Gameplay::Shooting::CrossbowView>();
  crossbow->SetLaunchTransform(muzzle);
  // The launcher has to exist by now, because the muzzle becomes the launch point of the launcher
  // the hand currently holds.
  hand->SetupLaunchPivot(*crossbow);
  EXPECT_EQ(hand->Launcher()->LaunchPivot(), muzzle);
}

}  // namespace
}  // namespace Corvane::Testing

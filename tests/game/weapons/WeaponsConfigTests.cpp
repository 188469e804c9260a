/*
 * Covers the weapon catalogue in two ways: name lookup on catalogues built in code, and content
 * read from the test data directory. The content fixture points the asset root at a good catalogue
 * before each test and clears the assets afterwards. One test then switches the root to a broken
 * catalogue, where a plain load stops at a repeated name with an error, while the validator
 * carries on and gathers its findings in a report.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetValidator.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ContentError.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/SceneNode.h"
#include "game/config/WeaponsConfig.h"
#include "game/gameplay/shooting/CrossbowView.h"
#include "game/gameplay/shooting/launchers/settings/AutoNearestTargetLauncherSetting.h"
#include "game/gameplay/shooting/launchers/settings/DiagonalBurstLauncherSetting.h"
#include "game/gameplay/shooting/launchers/settings/ForwardByCurveLauncherSetting.h"
#include "support/TestWorld.h"

namespace {

// A setting of a launcher no hand can carry (an enemy's, say), for the content check.
class UnmountedLauncherSetting : public Corvane::Gameplay::Components::Launchers::Abstract::BaseLauncherSetting {
  ENGINE_REFLECTED(UnmountedLauncherSetting);

 public:
  // Copies through the concrete type; copying as the base class would lose which setting this is.
  std::shared_ptr<BaseLauncherSetting> Clone() const override { return std::make_shared<UnmountedLauncherSetting>(*this); }
};
ENGINE_REFLECT(UnmountedLauncherSetting) {
  type.Base<Corvane::Gameplay::Components::Launchers::Abstract::BaseLauncherSetting>();
}

using Corvane::Configuration::WeaponConfigDTO;
using Corvane::Configuration::WeaponsConfig;
namespace Launchers = Corvane::Gameplay::Components::Launchers::Settings;

std::filesystem::path WeaponsData() { return std::filesystem::path(CORVANE_TEST_DATA_DIR) / "weapons"; }

TEST(WeaponsConfigTest, LookupByNameIsExactAndTakesTheFirstMatch) {
  // The two "Viper" records are told apart by their burst size.
  WeaponsConfig config({WeaponConfigDTO("Wasp"), WeaponConfigDTO("Viper", nullptr, 0.1f, 3),
                        WeaponConfigDTO("viper", nullptr, 0.1f, 4), WeaponConfigDTO("Viper", nullptr, 0.1f, 5)});
  // Comparing addresses shows that the lookup returns the catalogue's own record, and the one at
  // index 1 rather than its namesake at index 3.
  EXPECT_EQ(&config.GetWeaponDataByName("Viper"), &config.Weapons()[1]);
  EXPECT_EQ(config.GetWeaponDataByName("Viper").AmmoCount(), 3u);
  EXPECT_EQ(config.GetWeaponDataByName("viper").AmmoCount(), 4u) << "letter case makes another weapon";
  // A repeated name is listed once, and the lower-case spelling does not count as a repeat.
  EXPECT_EQ(config.DuplicateWeaponNames(), std::vector<std::string>{"Viper"});

  // These fail for different reasons: letter case, a trailing space that is not trimmed, an empty
  // name, and a name that is simply absent.
  for (const char* missing : {"VIPER", "Viper ", "", "Hornet"}) {
    SCOPED_TRACE(missing);
    try {
      config.GetWeaponDataByName(missing);
      ADD_FAILURE() << "found";
    } catch (const Engine::InvalidOperationError& e) {
      // The message must hold the name in quotes, which keeps the trailing space and the empty
      // name readable.
      EXPECT_NE(std::string(e.what()).find(std::string("\"") + missing + "\""), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(WeaponsConfig().GetWeaponDataByName("Wasp"), Engine::InvalidOperationError);
}

TEST(WeaponsConfigTest, ListLabel) {
  WeaponConfigDTO weapon("Wasp");
  EXPECT_EQ(weapon.ArrayItemNameDefault(), "Weapon");
  // With no item name the label falls back to the default, not to the weapon's own name "Wasp".
  EXPECT_EQ(weapon.DisplayName(), "Weapon");
  weapon.itemName = "Starter";
  EXPECT_EQ(weapon.DisplayName(), "Starter");
}

class WeaponsContentTest : public Corvane::Testing::WorldTest {
 protected:
  // The asset root is global state, so it is set for each test and cleared afterwards rather than
  // left for whichever test runs next.
  void SetUp() override { Engine::Assets::SetRootDirectory(WeaponsData() / "catalogue"); }
  void TearDown() override { Engine::Assets::Clear(); }
};

TEST_F(WeaponsContentTest, TheSampleCatalogueLoadsEveryField) {
  // Has to exist before the load, so that the check at the end also covers warnings raised while
  // reading the content.
  Engine::CapturingLogSink log;
  auto config = Engine::Assets::Load<WeaponsConfig>("Configs/WeaponsConfig");
  const auto& weapons = config->Weapons();
  // An assertion that ends the test here, because the fixed indexes below, up to 6, need all seven
  // records.
  ASSERT_EQ(weapons.size(), 7u);
  const std::vector<std::string> names{"Sparrow", "Hornet", "Falcon", "Wasp", "Raven", "Kestrel", "Bolt"};
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(weapons[i].WeaponName(), names[i]);
    // This also proves the name unique up to here: had an earlier record carried it, the lookup
    // would return that one's address.
    EXPECT_EQ(&config->GetWeaponDataByName(names[i]), &weapons[i]);
    EXPECT_TRUE(weapons[i].CrossbowPrefab());
    EXPECT_NE(weapons[i].LauncherSetting(), nullptr);
  }

  const WeaponConfigDTO& falcon = weapons[2];
  EXPECT_EQ(falcon.DisplayName(), "Falcon (fan)");
  EXPECT_EQ(weapons[3].DisplayName(), "Weapon");
  EXPECT_FLOAT_EQ(falcon.ShotsInterval(), 0.2f);
  EXPECT_EQ(falcon.AmmoCount(), 2u);
  EXPECT_FLOAT_EQ(falcon.RechargingTime(), 1.0f);
  EXPECT_EQ(falcon.View().Level(), 2);
  EXPECT_EQ(falcon.View().CpCount(), 260);
  EXPECT_EQ(falcon.View().StarBust(), 2);
  EXPECT_EQ(falcon.View().Rare(), 1);
  EXPECT_EQ(falcon.View().Color(), Engine::Rgba::FromBytes(0x5D, 0xAD, 0xE2));
  EXPECT_EQ(falcon.View().Icon().path, "UI/Weapons/Falcon");
  EXPECT_EQ(falcon.View().OpenedPosition(), Engine::Vec3(-0.5f, -0.5f, -0.5f)) << "left out: the default";
  EXPECT_EQ(weapons[6].View().OpenedPosition(), Engine::Vec3(0.0f, 1.5f, -2.0f));

  // Each record keeps the setting class its content names.
  EXPECT_NE(std::dynamic_pointer_cast<const Launchers::AutoNearestTargetLauncherSetting>(weapons[0].LauncherSetting()),
            nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<const Launchers::ForwardByCurveLauncherSetting>(weapons[1].LauncherSetting()),
            nullptr);
  auto fan = std::dynamic_pointer_cast<const Launchers::DiagonalBurstLauncherSetting>(weapons[2].LauncherSetting());
  // The cast gives null when the record holds another setting class, so the test must stop before
  // reading the fan's fields.
  ASSERT_NE(fan, nullptr);
  EXPECT_EQ(fan->CountBullets(), 5);
  EXPECT_EQ(fan->SideAngleValue(), 20);
  EXPECT_FLOAT_EQ(weapons[4].LauncherSetting()->BulletSpeed(), 18.0f);
  EXPECT_FLOAT_EQ(weapons[4].LauncherSetting()->BulletDamage(), 22.0f);

  // The crossbow model brings its muzzle along.
  auto* crossbow = weapons[4].CrossbowPrefab().Instantiate();
  ASSERT_NE(crossbow, nullptr);
  // Both pointers are asserted one after the other, since the name check below goes through each
  // of them.
  ASSERT_NE(crossbow->LaunchTransform(), nullptr);
  EXPECT_EQ(crossbow->LaunchTransform()->Name(), "Muzzle");

  EXPECT_TRUE(config->DuplicateWeaponNames().empty());
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning) + log.Count(Engine::LogLevel::Error), 0);
}

TEST_F(WeaponsContentTest, TheContentCheckReportsWhatLeavesAWeaponUnusable) {
  // Runs on the good catalogue chosen in SetUp. An empty report here means that the problems found
  // after the switch come from the broken content.
  Engine::ValidationReport clean = Engine::AssetValidator::Run();
  EXPECT_TRUE(clean.problems.empty()) << clean.ToString();

  Engine::Assets::SetRootDirectory(WeaponsData() / "broken");
  {
    // A plain load in the game logs nothing, but refuses a name given twice.
    Engine::CapturingLogSink log;
    // The load fails at the second record, whose name repeats that of record 0. The error points
    // to the later of the two by its JSON path, and the detail text names the earlier one.
    try {
      Engine::Assets::Load<WeaponsConfig>("WeaponsConfig");
      ADD_FAILURE() << "a catalogue that repeats a name loaded";
    } catch (const Engine::ContentError& e) {
      EXPECT_EQ(e.File(), "WeaponsConfig.json");
      EXPECT_EQ(e.JsonPath(), "/weapons/1/weaponName");
      EXPECT_NE(e.Detail().find("\"Sparrow\" is already weapon 0's"), std::string::npos) << e.Detail();
    }
    EXPECT_EQ(log.Entries().size(), 0u);
  }
  // The earlier failed load does not stand in the way: the validator goes past the repeated name
  // and still reports on weapons 2, 3 and 4.
  Engine::ValidationReport report = Engine::AssetValidator::Run();
  // Counts problems of one severity in this file whose message contains the text, so the wording
  // around it may change. Expecting exactly 1 also catches a problem reported twice.
  auto count = [&report](Engine::LogLevel severity, const std::string& text) {
    return std::count_if(report.problems.begin(), report.problems.end(), [&](const Engine::ValidationProblem& p) {
      return p.severity == severity && p.file == "WeaponsConfig.json" && p.message.find(text) != std::string::npos;
    });
  };
  EXPECT_EQ(count(Engine::LogLevel::Error, "5 weapons listed"), 1);
  EXPECT_EQ(count(Engine::LogLevel::Error, "weapon 2 (\"Unarmed\") has no launcher setting"), 1);
  EXPECT_EQ(count(Engine::LogLevel::Error, "weapon 3 (\"\") has no name"), 1);
  EXPECT_EQ(count(Engine::LogLevel::Error, "weapon 3 (\"\") has no crossbow model"), 1);
  EXPECT_EQ(count(Engine::LogLevel::Error, "weapon 4 (\"Mortar\") has a launcher setting no hand launcher takes"), 1);
  // The repeated name is looked for by its JSON path, the same one the plain load gave, and not by
  // its message.
  EXPECT_TRUE(std::any_of(report.problems.begin(), report.problems.end(), [](const Engine::ValidationProblem& p) {
    return p.severity == Engine::LogLevel::Error && p.file == "WeaponsConfig.json" && p.jsonPath == "/weapons/1/weaponName";
  })) << report.ToString();
  // A fan of one bolt with the automatic spacing turns its only bolt a quarter turn to the left.
  EXPECT_EQ(count(Engine::LogLevel::Warning, "weapon 1 (\"Sparrow\") fires its single bolt -90 degrees off the forward axis"),
            1);
  // Seven is the sum of the checks above: five counted errors, the repeated name and the one
  // warning. A further finding would fail here even though no check above looks for it.
  EXPECT_EQ(report.problems.size(), 7u) << report.ToString();
}

}  // namespace

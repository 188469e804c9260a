/*
 * Checks the single installed set of developer options with its panel page, and the options'
 * control over a play area's z. Installing and uninstalling change state shared by the whole
 * process, so the fixture uninstalls after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/platform/sdl/DevPanelRegistry.h"
#include "game/debug/DeveloperOptions.h"
#include "game/debug/DeveloperOptionsPage.h"
#include "support/TestWorld.h"
#include "ZoneTestSupport.h"

namespace {

using Corvane::Debug::DeveloperOptions;
using Corvane::Debug::DeveloperOptionsPage;

class DeveloperOptionsTest : public Corvane::Testing::WorldTest {
 protected:
  void TearDown() override { DeveloperOptions::Uninstall(); }
};

int GamePages() {
  const auto& pages = Engine::DevPanelRegistry::Pages();
  return static_cast<int>(std::count_if(pages.begin(), pages.end(), [](const Engine::DevPanelPage& p) {
    return p.title == DeveloperOptionsPage::TITLE;
  }));
}

TEST_F(DeveloperOptionsTest, InstallCreatesOneInstanceWithItsPanelPage) {
  EXPECT_EQ(DeveloperOptions::Current(), nullptr);
  DeveloperOptions& options = DeveloperOptions::Install();
  EXPECT_EQ(DeveloperOptions::Current(), &options);
  // A second Install returns the same object and, as the next line shows, adds no second page.
  EXPECT_EQ(&DeveloperOptions::Install(), &options);
  EXPECT_EQ(GamePages(), 1);
  EXPECT_FLOAT_EQ(options.JoystickMultiplexer(), 100.0f);

  DeveloperOptions::Uninstall();
  EXPECT_EQ(DeveloperOptions::Current(), nullptr);
  EXPECT_EQ(GamePages(), 0);
}

TEST_F(DeveloperOptionsTest, ZReadsThePlayAreaAndWritesItInTenths) {
  DeveloperOptions options;
  // Without a level there is nothing to read or move.
  EXPECT_FLOAT_EQ(options.Z(), 0.0f);
  options.SetZ(30);

  auto* zone = Corvane::Testing::MakeZone(world, {3, 1, 7});
  options.SetupLevel(zone);
  EXPECT_EQ(options.ActiveGameZoneTransform(), zone->Node());
  EXPECT_FLOAT_EQ(options.Z(), 7.0f);
  options.SetZ(50);
  // Reading is in whole units but writing is in tenths, so 50 becomes z 5. Writing also replaces
  // the whole position: the former x 3 and y 1 become 0.
  EXPECT_EQ(zone->Node()->Position(), Engine::Vec3(0, 0, 5));
  EXPECT_FLOAT_EQ(options.Z(), 5.0f);

  world.Destroy(zone->Node());
  Frames(1);
  EXPECT_FALSE(options.HasActiveGameZone());
  EXPECT_FLOAT_EQ(options.Z(), 0.0f);
  // With the zone destroyed this must do nothing, just as before SetupLevel.
  options.SetZ(10);
}

}  // namespace

/*
 * Loads collision-layer settings from JSON files and checks both the names and the matrix of
 * layers that meet. Each test writes its JSON to a temporary file or uses the default settings,
 * calls PhysicsLayers::Load or LoadDefault, then reads the result back through Layers and
 * PhysicsLayers. Those tables are static state shared by all tests in the process, so the fixture
 * resets them before and after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Errors.h"
#include "engine/core/Layers.h"
#include "engine/physics/PhysicsLayers.h"

using namespace Engine;

namespace {

class LayersFileTest : public ::testing::Test {
 protected:
  void SetUp() override { PhysicsLayers::Reset(); }
  void TearDown() override {
    PhysicsLayers::Reset();
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path Write(const std::string& text) {
    std::filesystem::create_directories(dir_);
    std::filesystem::path file = dir_ / ("layers" + std::to_string(files_++) + ".json");
    // The temporary stream closes at the end of this statement, so the text is on disk before Load
    // opens the file.
    std::ofstream(file) << text;
    return file;
  }

 private:
  // The test's name is part of the directory, so one test's remove_all does not delete another
  // test's files.
  std::filesystem::path dir_ = std::filesystem::temp_directory_path() /
                               ("corvane-layers-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  // Numbers the files within one test: layers0.json, layers1.json and so on, so a later Write does
  // not overwrite an earlier file.
  int files_ = 0;
};

TEST_F(LayersFileTest, LoadsNamesByNumberAndOnlyTheListedPairsMeet) {
  PhysicsLayers::Load(Write(R"({
    "layers": { "0": "Default", "8": "Character", "9": "Enemy", "31": "Last" },
    "collisions": [ ["Character", "Enemy"], ["Last", "Last"] ]
  })"));
  EXPECT_EQ(Layers::NameToLayer("Character"), 8);
  EXPECT_EQ(Layers::LayerToName(31), "Last");
  // A number without a name gives an empty string, not an error.
  EXPECT_EQ(Layers::LayerToName(5), "");
  EXPECT_TRUE(PhysicsLayers::Collide(8, 9));
  EXPECT_TRUE(PhysicsLayers::Collide(9, 8));
  EXPECT_TRUE(PhysicsLayers::Collide(31, 31));
  // A layer meets itself only when paired with itself: "Last" is, "Character" is not.
  EXPECT_FALSE(PhysicsLayers::Collide(8, 8));
  EXPECT_FALSE(PhysicsLayers::Collide(0, 0));
  // Compares the whole set, so an extra layer in the mask would fail too.
  EXPECT_EQ(PhysicsLayers::CollisionMask(8), LayerSet::Of(9));
  EXPECT_EQ(PhysicsLayers::CollisionMask(31), LayerSet::Of(31));
}

// Load is all or nothing: a rejected file must leave the earlier names and pairs in force.
TEST_F(LayersFileTest, AFaultyFileIsReportedAndChangesNothing) {
  PhysicsLayers::Load(Write(R"({ "layers": { "4": "Kept" }, "collisions": [] })"));
  struct Case {
    const char* text;
    const char* message;
  };
  // Each message starts with the path to the faulty value: /collisions/0/1 is the second name of
  // the first pair, here "B", which no layer has.
  const Case cases[] = {
      {"{ not json", "/: expected a JSON document"},
      {R"([1, 2])", "/: expected an object"},
      {R"({ "collisions": [] })", "/layers: expected an object of layer names by number"},
      {R"({ "layers": { "32": "Far" }, "collisions": [] })", "/layers/32: expected a layer number from 0 to 31"},
      {R"({ "layers": { "x1": "Odd" }, "collisions": [] })", "/layers/x1: expected a layer number"},
      {R"({ "layers": { "1": "" }, "collisions": [] })", "/layers/1: expected a non-empty layer name"},
      {R"({ "layers": { "1": "A", "2": "A" }, "collisions": [] })", "/layers/2: expected a name not already given to layer 1"},
      {R"({ "layers": { "1": "A" } })", "/collisions: expected an array"},
      {R"({ "layers": { "1": "A" }, "collisions": [ ["A"] ] })", "/collisions/0: expected a pair of layer names"},
      {R"({ "layers": { "1": "A" }, "collisions": [ ["A", "B"] ] })", "/collisions/0/1: expected the name of a layer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::filesystem::path file = Write(c.text);
    try {
      PhysicsLayers::Load(file);
      // Without this, a faulty file that loads without throwing would go unnoticed.
      ADD_FAILURE() << "loaded";
    } catch (const ArgumentError& e) {
      std::string message = e.what();
      EXPECT_NE(message.find(file.string()), std::string::npos) << message;
      EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
    EXPECT_EQ(Layers::NameToLayer("Kept"), 4);
    EXPECT_FALSE(PhysicsLayers::Collide(4, 4));
  }
  // A file that cannot be found raises the same error type as one with bad content.
  EXPECT_THROW(PhysicsLayers::Load(std::filesystem::path("/nonexistent/Layers.json")), ArgumentError);
  EXPECT_EQ(Layers::NameToLayer("Kept"), 4);
}

TEST_F(LayersFileTest, TheShippedFileKeepsEachSidesBulletsApart) {
  PhysicsLayers::LoadDefault();
  int character = Layers::NameToLayer("Character");
  int enemy = Layers::NameToLayer("Enemy");
  int volume = Layers::NameToLayer("TriggerVolume");
  // The names must resolve to real layer numbers before Collide can be asked about them, so a
  // negative result ends the test.
  ASSERT_GE(character, 0);
  ASSERT_GE(enemy, 0);
  ASSERT_GE(volume, 0);
  EXPECT_EQ(Layers::NameToLayer("Default"), 0);
  EXPECT_TRUE(PhysicsLayers::Collide(character, enemy));
  EXPECT_TRUE(PhysicsLayers::Collide(character, volume));
  EXPECT_TRUE(PhysicsLayers::Collide(enemy, volume));
  // Bullets carry their shooter's layer: a side's own bullets never test against each other.
  EXPECT_FALSE(PhysicsLayers::Collide(character, character));
  EXPECT_FALSE(PhysicsLayers::Collide(enemy, enemy));
}

}  // namespace

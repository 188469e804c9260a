/*
 * Tests the component that gives a player weapons: the starting pair at setup, a random draw among
 * weapons not yet owned, and a claim that adds the drawn weapon to the record and saves it. The
 * fixture puts a fake controller and the component on one scene node, directs the global
 * preferences to a temporary store and counts saves through recorded analytics. The calls build on
 * each other: Setup comes first, then a draw, then the claim, and a call made too early throws.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/TempDir.h"
#include "game/analytics/RecordingAnalytics.h"
#include "game/config/WeaponsConfig.h"
#include "game/core/IMeta.h"
#include "game/gameplay/weapons/WeaponsAdder.h"
#include "game/model/Player.h"
#include "game/utils/Prefs.h"
#include "support/TestWorld.h"

namespace {

using Corvane::AnalyticsSystems::RecordingAnalytics;
using Corvane::Configuration::WeaponConfigDTO;
using Corvane::Configuration::WeaponsAdder;
using Corvane::Configuration::WeaponsConfig;
using Corvane::Model::Player;
using Corvane::Utils::Prefs;
using CallKind = RecordingAnalytics::CallKind;
using Names = std::vector<std::string>;

// The application controller as the granter sees it: a scene component holding the record.
class FakeMeta : public Engine::Component, public Corvane::Core::IMeta {
 public:
  // Player() hands out a reference to this record, so what the component changes is visible here
  // at once, and tests can alter it between calls.
  Corvane::Model::Player record;

  Corvane::Model::Player& Player() override { return record; }
  Engine::Camera* MainCamera() const override { return nullptr; }
  void TutorialCompleted() override {}
  void StartGame(int) override {}
  void FinishGame(bool, int) override {}
  void GoToMenu() override {}
  void LeaveGame() override {}
};

// Names follow the index, so an expectation such as W3 also tells the position: the fourth record.
std::shared_ptr<const WeaponsConfig> Catalogue(int count) {
  std::vector<WeaponConfigDTO> weapons;
  for (int i = 0; i < count; ++i) weapons.emplace_back("W" + std::to_string(i));
  return std::make_shared<const WeaponsConfig>(std::move(weapons));
}

class WeaponsAdderTest : public Corvane::Testing::WorldTest {
 protected:
  // previousStore_ is declared after store, so store is already built when it becomes the global
  // one. SetGlobal returns the store it replaces, kept for the destructor.
  WeaponsAdderTest() : previousStore_(Engine::PrefsStore::SetGlobal(&store)) {
    Engine::SceneNode* node = world.CreateNode("Meta");
    meta = node->AddComponent<FakeMeta>();
    adder = node->AddComponent<WeaponsAdder>();
    // A fixed seed makes the random draws the same in each run.
    Engine::Random::Global().Seed(20240611);
  }
  // The destructor body runs before the members are destroyed, so the global pointer leaves this
  // store while it still exists.
  ~WeaponsAdderTest() override { Engine::PrefsStore::SetGlobal(previousStore_); }

  Player& player() { return meta->record; }
  // The record as stored, or nothing when nothing was ever saved.
  std::string Stored() const { return store.GetString(Prefs::PlayerDataKey, "<nothing saved>"); }
  // A save is counted by the user profile report that goes out with it.
  int Saves() const { return analytics.CountOf(CallKind::ReportUserProfile); }
  void Own(Names names) { player().WeaponsNameList = std::move(names); }

  // Must stay above store, which works in this directory: members are built in this order and
  // destroyed in reverse, so the store goes before its directory.
  Corvane::Testing::TempDir dir;
  Engine::PrefsStore store{dir.Path()};
  RecordingAnalytics analytics;
  FakeMeta* meta = nullptr;
  WeaponsAdder* adder = nullptr;
  // Seven is the smallest catalogue that can supply the starting pair, which sits at indexes 3 and
  // 6.
  std::shared_ptr<const WeaponsConfig> catalogue = Catalogue(7);

 private:
  Engine::PrefsStore* previousStore_;
};

TEST_F(WeaponsAdderTest, SetupGivesTheStartingPairOnlyToPlayersWithFewerThanTwoWeapons) {
  struct Case {
    const char* what;
    Names ownedBefore;
    Names ownedAfter;
    const char* left;
    const char* right;
    bool saved;
  };
  // Setup appends whichever of W3 and W6 is not owned, then puts the first two list entries in the
  // hands. With W0 owned the list becomes W0, W3, W6, so the hands get W0 and W3 and the last
  // weapon stays unequipped. With W6 owned only W3 is added.
  const Case cases[] = {
      {"new player", {}, {"W3", "W6"}, "W3", "W6", true},
      {"one weapon", {"W0"}, {"W0", "W3", "W6"}, "W0", "W3", true},
      {"owns the 7th already", {"W6"}, {"W6", "W3"}, "W6", "W3", true},
      {"two weapons", {"W1", "W0"}, {"W1", "W0"}, "W0", "W1", false},
      {"three weapons", {"W5", "W2", "W4"}, {"W5", "W2", "W4"}, "W0", "W1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The store, the analytics and the record outlive one pass of the loop. Without clearing them,
    // a save made for an earlier case would count against the ones that expect none.
    store.DeleteAll();
    analytics.Clear();
    meta->record = Player();
    Own(c.ownedBefore);
    // Hands set beforehand show that a player left alone keeps them.
    player().SetWeaponNameLeftHand("W0");
    player().SetWeaponNameRightHand("W1");

    adder->Setup(meta, catalogue);

    EXPECT_EQ(player().WeaponsNameList, c.ownedAfter);
    EXPECT_EQ(player().WeaponNameLeftHand(), c.left);
    EXPECT_EQ(player().WeaponNameRightHand(), c.right);
    EXPECT_EQ(Saves(), c.saved ? 1 : 0);
    // Comparing with the final record shows that the save came after both the list and the hands
    // were set.
    EXPECT_EQ(Stored(), c.saved ? player().ToJson() : "<nothing saved>");
    EXPECT_EQ(adder->PickedWeapon(), nullptr);
  }
}

TEST_F(WeaponsAdderTest, SetupRejectsWhatCannotEquipAPlayer) {
  // Too small a catalogue fails before the record changes.
  EXPECT_THROW(adder->Setup(meta, Catalogue(6)), Engine::IndexOutOfRangeError);
  // Six weapons end at index 5, so W3 could be found but the weapon at index 6 could not. The
  // empty list shows that W3 was not added on its own before the failure.
  EXPECT_TRUE(player().WeaponsNameList.empty());
  EXPECT_EQ(player().WeaponNameLeftHand(), "");
  EXPECT_EQ(Saves(), 0);
  // ... but a player already equipped needs no starting pair from it.
  Own({"W0", "W1"});
  EXPECT_NO_THROW(adder->Setup(meta, Catalogue(2)));

  // A starting pair that shares one name cannot fill two hands: refused, the record as it was.
  Own({});
  std::vector<WeaponConfigDTO> twins;
  // Indexes 3 and 6 are the ones the starting pair is read from, so giving both the same name
  // yields one distinct weapon for two hands.
  for (int i = 0; i < 7; ++i) twins.emplace_back(i == 3 || i == 6 ? "Twin" : "W" + std::to_string(i));
  EXPECT_THROW(adder->Setup(meta, std::make_shared<const WeaponsConfig>(std::move(twins))), Engine::InvalidOperationError);
  EXPECT_TRUE(player().WeaponsNameList.empty());
  EXPECT_EQ(player().WeaponNameLeftHand(), "");
  EXPECT_EQ(Saves(), 0);

  EXPECT_THROW(adder->Setup(meta, nullptr), Engine::ArgumentError);
  EXPECT_THROW(adder->Setup(nullptr, catalogue), Engine::ArgumentError);
  // Implements the interface without being an engine component, unlike FakeMeta. Setup needs the
  // controller to be a scene object as well and refuses one that is not.
  struct NotASceneObject : Corvane::Core::IMeta {
    Corvane::Model::Player record;
    Corvane::Model::Player& Player() override { return record; }
    Engine::Camera* MainCamera() const override { return nullptr; }
    void TutorialCompleted() override {}
    void StartGame(int) override {}
    void FinishGame(bool, int) override {}
    void GoToMenu() override {}
    void LeaveGame() override {}
  } loose;
  EXPECT_THROW(adder->Setup(&loose, catalogue), Engine::ArgumentError);
}

TEST_F(WeaponsAdderTest, TheDrawPicksAmongTheWeaponsNotOwnedAndEveryOneCanComeUp) {
  adder->Setup(meta, catalogue);
  // Replaces the list after Setup; the draw reads the record at the time of the call, so four
  // names are left to choose from.
  Own({"W3", "W6", "W0"});
  std::set<std::string> drawn;
  // With an even draw among four, the chance of missing a given weapon 200 times is 0.75^200,
  // about 1 in 10^25.
  for (int i = 0; i < 200; ++i) {
    const WeaponConfigDTO* next = adder->GetNextWeaponConfigDTO();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(adder->PickedWeapon(), next);
    drawn.insert(next->WeaponName());
  }
  EXPECT_EQ(drawn, (std::set<std::string>{"W1", "W2", "W4", "W5"}));
  // The pick is the catalogue's own record, not a copy.
  const WeaponConfigDTO* next = adder->GetNextWeaponConfigDTO();
  // The pointer leads into the catalogue, so it is valid only while the catalogue lives; the
  // fixture's shared pointer sees to that.
  EXPECT_EQ(next, &catalogue->GetWeaponDataByName(next->WeaponName()));
}

TEST_F(WeaponsAdderTest, WithOneWeaponLeftThatIsAlwaysTheOne) {
  adder->Setup(meta, catalogue);
  Own({"W0", "W1", "W2", "W3", "W5", "W6"});
  // Drawing alone adds nothing to the record, so W4 remains the single candidate through all the
  // repeats.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(adder->GetNextWeaponConfigDTO()->WeaponName(), "W4");
}

TEST_F(WeaponsAdderTest, WithEveryWeaponOwnedTheLastPickComesBackWithoutADraw) {
  adder->Setup(meta, catalogue);
  Own({"W0", "W1", "W2", "W3", "W4", "W5", "W6"});
  // Copying the generator keeps its state. If no draw is made, the copy and the global one give
  // the same next number; since that comparison advances the global one, a fresh copy is taken
  // further down.
  Engine::Random before = Engine::Random::Global();
  EXPECT_EQ(adder->GetNextWeaponConfigDTO(), nullptr) << "nothing picked since Setup";
  EXPECT_EQ(Engine::Random::Global().NextU32(), before.NextU32()) << "no draw was made";

  Own({"W0", "W1", "W2", "W3", "W5", "W6"});
  const WeaponConfigDTO* last = adder->GetNextWeaponConfigDTO();
  // Claiming W4 completes the set, so the next call has no candidate and falls back to the pick
  // made above.
  adder->AddNewWeapon();
  before = Engine::Random::Global();
  EXPECT_EQ(adder->GetNextWeaponConfigDTO(), last);
  EXPECT_EQ(Engine::Random::Global().NextU32(), before.NextU32());
}

TEST_F(WeaponsAdderTest, AClaimAddsThePickedWeaponResetsTheProgressAndSaves) {
  adder->Setup(meta, catalogue);
  player().SetWeaponProgress(130.0f);
  // Setup has already saved the starting pair; clearing here leaves the claim's own save as the
  // only one counted.
  analytics.Clear();

  const WeaponConfigDTO* picked = adder->GetNextWeaponConfigDTO();
  ASSERT_NE(picked, nullptr);
  adder->AddNewWeapon();

  EXPECT_EQ(player().WeaponsNameList, (Names{"W3", "W6", picked->WeaponName()}));
  EXPECT_EQ(player().WeaponProgress(), 0.0f) << "progress past 100 is not carried over";
  EXPECT_EQ(player().WeaponNameLeftHand(), "W3") << "a new weapon goes to no hand";
  EXPECT_EQ(player().WeaponNameRightHand(), "W6");
  EXPECT_EQ(Saves(), 1);
  EXPECT_EQ(Stored(), player().ToJson());
  EXPECT_EQ(adder->PickedWeapon(), picked) << "granting keeps the pick";

  // A second run of the claim gives nothing twice.
  adder->AddNewWeapon();
  // The pick is still set after the first claim, so it is the check against the owned list that
  // keeps the name from being added again.
  EXPECT_EQ(player().WeaponsNameList.size(), 3u);
}

TEST_F(WeaponsAdderTest, MisuseFailsWithoutTouchingTheRecord) {
  EXPECT_THROW(adder->GetNextWeaponConfigDTO(), Engine::InvalidOperationError) << "before Setup";
  EXPECT_THROW(adder->AddNewWeapon(), Engine::InvalidOperationError) << "before Setup";

  adder->Setup(meta, catalogue);
  analytics.Clear();
  EXPECT_THROW(adder->AddNewWeapon(), Engine::InvalidOperationError) << "no pick made";
  EXPECT_EQ(player().WeaponsNameList, (Names{"W3", "W6"}));
  EXPECT_EQ(Saves(), 0);

  // A catalogue that repeats a name counts one weapon more than there are names to draw.
  auto repeating = std::make_shared<const WeaponsConfig>(std::vector<WeaponConfigDTO>{
      WeaponConfigDTO("A"), WeaponConfigDTO("A"), WeaponConfigDTO("B"), WeaponConfigDTO("C"), WeaponConfigDTO("D"),
      WeaponConfigDTO("E"), WeaponConfigDTO("F")});
  // Two owned weapons let Setup pass without the starting pair.
  Own({"A", "B"});
  adder->Setup(meta, repeating);
  // Seven records less six owned names leaves one weapon by count, yet the list of names still to
  // be drawn is empty, so picking from it runs out of range.
  Own({"A", "B", "C", "D", "E", "F"});
  EXPECT_THROW(adder->GetNextWeaponConfigDTO(), Engine::IndexOutOfRangeError);
}

}  // namespace

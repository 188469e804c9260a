/*
 * Checks how a player record is written, loaded, repaired and limited. Most tests put text under
 * the player data key of a store in a temporary directory, call Player::Load, which reads the
 * global store, and then compare the returned player with the stored text, the recorded analytics
 * calls and the log. Damage has two grades: an unreadable document or a member of the wrong type
 * gives up the whole record, while a number out of range resets just its own member. In both cases
 * the original text stays in the store under a second key.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/TempDir.h"
#include "game/analytics/RecordingAnalytics.h"
#include "game/model/Player.h"
#include "game/utils/Prefs.h"

using Corvane::AnalyticsSystems::RecordingAnalytics;
using Corvane::Model::Player;
using Corvane::Testing::TempDir;
using Corvane::Utils::Prefs;
using Engine::CapturingLogSink;
using Engine::LogLevel;
using Engine::PrefsStore;
using CallKind = RecordingAnalytics::CallKind;

namespace {

// The exact text of a default player, compared byte for byte, so a change in member order, spacing
// or defaults shows up here. Sessions start at 1, not 0.
constexpr const char* NEW_RECORD =
    R"({"CompletedLevels":0,"SessionCount":1,"IsTutorialComplete":false,"WeaponsNameList":[],)"
    R"("weaponNameRightHand":"","weaponNameLeftHand":"","weaponProgress":0.0})";

// Each member differs from its default and the two hands differ from each other, so a member that
// is dropped or swapped on the way through JSON makes the comparison fail.
Player Veteran() {
  Player p;
  p.CompletedLevels = 7;
  p.SessionCount = 12;
  p.IsTutorialComplete = true;
  p.WeaponsNameList = {"Bow", "Crossbow", "Repeater"};
  p.SetWeaponNameRightHand("Crossbow");
  p.SetWeaponNameLeftHand("Bow");
  p.SetWeaponProgress(105.0f);
  return p;
}

class PlayerTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so the store is complete before previous_ is
  // initialised by making that store global. The destructor body runs before the members are
  // destroyed, so the old store is global again by the time this one goes away.
  PlayerTest() : previous_(PrefsStore::SetGlobal(&store)) {}
  ~PlayerTest() override { PrefsStore::SetGlobal(previous_); }

  // The fallback text tells a missing key from an empty string stored under it.
  std::string Stored() const { return store.GetString(Prefs::PlayerDataKey, "<none>"); }

  // Must stay above the store, which takes its path, and is therefore also destroyed after it.
  TempDir dir;
  PrefsStore store{dir.Path()};
  RecordingAnalytics analytics;

 private:
  PrefsStore* previous_;
};

TEST_F(PlayerTest, WithNothingStoredLoadMakesANewRecordAndStoresIt) {
  // An empty stored string counts as no record at all, not as a damaged one: both passes expect
  // the same new record.
  for (std::optional<std::string> stored : {std::optional<std::string>{}, std::optional<std::string>{""}}) {
    SCOPED_TRACE(stored ? "an empty string stored" : "nothing stored");
    // The Load of the first pass stored a record, which would otherwise be found by the second.
    store.DeleteAll();
    if (stored) store.SetString(Prefs::PlayerDataKey, *stored);
    analytics.Clear();

    Player player = Player::Load();
    EXPECT_EQ(player.SessionCount, 1);
    EXPECT_EQ(player.CompletedLevels, 0);
    EXPECT_FALSE(player.IsTutorialComplete);
    EXPECT_TRUE(player.WeaponsNameList.empty());
    EXPECT_EQ(player.WeaponNameRightHand(), "");
    EXPECT_EQ(player.WeaponNameLeftHand(), "");
    EXPECT_EQ(player.WeaponProgress(), 0.0f);
    EXPECT_EQ(Stored(), NEW_RECORD);
    EXPECT_EQ(analytics.CountOf(CallKind::ReportUserProfile), 1) << "the new record was saved once";
  }
}

TEST_F(PlayerTest, TheDocumentIsCompactWithTheSevenMembersInOrder) {
  Player afterFirstLaunch;
  afterFirstLaunch.SessionCount = 2;
  EXPECT_EQ(afterFirstLaunch.ToJson(),
            R"({"CompletedLevels":0,"SessionCount":2,"IsTutorialComplete":false,"WeaponsNameList":[],)"
            R"("weaponNameRightHand":"","weaponNameLeftHand":"","weaponProgress":0.0})");
  EXPECT_EQ(Veteran().ToJson(),
            R"({"CompletedLevels":7,"SessionCount":12,"IsTutorialComplete":true,)"
            R"("WeaponsNameList":["Bow","Crossbow","Repeater"],"weaponNameRightHand":"Crossbow",)"
            R"("weaponNameLeftHand":"Bow","weaponProgress":105.0})");
}

TEST_F(PlayerTest, ARecordComesBackUnchangedFromTheStoreAndFromTheDisk) {
  Player saved = Veteran();
  // Letters outside ASCII and embedded quotes make the round trip depend on correct encoding and
  // escaping.
  saved.WeaponsNameList.push_back("Ærøskøbing \"Mk II\"");
  saved.Save();
  EXPECT_EQ(Player::Load(), saved);

  // Player::Save has only reached the store object so far. This writes the store to disk, where a
  // second store on the same directory can find the record.
  ASSERT_TRUE(store.Save());
  PrefsStore reopened(dir.Path());
  PrefsStore::SetGlobal(&reopened);
  EXPECT_EQ(Player::Load(), saved);
  // The reopened store is local to this test, so the global pointer has to leave it before it is
  // destroyed.
  PrefsStore::SetGlobal(&store);
}

TEST_F(PlayerTest, WeaponProgressAlwaysHasADecimalPointAndReadsBackExactly) {
  const std::pair<float, const char*> cases[] = {
      {0.0f, "0.0"}, {105.0f, "105.0"}, {12.5f, "12.5"}, {0.1f, "0.1"}, {99.99f, "99.99"},
      {1e-3f, "0.001"}, {3e7f, "30000000.0"}, {Player::MAX_WEAPON_PROGRESS, "1000000000.0"},
  };
  for (auto [progress, text] : cases) {
    SCOPED_TRACE(text);
    Player p;
    p.SetWeaponProgress(progress);
    std::string json = p.ToJson();
    // The closing brace pins the end of the number, as progress is the last member. Without it,
    // "0.1" would also match a longer text such as 0.10000000149.
    EXPECT_NE(json.find(std::string("\"weaponProgress\":") + text + "}"), std::string::npos) << json;
    std::optional<Player> back = Player::FromJson(json);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->WeaponProgress(), progress);
  }
}

TEST_F(PlayerTest, EverySaveIsFollowedByExactlyOneProfileReportOfTheStoredRecord) {
  // The profile must see the record as stored: the store is written before the report.
  struct StoreWatchingAnalytics : RecordingAnalytics {
    std::vector<std::string> storedAtReport;
    // Reads the global store at the moment of the report, so a report sent before the write would
    // capture the older text.
    void ReportUserProfile(const Player& player) override {
      storedAtReport.push_back(PrefsStore::Global().GetString(Prefs::PlayerDataKey));
      RecordingAnalytics::ReportUserProfile(player);
    }
  } watching;

  // With nothing stored, Load saves the new record itself. Together with the two Save calls below
  // that makes three saves, each a profile report followed by a buffer send, hence six calls with
  // the profiles at 0, 2 and 4.
  Player player = Player::Load();
  player.SessionCount += 1;
  player.Save();
  player.SetWeaponProgress(40.0f);
  player.Save();

  using K = CallKind;
  std::vector<K> kinds;
  for (const auto& call : watching.Calls()) kinds.push_back(call.kind);
  EXPECT_EQ(kinds, (std::vector<K>{K::ReportUserProfile, K::SendEventsBuffer, K::ReportUserProfile,
                                   K::SendEventsBuffer, K::ReportUserProfile, K::SendEventsBuffer}));
  ASSERT_EQ(watching.storedAtReport.size(), 3u);
  EXPECT_EQ(watching.storedAtReport[2], player.ToJson());
  ASSERT_TRUE(watching.Calls()[2].profile && watching.Calls()[4].profile);
  // Load gave 1 session and the test added one. The later change of progress belongs to the next
  // report, at index 4.
  EXPECT_EQ(watching.Calls()[2].profile->SessionCount, 2);
  EXPECT_EQ(watching.Calls()[4].profile->WeaponProgress(), 40.0f);
  EXPECT_EQ(analytics.Calls().size(), 0u) << "the inner recorder was the one in use";
}

TEST_F(PlayerTest, AStoredRecordIsReadLeniently) {
  struct Case {
    const char* name;
    const char* document;
    Player expected;
  };
  Player someLevels;
  someLevels.CompletedLevels = 4;
  someLevels.WeaponsNameList = {"Bow"};
  Player thirdLaunch;
  thirdLaunch.SessionCount = 3;
  thirdLaunch.SetWeaponProgress(50.0f);
  Player leftOnly;
  leftOnly.SetWeaponNameLeftHand("Bow");
  const Case cases[] = {
      {"an empty object", "{}", Player()},
      {"missing members keep their defaults", R"({"CompletedLevels":4,"WeaponsNameList":["Bow"]})", someLevels},
      {"unknown members are ignored, a whole progress is fine",
       R"({"Gold":99,"SessionCount":3,"weaponProgress":50,"Skins":{"a":[1]}})", thirdLaunch},
      {"a null hand is no weapon", R"({"weaponNameRightHand":null,"weaponNameLeftHand":"Bow"})", leftOnly},
      {"its own output", "", Veteran()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The last case has no text of its own and takes what Veteran() writes, which is only known at
    // run time.
    std::string document = *c.document ? c.document : Veteran().ToJson();
    store.SetString(Prefs::PlayerDataKey, document);
    analytics.Clear();
    CapturingLogSink log;
    EXPECT_EQ(Player::Load(), c.expected);
    // Loading does not normalise: "{}" stays "{}" in the store although the player returned has
    // all its defaults. No save also means no analytics call.
    EXPECT_EQ(Stored(), document) << "a readable record is left as it was";
    EXPECT_EQ(analytics.Calls().size(), 0u);
    EXPECT_TRUE(log.Entries().empty());
  }
}

TEST_F(PlayerTest, ADamagedRecordIsKeptAsideAndTheGameGoesOnWithANewOne) {
  // The outer object is one level and the 64 arrays make 65, just past the limit of 64. The string
  // has to outlive the cases, which keep a pointer into it.
  const std::string deep = R"({"CompletedLevels":3,"Skins":)" + std::string(64, '[') + std::string(64, ']') + "}";
  struct Case {
    const char* document;
    const char* problem;
  };
  // A wrong type anywhere condemns the whole record, even 1.5 for a count or 1 for a flag. Null is
  // damage for the progress, though it is accepted for a hand.
  const Case cases[] = {
      {R"({"CompletedLevels":3,"Sess)", "not valid JSON"},
      {"[0,2,false]", "not a JSON object"},
      {"42", "not a JSON object"},
      {R"({"SessionCount":"2"})", "\"SessionCount\""},
      {R"({"CompletedLevels":1.5})", "\"CompletedLevels\""},
      {R"({"IsTutorialComplete":1})", "\"IsTutorialComplete\""},
      {R"({"WeaponsNameList":"Bow"})", "\"WeaponsNameList\""},
      {R"({"WeaponsNameList":["Bow",7]})", "\"WeaponsNameList\""},
      {R"({"weaponNameLeftHand":5})", "\"weaponNameLeftHand\""},
      {R"({"weaponProgress":"5"})", "\"weaponProgress\""},
      {R"({"SessionCount":"2"})", "\"SessionCount\""},
      {R"({"SessionCount":-2.5})", "\"SessionCount\""},
      {R"({"weaponProgress":null})", "\"weaponProgress\""},
      {deep.c_str(), "nests deeper than 64"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document);
    // Clears the key kept aside by the previous case, so that the count of two below holds.
    store.DeleteAll();
    store.SetString(Prefs::PlayerDataKey, c.document);
    analytics.Clear();
    CapturingLogSink log;

    EXPECT_EQ(Player::Load(), Player());
    EXPECT_EQ(Stored(), NEW_RECORD) << "the new record is saved";
    EXPECT_EQ(analytics.CountOf(CallKind::ReportUserProfile), 1);

    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    const std::string& line = log.Entries().front().message;
    EXPECT_NE(line.find(c.problem), std::string::npos) << line;
    size_t keyStart = line.find("\"PlayerData.damaged-");
    ASSERT_NE(keyStart, std::string::npos) << line;
    // Takes the text between the quotes: with the opening quote at 10 and the closing one at 40,
    // that is 29 characters from position 11.
    std::string asideKey = line.substr(keyStart + 1, line.find('"', keyStart + 1) - keyStart - 1);
    EXPECT_EQ(store.GetString(asideKey, "<none>"), c.document);
    // The new record and the damaged one kept aside.
    EXPECT_EQ(store.Count(), 2);
  }
  // A second damaged record in the same second does not overwrite the first one kept aside.
  store.SetString(Prefs::PlayerDataKey, "{oops");
  // The last case left two entries. This load replaces the main record and must add another key
  // for "{oops", which makes three.
  Player::Load();
  EXPECT_EQ(store.Count(), 3);
}

// A number of the right type but out of its range is damage of that member alone: it falls back
// to its default and the rest of the record is the player's. The record as it was is kept aside.
TEST_F(PlayerTest, AMemberOutOfItsRangeFallsBackAloneAndTheRestIsKept) {
  struct Case {
    const char* member;
    const char* stored;
  };
  // The values sit at or far beyond the edges: 2147483648 is one more than a 32-bit int holds,
  // 18446744073709551615 is the largest unsigned 64-bit number, 1e39 exceeds a float, and 2e9 fits
  // a float but passes the maximum progress of 1e9. Zero is out of range for sessions, which start
  // at 1.
  const Case cases[] = {
      {"CompletedLevels", "-3"},     {"CompletedLevels", "2147483648"}, {"CompletedLevels", "18446744073709551615"},
      {"SessionCount", "-1"},        {"SessionCount", "0"},             {"SessionCount", "-9223372036854775808"},
      {"weaponProgress", "-1e30"},   {"weaponProgress", "-0.5"},        {"weaponProgress", "1e39"},
      {"weaponProgress", "2e9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.member) + " " + c.stored);
    // The veteran's record with that one member replaced.
    nlohmann::ordered_json doc = nlohmann::ordered_json::parse(Veteran().ToJson());
    // Parsed so that the member becomes a number; assigned as a string it would be a wrong type
    // and lose the whole record. The ordered document keeps the member in its place.
    doc[c.member] = nlohmann::ordered_json::parse(c.stored);
    std::string document = doc.dump();
    store.DeleteAll();
    store.SetString(Prefs::PlayerDataKey, document);
    CapturingLogSink log;

    Player expected = Veteran();
    if (std::string(c.member) == "CompletedLevels") expected.CompletedLevels = Player().CompletedLevels;
    if (std::string(c.member) == "SessionCount") expected.SessionCount = Player().SessionCount;
    if (std::string(c.member) == "weaponProgress") expected.SetWeaponProgress(Player().WeaponProgress());
    EXPECT_EQ(Player::Load(), expected);
    // Unlike a fully readable record, a repaired one is written back at once, so the next load
    // finds nothing to repair.
    EXPECT_EQ(Stored(), expected.ToJson()) << "the repaired record is what is stored now";

    ASSERT_EQ(log.Entries().size(), 1u);
    // A repair logs one warning naming the member, where a discarded record logs an error.
    EXPECT_EQ(log.Count(LogLevel::Warning, std::string("\"") + c.member + "\""), 1) << log.Entries().front().message;
    ASSERT_EQ(store.Count(), 2);
    const std::string& line = log.Entries().front().message;
    size_t keyStart = line.find("\"PlayerData.damaged-");
    ASSERT_NE(keyStart, std::string::npos) << line;
    std::string asideKey = line.substr(keyStart + 1, line.find('"', keyStart + 1) - keyStart - 1);
    EXPECT_EQ(store.GetString(asideKey, "<none>"), document);
  }
}

TEST_F(PlayerTest, CountsAndProgressStopAtTheirLimitsInsteadOfWrapping) {
  constexpr int LARGEST = std::numeric_limits<int>::max();
  Player p;
  p.SessionCount = LARGEST - 1;
  p.AddSession();
  EXPECT_EQ(p.SessionCount, LARGEST);
  p.AddSession();
  EXPECT_EQ(p.SessionCount, LARGEST);
  p.CompletedLevels = LARGEST;
  p.AddCompletedLevel();
  EXPECT_EQ(p.CompletedLevels, LARGEST);
  // The next level is the completed count plus one, so 3 gives 4, but at the largest int it stays
  // there instead of overflowing.
  EXPECT_EQ(p.NextLevelNumber(), LARGEST);
  p.CompletedLevels = 3;
  EXPECT_EQ(p.NextLevelNumber(), 4);

  p.SetWeaponProgress(Player::MAX_WEAPON_PROGRESS - 10.0f);
  p.AddWeaponProgress(1e30f);
  EXPECT_EQ(p.WeaponProgress(), Player::MAX_WEAPON_PROGRESS);
  p.SetWeaponProgress(30.0f);
  p.AddWeaponProgress(-50.0f);
  // 30 - 50 would be -20; progress stops at zero, as a negative value would be out of range on the
  // next load.
  EXPECT_EQ(p.WeaponProgress(), 0.0f);
  p.SetWeaponProgress(30.0f);
  // NaN is ignored and the 30 stays. JSON has no number for NaN, so letting it in would leave a
  // record that cannot be read back.
  p.AddWeaponProgress(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(p.WeaponProgress(), 30.0f);
  p.AddWeaponProgress(25.0f);
  EXPECT_EQ(p.WeaponProgress(), 55.0f);
  // Whatever the sums, the record can always be written and read back.
  EXPECT_TRUE(Player::FromJson(p.ToJson()).has_value());
}

}  // namespace

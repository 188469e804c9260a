// The game's flow over the real game scene and content: start-up, starting and ending levels,
// the final screen's delay, the tutorial run, chapters completing and the skill offer between
// them, the character's death, and a whole run from the menu through a level and back.
#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/TempDir.h"
#include "game/analytics/AnalyticsConsent.h"
#include "game/analytics/RecordingAnalytics.h"
#include "game/chunks/ChunksManager.h"
#include "game/chunks/PreparedChunks.h"
#include "game/config/GameConfig.h"
#include "game/core/FollowCamera.h"
#include "game/core/Game.h"
#include "game/core/Meta.h"
#include "game/core/ServiceLocator.h"
#include "game/gameplay/character/Character.h"
#include "engine/core/Log.h"
#include "game/gameplay/enemies/Enemy.h"
#include "game/gameplay/entities/IDamager.h"
#include "game/gameplay/levels/Chapter.h"
#include "game/gameplay/shooting/bullets/Bullet.h"
#include "game/gameplay/skills/BaseSkill.h"
#include "game/gameplay/entities/ICharacterInfo.h"
#include "game/gameplay/zone/ActiveGameZone.h"
#include "game/model/Player.h"
#include "game/ui/ScreenController.h"
#include "game/ui/menu/MenuScreen.h"
#include "game/ui/popups/SelectSkillPopup.h"
#include "engine/ui/UiRect.h"
#include "game/ui/screens/FinalScreen.h"
#include "game/ui/screens/GameScreen.h"
#include "game/utils/Prefs.h"
#include "engine/core/Screen.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/UiSystem.h"
#include "game/bot/ButtonFinder.h"
#include "game/ui/menu/MainMenuTab.h"

namespace {

using Corvane::AnalyticsSystems::RecordingAnalytics;
using Corvane::Core::Game;
using Corvane::Core::Meta;
using Corvane::Gameplay::Characters::Character;
using Corvane::Gameplay::Enemies::Enemy;
using Corvane::Gameplay::LevelSystem::Chapter;
using Corvane::Model::Player;
using Corvane::Testing::TempDir;
using Corvane::UI::Common::ScreenController;
using Corvane::Utils::Prefs;
using SkillType = Corvane::Gameplay::Skills::SkillType;

// One simulation step, 120 to a second. The bare frame counts in the tests follow from it: 60
// frames are half a second, 30 a quarter.
constexpr float FRAME = 1.0f / 120.0f;

// The least an enemy or the character needs to be hit: a fixed damage value. The tests use 1e6 so
// that one hit is meant to kill, whatever the target's health.
struct Blow : Corvane::Gameplay::Entities::IDamager {
  float damage;
  explicit Blow(float d) : damage(d) {}
  float GetDamageValue() const override { return damage; }
};

class FlowTest : public ::testing::Test {
 protected:
  FlowTest() : previousStore_(Engine::PrefsStore::SetGlobal(&store)) {
    Engine::DataDirectory::Init(dir.Path());
    Engine::Assets::SetRootDirectory(CORVANE_TEST_DATA_DIR "/../../assets");
    Engine::PhysicsLayers::LoadDefault();
    // The analytics question was answered at an earlier launch: nothing covers the menu.
    store.SetString(Corvane::AnalyticsSystems::AnalyticsConsent::PrefsKey, "no");
  }
  ~FlowTest() override {
    if (world) Engine::Time::SetTimeScale(1.0f);
    world.reset();
    Engine::PrefsStore::SetGlobal(previousStore_);
    Engine::DataDirectory::Reset();
  }

  // A player record stored before the game starts.
  void StorePlayer(const Player& player) { store.SetString(Prefs::PlayerDataKey, player.ToJson()); }

  // A veteran who finished the tutorial and owns the starting weapons.
  static Player Veteran(int completedLevels = 0) {
    Player p;
    p.CompletedLevels = completedLevels;
    p.SessionCount = 5;
    p.IsTutorialComplete = true;
    p.WeaponsNameList = {"Falcon", "Raven"};
    p.SetWeaponNameLeftHand("Falcon");
    p.SetWeaponNameRightHand("Raven");
    return p;
  }

  // Call StorePlayer before this: the game reads the record as the scene starts, so a later one
  // would come too late. Without a stored record the game treats the run as a first launch. Pass
  // withInput to use TapButton.
  void StartScene(bool withInput = false) {
    world = std::make_unique<Engine::World>();
    if (withInput) {
      world->AddSystem<Engine::UiSystem>(*world);
      script = &Engine::ScriptedInput::Install(*world);
    }
    Engine::Assets::Load<Engine::Template>("Scenes/Game")->InstantiateIn(*world);
    meta = world->Roots().front()->Find("Meta")->GetComponent<Meta>();
    ASSERT_NE(meta, nullptr);
    Frames(1);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Step(FRAME);
  }
  // Cuts the step count to a whole number and adds one, so a wait never falls short: 0.03 s is 3.6
  // steps, cut to 3, plus one makes 4. The overshoot is at most about one frame, which the margins
  // in the tests allow for.
  void Seconds(float s) { Frames(static_cast<int>(s / FRAME) + 1); }

  // Reads back what was saved, not the player the game holds in memory, so a test on it also
  // proves that the save took place. With no readable record it gives a default Player.
  Player Stored() const {
    auto player = Player::FromJson(store.GetString(Prefs::PlayerDataKey, ""));
    return player.value_or(Player{});
  }

  std::vector<std::string> Events() const { return analytics.EventNames(); }
  // Gives -1 when the event has no such parameter. An index past the last event, or a parameter
  // that is not an int, throws and fails the test. Indexes count from the last Clear of the
  // analytics.
  int IntParameter(size_t eventIndex, const char* name) const {
    auto events = analytics.Events();
    const auto* value = events.at(eventIndex).parameters.Find(name);
    return value != nullptr ? std::get<int>(*value) : -1;
  }

  Game& TheGame() const { return *meta->Game(); }
  // The level's character; a test whose level has none fails (rather than reading nothing).
  Character& TheCharacter() const {
    Character* character = TheGame().Character();
    if (character == nullptr) throw std::runtime_error("the level has no character");
    return *character;
  }
  Chapter* FirstChapter() const {
    const auto* flow = TheGame().ChaptersFlow();
    if (flow == nullptr || flow->Chunks().empty()) return nullptr;
    return dynamic_cast<Chapter*>(flow->Chunks().front().Get());
  }
  // The chapter the play area stands in, while it is still to be cleared.
  Chapter* CurrentChapter() const {
    if (TheGame().ActiveGameZone() == nullptr || TheGame().ChaptersFlow() == nullptr) return nullptr;
    const float z = TheGame().ActiveGameZone()->Node()->Position().z + 0.5f;
    const auto forward = Corvane::ChunksSystem::ChunksDirection::Forward;
    for (const auto& chunk : TheGame().ChaptersFlow()->Chunks())
      if (auto* chapter = dynamic_cast<Chapter*>(chunk.Get());
          chapter != nullptr && !chapter->IsCompleted() && chapter->GetEdgeMinCoordinate(forward) <= z &&
          z < chapter->GetEdgeMaxCoordinate(forward))
        return chapter;
    return nullptr;
  }
  // Picks the first skill the offer would show, as a player tapping its first button.
  void PickFirstOfferedSkill() {
    auto* popup = TheGame().SelectSkillPopup();
    if (popup == nullptr) return;
    auto offer = TheGame().SkillFactory()->AvailableSkills();
    ASSERT_FALSE(offer.empty());
    popup->SelectedSkill.Raise(offer.front().type);
  }
  void WaitForThePlayArea() {
    for (int guard = 0; guard < 120 * 30 && TheGame().ActiveGameZone() != nullptr && TheGame().ActiveGameZone()->IsMoving();
         ++guard)
      Frames(1);
  }
  // Defeats every enemy the chapter has now, and its towers, with hits that cannot miss.
  // The chapter is held as a handle across the frames, so a chapter that goes too early fails
  // the test instead of ending the whole run.
  void ClearChapter(Engine::Ref<Chapter> chapter) {
    Blow blow(1e6f);
    for (int guard = 0; guard < 200 && chapter && !chapter->IsCompleted(); ++guard) {
      auto enemies = chapter->AllEnemies();
      for (auto& enemy : enemies)
        if (Enemy* e = enemy.Get()) {
          e->SetInvincible(false);
          if (!e->IsActive()) e->Activate();
          e->HitDamage(blow);
        }
      Frames(30);
    }
  }
  // Clears the level's chapters one after the other, taking the first skill offered between
  // them, until the level ends (or a dozen rounds have gone by).
  void ClearEveryChapter() {
    for (int guard = 0; guard < 12 && !meta->IsFinishing(); ++guard) {
      Chapter* chapter = CurrentChapter();
      if (chapter == nullptr) {
        Seconds(1.0f);
        continue;
      }
      ClearChapter(chapter);
      PickFirstOfferedSkill();
      Frames(2);
      WaitForThePlayArea();
    }
  }
  Corvane::UI::Common::BaseScreen* Current() const { return ScreenController::Instance()->CurrentScreen(); }
  template <class T>
  bool Showing() const {
    return dynamic_cast<T*>(Current()) != nullptr;
  }

  TempDir dir;
  // Built from dir's path, so dir has to stay declared above it.
  Engine::PrefsStore store{dir.Path()};
  RecordingAnalytics analytics;
  std::unique_ptr<Engine::World> world;
  // Belongs to the scene, not to the fixture: it is valid only while world lives.
  Meta* meta = nullptr;
  // Stays null unless StartScene was called with input, and TapButton needs it.
  Engine::ScriptedInput* script = nullptr;

  // Taps a button where a finger would: at a point the interface's own hit test gives to it.
  void TapButton(const Engine::Button* button) {
    auto point = Corvane::Bot::ButtonFinder::TapPoint(*Engine::UiSystem::Of(world.get()), button);
    ASSERT_TRUE(point.has_value());
    script->Tap(*point);
    // The tap is only scripted at this point; the frames carry it through the input and the
    // interface to the button.
    Frames(3);
  }

 private:
  Engine::PrefsStore* previousStore_;
};

TEST_F(FlowTest, FirstLaunchCreatesAndStoresTheRecordAndShowsTheMenu) {
  StartScene();
  ASSERT_FALSE(Events().empty());
  auto events = analytics.Events();
  auto start = std::find_if(events.begin(), events.end(), [](const auto& e) { return e.eventName == "session_start"; });
  ASSERT_NE(start, events.end());
  // The event carries the number of the session that is starting, 1, while the record already
  // holds the next one, 2.
  EXPECT_EQ(std::get<int>(*start->parameters.Find("session_count")), 1);
  Player stored = Stored();
  EXPECT_EQ(stored.SessionCount, 2);
  // A new player is given the catalogue's fourth and seventh weapons, one in each hand.
  EXPECT_EQ(stored.WeaponsNameList, (std::vector<std::string>{"Falcon", "Raven"}));
  EXPECT_EQ(stored.WeaponNameLeftHand(), "Falcon");
  EXPECT_EQ(stored.WeaponNameRightHand(), "Raven");
  EXPECT_TRUE(Showing<Corvane::UI::MenuScreen>());
  EXPECT_EQ(Engine::Time::TargetFrameRate(), Meta::TARGET_FRAME_RATE);
}

TEST_F(FlowTest, StartingALevelBuildsItAndShowsTheGameScreen) {
  StorePlayer(Veteran());
  StartScene();
  // Drops the start-up events, so that the exact list below holds just what StartGame reported.
  analytics.Clear();
  meta->StartGame(1);
  EXPECT_TRUE(TheGame().IsLaunched());
  EXPECT_TRUE(Showing<Corvane::UI::GameScreen>());
  EXPECT_EQ(Events(), (std::vector<std::string>{"level_started"}));
  EXPECT_TRUE(TheCharacter().IsActive());
  EXPECT_FALSE(TheCharacter().Invincible());
  auto* services = Corvane::Core::ServiceLocator::Instance();
  EXPECT_EQ(services->GetService<Corvane::Gameplay::IActiveGameZone>(), TheGame().ActiveGameZone());
  EXPECT_GE(TheGame().ChaptersFlow()->Chunks().size(), 1u);
  Frames(60);
}

// One way a level can end: the player's state before it, and the events and completed count
// expected after it.
struct EndCase {
  const char* name;
  bool win;
  int completedBefore;
  float progressBefore;
  bool ownsEverything;
  std::vector<std::string> events;
  int completedAfter;
};

class FlowEndTest : public FlowTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(FlowEndTest, RecordsTheOutcomeAndShowsTheFinalScreenAfterTheDelay) {
  const EndCase& c = GetParam();
  Player player = Veteran(c.completedBefore);
  player.SetWeaponProgress(c.progressBefore);
  if (c.ownsEverything) {
    player.WeaponsNameList = {"Sparrow", "Hornet", "Viper", "Falcon", "Tempest", "Wasp", "Raven", "Dragon"};
  }
  StorePlayer(player);
  StartScene();
  meta->StartGame(1);
  Frames(10);
  analytics.Clear();
  int chunk = TheGame().ChaptersFlow()->CurrentChunkNumber();

  meta->FinishGame(c.win, chunk);
  // A second end report during the delay changes nothing.
  meta->FinishGame(!c.win, chunk);

  EXPECT_EQ(Events(), c.events);
  if (c.win) EXPECT_EQ(IntParameter(0, "level_id"), c.completedAfter);
  else {
    EXPECT_EQ(IntParameter(0, "level_id"), c.completedBefore + 1);
    EXPECT_EQ(IntParameter(0, "stage_id"), chunk);
  }
  const auto& config = meta->Config();
  float bonus = c.ownsEverything ? 0.0f : static_cast<float>(c.win ? config.WinGunProgressBust() : config.LoseGunProgressBust());
  EXPECT_EQ(Stored().CompletedLevels, c.completedAfter);
  EXPECT_FLOAT_EQ(Stored().WeaponProgress(), c.progressBefore + bonus);

  if (c.win) {
    // The win's moment: the HUD stays under the LEVEL CLEARED banner, the hero stops firing and
    // the level's time runs slow for a beat; the final screen comes after the same game time.
    const double wonAt = Engine::Time::GameTime();
    auto* screen = dynamic_cast<Corvane::UI::GameScreen*>(Current());
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->LevelClearedView()->ActiveSelf());
    EXPECT_FALSE(screen->PauseButton()->Node()->ActiveSelf());
    EXPECT_FALSE(TheCharacter().IsActive());
    EXPECT_TRUE(TheGame().IsLaunched());
    ASSERT_TRUE(screen->IsSlowMotion());
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), screen->SlowMotionScale());
    Seconds(1.0f);
    EXPECT_FALSE(screen->IsSlowMotion());
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(Current(), screen);
    for (int guard = 0; guard < 120 * 5 && !Showing<Corvane::UI::FinalScreen>(); ++guard) Frames(1);
    EXPECT_NEAR(Engine::Time::GameTime() - wonAt, config.DeathScreenDelayMs() / 1000.0, 0.03);
  } else {
    // The game screen goes at once; the level lives on until the delay is over.
    EXPECT_EQ(Current(), nullptr);
    EXPECT_TRUE(TheGame().IsLaunched());
    Seconds(config.DeathScreenDelayMs() / 1000.0f - 0.1f);
    EXPECT_EQ(Current(), nullptr);
    Seconds(0.2f);
  }
  EXPECT_TRUE(Showing<Corvane::UI::FinalScreen>());
  EXPECT_FALSE(TheGame().IsLaunched());
  Frames(2);
  EXPECT_EQ(TheGame().Character(), nullptr);

  meta->GoToMenu();
  EXPECT_TRUE(Showing<Corvane::UI::MenuScreen>());
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, FlowEndTest,
    ::testing::Values(EndCase{"Win", true, 3, 0.0f, false, {"level_completed"}, 4},
                      EndCase{"Loss", false, 3, 0.0f, false, {"level_failed"}, 3},
                      // Progress is not clamped: it waits above 100 until a weapon is claimed.
                      EndCase{"WinPastFull", true, 0, 95.0f, false, {"level_completed"}, 1},
                      EndCase{"OwnsEveryWeapon", true, 0, 40.0f, true, {"level_completed"}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A record at the largest counts stays there: the next launch, won level or reported level
// number never wraps round to a negative one.
TEST_F(FlowTest, CountsAtTheLargestNumberStayThere) {
  constexpr int LARGEST = std::numeric_limits<int>::max();
  Player player = Veteran(LARGEST);
  player.SessionCount = LARGEST;
  StorePlayer(player);
  StartScene();
  auto events = analytics.Events();
  auto start = std::find_if(events.begin(), events.end(), [](const auto& e) { return e.eventName == "session_start"; });
  ASSERT_NE(start, events.end());
  EXPECT_EQ(std::get<int>(*start->parameters.Find("session_count")), LARGEST);
  EXPECT_EQ(Stored().SessionCount, LARGEST);

  meta->StartGame(1);
  Frames(5);
  analytics.Clear();
  meta->LeaveGame();
  EXPECT_EQ(Events(), (std::vector<std::string>{"level_exit"}));
  EXPECT_EQ(IntParameter(0, "level_id"), LARGEST);

  meta->StartGame(1);
  Frames(5);
  analytics.Clear();
  meta->FinishGame(true, TheGame().ChaptersFlow()->CurrentChunkNumber());
  EXPECT_EQ(Events(), (std::vector<std::string>{"level_completed"}));
  EXPECT_EQ(IntParameter(0, "level_id"), LARGEST);
  EXPECT_EQ(Stored().CompletedLevels, LARGEST);
}

TEST_F(FlowTest, LeavingALevelShowsTheMenuThenReportsTheExit) {
  StorePlayer(Veteran(2));
  StartScene();
  meta->StartGame(1);
  Frames(5);
  analytics.Clear();
  meta->LeaveGame();
  EXPECT_TRUE(Showing<Corvane::UI::MenuScreen>());
  EXPECT_EQ(Events(), (std::vector<std::string>{"level_exit"}));
  // Two levels are completed, so the one being left is the third.
  EXPECT_EQ(IntParameter(0, "level_id"), 3);
  EXPECT_FALSE(TheGame().IsLaunched());
  // Disposing again (the menu's own teardown) is harmless.
  TheGame().DisposeLevel();
  Frames(2);
  EXPECT_EQ(world->Roots().front()->Find("Chunks")->ChildCount(), 0);
}

TEST_F(FlowTest, TappingStartPlaysALevelThePauseButtonPausesItAndLeaveLeavesIt) {
  struct ScreenOfAPhone {
    int width = Engine::Screen::Width(), height = Engine::Screen::Height();
    float dpi = Engine::Screen::Dpi();
    ScreenOfAPhone() { Engine::Screen::Set(1080, 1920, 400.0f); }
    ~ScreenOfAPhone() { Engine::Screen::Set(width, height, dpi); }
  } phone;
  StorePlayer(Veteran(1));
  StartScene(/*withInput=*/true);
  Frames(5);
  auto* menu = dynamic_cast<Corvane::UI::MenuScreen*>(Current());
  ASSERT_NE(menu, nullptr);
  auto* tab = dynamic_cast<Corvane::UI::Components::MainMenuTab*>(menu->CurrentTab());
  ASSERT_NE(tab, nullptr);
  analytics.Clear();

  TapButton(tab->StartButton());
  ASSERT_TRUE(TheGame().IsLaunched());
  EXPECT_EQ(TheGame().LevelNumber(), 2);
  auto* screen = dynamic_cast<Corvane::UI::GameScreen*>(Current());
  ASSERT_NE(screen, nullptr);
  Frames(60);

  Engine::CapturingLogSink log;
  // The pause button stops the level under the Paused popup; RESUME lets it run on.
  TapButton(screen->PauseButton());
  ASSERT_TRUE(screen->IsPaused());
  EXPECT_TRUE(TheGame().IsLaunched());
  EXPECT_EQ(Engine::Time::TimeScale(), 0.0f);
  const double pausedAt = Engine::Time::GameTime();
  const Engine::Vec3 characterAt = TheCharacter().CurrentPosition();
  Frames(60);
  EXPECT_EQ(Engine::Time::GameTime(), pausedAt);
  EXPECT_EQ(TheCharacter().CurrentPosition(), characterAt);
  TapButton(screen->OpenPausePopup()->ResumeButton());
  EXPECT_FALSE(screen->IsPaused());
  EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
  Frames(10);
  EXPECT_GT(Engine::Time::GameTime(), pausedAt);
  EXPECT_TRUE(TheGame().IsLaunched());
  EXPECT_EQ(Events(), (std::vector<std::string>{"level_started"}));

  // LEAVE leaves the level as it always has (once the first popup has played its closing).
  Seconds(1.0f);
  TapButton(screen->PauseButton());
  ASSERT_TRUE(screen->IsPaused());
  TapButton(screen->OpenPausePopup()->LeaveButton());
  EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
  EXPECT_FALSE(TheGame().IsLaunched());
  EXPECT_TRUE(Showing<Corvane::UI::MenuScreen>());
  EXPECT_EQ(Events(), (std::vector<std::string>{"level_started", "level_exit"}));
  // The level went whole: nothing of it is left to miss the character it fought.
  Frames(120);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning) + log.Count(Engine::LogLevel::Error), 0)
      << (log.Entries().empty() ? "" : log.Entries().front().message + " / " + log.Entries().back().message);
  for (Engine::SceneNode* root : world->Roots())
    EXPECT_EQ(root->GetComponentInChildren<Corvane::Gameplay::Enemies::Enemy>(/*includeInactive=*/true), nullptr)
        << root->Name();
}

TEST_F(FlowTest, ADefeatOffersRetryBesideContinueAndRetryPlaysTheSameLevelAgain) {
  struct ScreenOfAPhone {
    int width = Engine::Screen::Width(), height = Engine::Screen::Height();
    float dpi = Engine::Screen::Dpi();
    ScreenOfAPhone() { Engine::Screen::Set(1080, 1920, 400.0f); }
    ~ScreenOfAPhone() { Engine::Screen::Set(width, height, dpi); }
  } phone;
  StorePlayer(Veteran(2));
  StartScene(/*withInput=*/true);
  meta->StartGame(3);
  Frames(10);
  meta->FinishGame(false, 1);
  Seconds(meta->Config().DeathScreenDelayMs() / 1000.0f + 0.5f);
  auto* final = dynamic_cast<Corvane::UI::FinalScreen*>(Current());
  ASSERT_NE(final, nullptr);
  ASSERT_NE(final->RetryButton(), nullptr);
  EXPECT_TRUE(final->RetryButton()->Node()->ActiveSelf());
  EXPECT_TRUE(final->ContinueButton()->Node()->ActiveSelf());
  EXPECT_EQ(final->RetryLevel(), 3);

  analytics.Clear();
  TapButton(final->RetryButton());
  EXPECT_TRUE(Showing<Corvane::UI::GameScreen>());
  EXPECT_TRUE(TheGame().IsLaunched());
  EXPECT_EQ(TheGame().LevelNumber(), 3);
  EXPECT_EQ(Events(), (std::vector<std::string>{"level_started"}));
  EXPECT_EQ(IntParameter(0, "level_id"), 3);

  // A win has no retry: CONTINUE stands alone in the middle again.
  meta->FinishGame(true, 1);
  Seconds(meta->Config().DeathScreenDelayMs() / 1000.0f + 1.5f);
  ASSERT_TRUE(Showing<Corvane::UI::FinalScreen>());
  EXPECT_FALSE(final->RetryButton()->Node()->ActiveSelf());
  EXPECT_EQ(final->ContinueButton()->GetComponent<Engine::UiRect>()->AnchorOffset().x, 0.0f);
  TapButton(final->ContinueButton());
  EXPECT_TRUE(Showing<Corvane::UI::MenuScreen>());
}

TEST_F(FlowTest, TutorialRunIsInvincibleUntilTheOverlayIsGone) {
  StartScene();  // a new player
  analytics.Clear();
  meta->StartGame(1);
  EXPECT_EQ(Events(), (std::vector<std::string>{"tutorial_started"}));
  EXPECT_TRUE(TheCharacter().Invincible());
  Engine::Ref<Chapter> first = FirstChapter();
  ASSERT_TRUE(first);
  ASSERT_FALSE(first->AllEnemies().empty());
  for (const auto& enemy : first->AllEnemies()) EXPECT_TRUE(enemy->Invincible());

  analytics.Clear();
  meta->TutorialCompleted();
  EXPECT_EQ(Events(), (std::vector<std::string>{"tutorial_completed", "level_started"}));
  EXPECT_EQ(IntParameter(1, "level_id"), 1);
  EXPECT_TRUE(Stored().IsTutorialComplete);

  TheGame().ResetInvincibility();
  for (const auto& enemy : first->AllEnemies()) EXPECT_FALSE(enemy->Invincible());
  EXPECT_TRUE(TheCharacter().Invincible());
  Seconds(meta->Config().CharacterInvincibilityDelayMs() / 1000.0f + 0.05f);
  EXPECT_FALSE(TheCharacter().Invincible());
}

TEST_F(FlowTest, TheTutorialChapterWaitsForThePlayersFirstDrag) {
  StartScene();  // a new player
  meta->StartGame(1);
  auto* screen = dynamic_cast<Corvane::UI::GameScreen*>(Current());
  ASSERT_NE(screen, nullptr);
  Chapter* first = FirstChapter();
  ASSERT_NE(first, nullptr);
  // Every wave is covered, those still to open too.
  EXPECT_TRUE(first->EnemiesInvincible());
  for (const auto& data : first->WavesData())
    for (const auto& enemy : data.Wave()->Enemies()) EXPECT_TRUE(enemy->Invincible()) << data.itemName;

  // Long past the first wave's timeout nobody has touched the screen: the bombs on legs that
  // reached the hero's line are held there, not set off, and the chapter is still to be played.
  Seconds(25.0f);
  EXPECT_FALSE(first->IsCompleted());
  EXPECT_GE(first->AllEnemies().size(), 4u);
  for (const auto& enemy : first->AllEnemies()) {
    ASSERT_TRUE(enemy);
    EXPECT_TRUE(enemy->Invincible());
    EXPECT_TRUE(enemy->IsAlive());
  }
  EXPECT_TRUE(screen->TutorialView()->ActiveSelf());
  EXPECT_TRUE(screen->IsWaitingForFirstMove());
  EXPECT_EQ(TheCharacter().HealthComponent()->Value(), meta->Config().Character().MaxHp());

  // The protection over, the held bombs go off at the line as they always have.
  meta->TutorialCompleted();
  TheGame().ResetInvincibility();
  EXPECT_FALSE(first->EnemiesInvincible());
  Seconds(3.0f);
  EXPECT_LT(first->AllEnemies().size(), 4u);
}

TEST_F(FlowTest, DisposingDuringTheInvincibilityDelayLeavesTheNextLevelAlone) {
  StartScene();
  meta->StartGame(1);
  TheGame().ResetInvincibility();
  meta->GoToMenu();
  Frames(2);
  // Waits past the moment the pending delay would run out. The level it was meant for is gone by
  // then, so the run must get through it and stay on the menu.
  Seconds(meta->Config().CharacterInvincibilityDelayMs() / 1000.0f + 0.05f);
  EXPECT_TRUE(Showing<Corvane::UI::MenuScreen>());
}

TEST_F(FlowTest, ClearedChapterMovesThePlayAreaOnAndOffersASkill) {
  StorePlayer(Veteran());
  StartScene();
  meta->StartGame(1);
  TheCharacter().SetInvincible(true);
  Frames(10);
  Engine::Ref<Chapter> first = CurrentChapter();
  ASSERT_TRUE(first);
  Engine::Vec3 next = TheGame().ChaptersFlow()->GetNextChunkPositionAfter(first.Get());
  analytics.Clear();

  ClearChapter(first);
  ASSERT_TRUE(first->IsCompleted());
  auto events = Events();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front(), "level_stage_completed");
  EXPECT_EQ(IntParameter(0, "level_id"), 1);
  EXPECT_FALSE(TheCharacter().IsActive());

  // The offer pauses the level.
  auto* popup = TheGame().SelectSkillPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(Engine::Time::TimeScale(), 0.0f);
  Engine::Vec3 zoneBefore = TheGame().ActiveGameZone()->Node()->Position();
  Frames(30);
  EXPECT_EQ(TheGame().ActiveGameZone()->Node()->Position(), zoneBefore);

  popup->SelectedSkill.Raise(SkillType::IncreasedDamage);
  EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
  ASSERT_EQ(TheCharacter().AppliedSkills().size(), 1u);
  EXPECT_EQ(TheCharacter().AppliedSkills()[0]->Type(), SkillType::IncreasedDamage);

  // The play area slides to the next chapter; the character is active again on arrival.
  Frames(1);
  EXPECT_TRUE(TheGame().ActiveGameZone()->IsMoving());
  WaitForThePlayArea();
  EXPECT_NEAR(TheGame().ActiveGameZone()->Node()->Position().z, next.z, 1e-3f);
  EXPECT_TRUE(TheCharacter().IsActive());

  // The same skill again levels it up instead of adding another.
  Engine::Ref<Chapter> second = CurrentChapter();
  ASSERT_TRUE(second);
  ClearChapter(second);
  if (auto* again = TheGame().SelectSkillPopup()) {
    again->SelectedSkill.Raise(SkillType::IncreasedDamage);
    ASSERT_EQ(TheCharacter().AppliedSkills().size(), 1u);
    EXPECT_EQ(TheCharacter().AppliedSkills()[0]->Level(), 2);
  }
}

TEST_F(FlowTest, CharacterDeathLosesTheLevelOnceAndTheCameraStaysOnTheFallingHero) {
  StorePlayer(Veteran(1));
  StartScene();
  meta->StartGame(1);
  Frames(10);
  analytics.Clear();
  Blow blow(1e6f);
  TheCharacter().HitDamage(blow);
  EXPECT_EQ(Events(), (std::vector<std::string>{"level_failed"}));
  EXPECT_EQ(IntParameter(0, "level_id"), 2);
  EXPECT_TRUE(meta->IsFinishing());
  // The camera keeps the falling hero where it was in the view, whatever the fall's motion.
  auto* camera = world->Roots().front()->Find("Main Camera")->GetComponent<Corvane::Core::FollowCamera>();
  EXPECT_TRUE(camera->IsKeepingInView());
  EXPECT_EQ(camera->Target(), TheCharacter().Node());
  const Engine::Vec3 seenAt = camera->Camera()->WorldToViewportPoint(TheCharacter().CurrentPosition());
  TheCharacter().Node()->Translate({1.0f, 0.0f, -1.5f});  // as a fall backwards and aside would
  for (int i = 0; i < 120; ++i) {
    Frames(1);
    const Engine::Vec3 now = camera->Camera()->WorldToViewportPoint(TheCharacter().CurrentPosition());
    ASSERT_NEAR(now.x, seenAt.x, 1e-3f) << i;
    ASSERT_NEAR(now.y, seenAt.y, 1e-3f) << i;
  }
  Seconds(meta->Config().DeathScreenDelayMs() / 1000.0f + 0.1f);
  EXPECT_TRUE(Showing<Corvane::UI::FinalScreen>());
  EXPECT_EQ(Stored().CompletedLevels, 1);
}

TEST_F(FlowTest, ALevelLostAsItsChapterIsClearedOffersNoSkill) {
  StorePlayer(Veteran(1));
  StartScene();
  meta->StartGame(1);
  Frames(10);
  Engine::Ref<Chapter> first = CurrentChapter();
  ASSERT_TRUE(first);
  Blow blow(1e6f);
  TheCharacter().HitDamage(blow);  // the last blow of the fight lands on both sides at once
  ClearChapter(first);
  ASSERT_TRUE(first->IsCompleted());
  EXPECT_FALSE(TheGame().IsSkillOfferOpen());
  EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
  Seconds(meta->Config().DeathScreenDelayMs() / 1000.0f + 0.1f);
  EXPECT_TRUE(Showing<Corvane::UI::FinalScreen>());
}

TEST_F(FlowTest, AWholeLevelIsWonChapterByChapter) {
  StorePlayer(Veteran());
  StartScene();
  meta->StartGame(1);
  // Nobody steers: the character must outlive the chapters without fighting.
  TheCharacter().SetInvincible(true);
  Frames(10);
  ClearEveryChapter();
  ASSERT_TRUE(meta->IsFinishing());
  // Won: nothing flies on and the hero has lowered the crossbows.
  Engine::SceneNode* bullets = world->Roots().front()->Find("Bullets");
  ASSERT_NE(bullets, nullptr);
  EXPECT_TRUE(bullets->GetComponentsInChildren<Corvane::Gameplay::Shooting::Bullets::Bullet>().empty());
  Frames(60);
  EXPECT_TRUE(bullets->GetComponentsInChildren<Corvane::Gameplay::Shooting::Bullets::Bullet>().empty());
  // The slow beat of the win stretches the delay by up to a second of real time.
  Seconds(meta->Config().DeathScreenDelayMs() / 1000.0f + 1.0f);
  EXPECT_TRUE(Showing<Corvane::UI::FinalScreen>());
  EXPECT_EQ(Stored().CompletedLevels, 1);
  auto events = Events();
  EXPECT_NE(std::find(events.begin(), events.end(), "level_completed"), events.end());
  meta->GoToMenu();
  EXPECT_TRUE(Showing<Corvane::UI::MenuScreen>());
}

// --- levels that cannot be set up or cannot go on ----------------------------------------------

// A copy of the shipped content that a test may damage.
class DamagedContentFlowTest : public FlowTest {
 protected:
  DamagedContentFlowTest() {
    std::filesystem::copy(CORVANE_TEST_DATA_DIR "/../../assets", assets.Path(), std::filesystem::copy_options::recursive);
    Engine::Assets::SetRootDirectory(assets.Path());
  }
  std::filesystem::path File(const std::string& relative) const { return assets.Path() / relative; }
  std::string Read(const std::string& relative) const {
    std::ifstream in(File(relative));
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void Write(const std::string& relative, const std::string& text) const { std::ofstream(File(relative)) << text; }
  // Replaces the first `from` of a content file with `to`; answers the file as it was.
  std::string Damage(const std::string& relative, const std::string& from, const std::string& to) const {
    const std::string original = Read(relative);
    std::string damaged = original;
    const size_t at = damaged.find(from);
    EXPECT_NE(at, std::string::npos) << relative << " holds no " << from;
    if (at != std::string::npos) damaged.replace(at, from.size(), to);
    Write(relative, damaged);
    return original;
  }
  // Nothing of a level is left: no play area, no character, no chunk, nothing it registered
  // (`othersRegistered`: what the test registered itself).
  void ExpectNoLevel(int othersRegistered = 0) {
    EXPECT_FALSE(TheGame().IsLaunched());
    EXPECT_TRUE(Showing<Corvane::UI::MenuScreen>());
    auto* services = dynamic_cast<Corvane::Core::ServiceLocator*>(Corvane::Core::ServiceLocator::Instance());
    ASSERT_NE(services, nullptr);
    EXPECT_EQ(services->Count(), othersRegistered);
    Frames(2);
    EXPECT_EQ(world->Roots().front()->Find("Chunks")->ChildCount(), 0);
    for (Engine::SceneNode* root : world->Roots()) {
      EXPECT_EQ(root->GetComponentInChildren<Character>(/*includeInactive=*/true), nullptr) << root->Name();
      EXPECT_EQ(root->GetComponentInChildren<Corvane::Gameplay::ActiveGameZone>(/*includeInactive=*/true), nullptr)
          << root->Name();
    }
  }
  // START works: the level runs and nothing complains for a second of play.
  void ExpectALevelStarts(int level) {
    Engine::CapturingLogSink log;
    meta->StartGame(level);
    ASSERT_TRUE(TheGame().IsLaunched());
    EXPECT_TRUE(Showing<Corvane::UI::GameScreen>());
    EXPECT_EQ(Corvane::Core::ServiceLocator::Instance()->GetService<Corvane::Gameplay::IActiveGameZone>(),
              TheGame().ActiveGameZone());
    Frames(120);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0) << (log.Entries().empty() ? "" : log.Entries().front().message);
  }

  TempDir assets;
};

struct SomeoneElse : Corvane::Gameplay::Entities::ICharacterInfo {
  Engine::Vec3 CurrentPosition() const override { return {}; }
};

// Whatever step of a level's set-up fails, the set-up undoes what it did, one error says why
// (naming the file and JSON path when content is at fault), the menu stays usable and a later
// START plays.
TEST_F(DamagedContentFlowTest, AFailedSetUpIsUndoneLoggedOnceAndALaterStartPlays) {
  struct Case {
    const char* what;
    std::function<std::function<void()>()> breakIt;  // breaks the game; answers how to mend it
    int level;
    std::vector<std::string> inError;
    int othersRegistered = 0;
  };
  SomeoneElse other;
  const std::vector<Case> cases = {
      {"a level the levels config does not have", [] { return [] {}; }, 99, {"Level 99 could not be set up"}},
      {"a damaged first chapter",
       [&] {
         std::string original = Damage("Chunks/Level1_Chapter1.json", "\"timeout\": 9", "\"timeout\": \"nine\"");
         return [this, original] { Write("Chunks/Level1_Chapter1.json", original); };
       },
       1,
       {"Level 1 could not be set up", "Chunks/Level1_Chapter1", "/wavesData/0/timeout"}},
      {"a step after the play area is registered",
       [&] {
         Corvane::Core::ServiceLocator::Instance()->AddService<Corvane::Gameplay::Entities::ICharacterInfo>(&other);
         return [] { Corvane::Core::ServiceLocator::Instance()->RemoveService<Corvane::Gameplay::Entities::ICharacterInfo>(); };
       },
       1,
       {"Level 1 could not be set up", "ICharacterInfo"},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StorePlayer(Veteran());
    StartScene();
    const std::function<void()> mend = c.breakIt();
    {
      Engine::CapturingLogSink log;
      meta->StartGame(c.level);
      Frames(60);
      ASSERT_EQ(log.Count(Engine::LogLevel::Error), 1);
      for (const std::string& text : c.inError) EXPECT_THAT(log.Entries().back().message, ::testing::HasSubstr(text));
    }
    ExpectNoLevel(c.othersRegistered);
    mend();
    ExpectALevelStarts(1);
  }
}

TEST_F(FlowTest, ARecordNamingAWeaponTheCatalogueLacksArmsOwnedOnes) {
  Player player = Veteran();
  player.WeaponsNameList = {"Retired", "Falcon", "Raven"};
  player.SetWeaponNameLeftHand("Retired");
  StorePlayer(player);
  {
    Engine::CapturingLogSink log;
    StartScene();
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "\"Retired\""), 1);
  }
  // Mended and kept at start-up: the weapon tab and the levels see catalogue weapons.
  EXPECT_EQ(Stored().WeaponNameLeftHand(), "Falcon");
  EXPECT_EQ(Stored().WeaponNameRightHand(), "Raven");
  EXPECT_EQ(Stored().WeaponsNameList, player.WeaponsNameList) << "what the player owns stays";

  // A hand that names an unknown weapon when a level starts is mended by the set-up too.
  meta->Player().SetWeaponNameRightHand("Retired");
  Engine::CapturingLogSink log;
  meta->StartGame(1);
  ASSERT_TRUE(TheGame().IsLaunched());
  EXPECT_EQ(Stored().WeaponNameRightHand(), "Raven") << "the left hand holds Falcon: the right takes the other";
  Frames(60);
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

TEST_F(FlowTest, ALevelCountBelowZeroOffersTheFirstLevel) {
  StorePlayer(Veteran(-3));
  StartScene();
  auto* menu = dynamic_cast<Corvane::UI::MenuScreen*>(Current());
  ASSERT_NE(menu, nullptr);
  auto* tab = dynamic_cast<Corvane::UI::Components::MainMenuTab*>(menu->CurrentTab());
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(tab->CurrentLevelNumber(), 1);
  tab->StartButton()->OnClick.Raise();
  ASSERT_TRUE(TheGame().IsLaunched());
  EXPECT_EQ(TheGame().LevelNumber(), 1);
}

// The menu prepares the chunks of the level it offers: with the chunk folder gone by the time
// START is pressed, the level is still built and won chapter by chapter, reading no chunk file.
TEST_F(DamagedContentFlowTest, TheLevelTheMenuOffersIsPlayedFromChunksPreparedBeforeItsStart) {
  StorePlayer(Veteran());
  StartScene();
  Frames(10);
  const Corvane::ChunksSystem::PreparedChunks* upcoming = TheGame().UpcomingChunks();
  ASSERT_NE(upcoming, nullptr);
  EXPECT_TRUE(upcoming->IsComplete());
  EXPECT_THAT(upcoming->Ids(), ::testing::Contains("Level1_Chapter3"));
  for (const std::string& id : upcoming->Ids()) {
    ASSERT_NE(upcoming->Find(id), nullptr) << id;
    EXPECT_EQ(upcoming->Find(id)->error, "") << id;
  }
  std::filesystem::remove_all(File("Chunks"));

  Engine::CapturingLogSink log;
  meta->StartGame(1);
  ASSERT_TRUE(TheGame().IsLaunched());
  EXPECT_EQ(TheGame().ChunksManager()->Prepared().get(), upcoming);
  TheCharacter().SetInvincible(true);
  Frames(10);
  ClearEveryChapter();
  EXPECT_TRUE(meta->IsFinishing());
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0) << (log.Entries().empty() ? "" : log.Entries().front().message);
}

// A chapter that cannot be made mid-level ends the level once the one before it is cleared:
// one error, the menu, and a later START plays.
TEST_F(DamagedContentFlowTest, ADamagedChunkMidLevelEndsTheLevelAtTheMenu) {
  const std::string original =
      Damage("Chunks/Level1_Chapter2.json", "\"leftSpawnCount\": 0", "\"leftSpawnCount\": \"none\"");
  StorePlayer(Veteran());
  StartScene();
  Engine::CapturingLogSink log;
  meta->StartGame(1);
  ASSERT_TRUE(TheGame().IsLaunched());
  TheCharacter().SetInvincible(true);
  Frames(10);
  ASSERT_EQ(log.Count(Engine::LogLevel::Error), 1);
  EXPECT_THAT(log.Entries().back().message, ::testing::HasSubstr("Chunks/Level1_Chapter2"));
  Engine::Ref<Chapter> first = CurrentChapter();
  ASSERT_TRUE(first);
  ClearChapter(first);
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 2);
  EXPECT_THAT(log.Entries().back().message, ::testing::HasSubstr("Level 1 cannot go on after chapter"));
  EXPECT_FALSE(TheGame().IsSkillOfferOpen());
  ExpectNoLevel();
  Frames(240);
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 2) << "no flood";

  Write("Chunks/Level1_Chapter2.json", original);
  ExpectALevelStarts(1);
}

}  // namespace

// The game's flow over the real game scene and content: start-up, starting and ending levels,
// the final screen's delay, the tutorial run, chapters completing and the skill offer between
// them, the character's death, and a whole run from the menu through a level and back.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/TempDir.h"
#include "game/analytics/RecordingAnalytics.h"
#include "game/chunks/ChunksManager.h"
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

constexpr float FRAME = 1.0f / 120.0f;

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
  void Seconds(float s) { Frames(static_cast<int>(s / FRAME) + 1); }

  Player Stored() const {
    auto player = Player::FromJson(store.GetString(Prefs::PlayerDataKey, ""));
    return player.value_or(Player{});
  }

  std::vector<std::string> Events() const { return analytics.EventNames(); }
  int IntParameter(size_t eventIndex, const char* name) const {
    auto events = analytics.Events();
    const auto* value = events.at(eventIndex).parameters.Find(name);
    return value != nullptr ? std::get<int>(*value) : -1;
  }

  Game& TheGame() const { return *meta->Game(); }
  Character& TheCharacter() const { return *TheGame().Character(); }
  Chapter* FirstChapter() const {
    return dynamic_cast<Chapter*>(TheGame().ChaptersFlow()->Chunks().front().Get());
  }
  // The chapter the play area stands in, while it is still to be cleared.
  Chapter* CurrentChapter() const {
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
    for (int guard = 0; guard < 120 * 30 && TheGame().ActiveGameZone()->IsMoving(); ++guard) Frames(1);
  }
  // Defeats every enemy the chapter has now, and its towers, with hits that cannot miss.
  void ClearChapter(Chapter* chapter) {
    Blow blow(1e6f);
    for (int guard = 0; guard < 200 && !chapter->IsCompleted(); ++guard) {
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
  Corvane::UI::Common::BaseScreen* Current() const { return ScreenController::Instance()->CurrentScreen(); }
  template <class T>
  bool Showing() const {
    return dynamic_cast<T*>(Current()) != nullptr;
  }

  TempDir dir;
  Engine::PrefsStore store{dir.Path()};
  RecordingAnalytics analytics;
  std::unique_ptr<Engine::World> world;
  Meta* meta = nullptr;
  Engine::ScriptedInput* script = nullptr;

  // Taps a button where a finger would: at a point the interface's own hit test gives to it.
  void TapButton(const Engine::Button* button) {
    auto point = Corvane::Bot::ButtonFinder::TapPoint(*Engine::UiSystem::Of(world.get()), button);
    ASSERT_TRUE(point.has_value());
    script->Tap(*point);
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

TEST_F(FlowTest, LeavingALevelShowsTheMenuThenReportsTheExit) {
  StorePlayer(Veteran(2));
  StartScene();
  meta->StartGame(1);
  Frames(5);
  analytics.Clear();
  meta->LeaveGame();
  EXPECT_TRUE(Showing<Corvane::UI::MenuScreen>());
  EXPECT_EQ(Events(), (std::vector<std::string>{"level_exit"}));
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
  Chapter* first = FirstChapter();
  ASSERT_NE(first, nullptr);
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
  Seconds(meta->Config().CharacterInvincibilityDelayMs() / 1000.0f + 0.05f);
  EXPECT_TRUE(Showing<Corvane::UI::MenuScreen>());
}

TEST_F(FlowTest, ClearedChapterMovesThePlayAreaOnAndOffersASkill) {
  StorePlayer(Veteran());
  StartScene();
  meta->StartGame(1);
  TheCharacter().SetInvincible(true);
  Frames(10);
  Chapter* first = CurrentChapter();
  ASSERT_NE(first, nullptr);
  Engine::Vec3 next = TheGame().ChaptersFlow()->GetNextChunkPositionAfter(first);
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
  Chapter* second = CurrentChapter();
  ASSERT_NE(second, nullptr);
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
  Chapter* first = CurrentChapter();
  ASSERT_NE(first, nullptr);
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

}  // namespace

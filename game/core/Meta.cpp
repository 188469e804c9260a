#include "game/core/Meta.h"

#include <utility>

#include "engine/assets/ContentError.h"
#include "engine/audio/SoundSystem.h"
#include "engine/core/Errors.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "game/analytics/Analytics.h"
#include "game/analytics/AnalyticsConsent.h"
#include "game/config/GameConfig.h"
#include "game/core/FollowCamera.h"
#include "game/core/Game.h"
#include "game/core/Joystick.h"
#include "game/gameplay/character/Character.h"
#include "game/gameplay/enemies/abilities/DelayDamagerComponent.h"
#include "game/gameplay/shooting/bullets/Bullet.h"
#include "game/gameplay/shooting/bullets/BulletsManager.h"
#include "game/gameplay/weapons/WeaponsAdder.h"
#include "game/model/Player.h"
#include "game/ui/ScreenController.h"
#include "game/ui/menu/AnalyticsConsentPopup.h"
#include "game/ui/menu/MenuScreen.h"
#include "game/ui/screens/FinalScreen.h"
#include "game/ui/screens/GameScreen.h"
#include "game/utils/SoundPrefs.h"

namespace Corvane::Core {

using AnalyticsSystems::Analytics;
using UI::Common::ScreenController;

namespace {

// Looked up on each call and never null, so callers can chain on the result.
ScreenController& Screens() {
  ScreenController* screens = ScreenController::Instance();
  if (screens == nullptr) throw Engine::NullReferenceError("The scene has no ScreenController");
  return *screens;
}

// The fight is over once the level is won: the hero lowers the crossbows, the bolts and shells
// still flying drop back to their pools and the strikes still falling are taken away, so no
// late hit lands on the final screen's way.
void StopTheFight(Core::Game& game, Engine::World& world) {
  if (auto* character = game.Character()) character->Deactivate();
  if (auto* bullets = Gameplay::Shooting::Bullets::BulletsManager::Instance()) {
    if (Engine::SceneNode* root = bullets->ParticleRoot())
      for (auto* bullet : root->GetComponentsInChildren<Gameplay::Shooting::Bullets::Bullet>())
        bullet->Deactivate();
  }
  for (Engine::SceneNode* root : world.Roots())
    for (auto* strike : root->GetComponentsInChildren<Gameplay::Enemies::DelayDamagerComponent>())
      world.Destroy(strike->Node());
}

}  // namespace

ENGINE_REFLECT(Meta) {
  type.Field("config", &Meta::config_);
  type.Field("mainCamera", &Meta::mainCamera_);
  type.Field("joystick", &Meta::joystick_);
  type.Field("chunksRoot", &Meta::chunksRoot_);
  type.Field("weaponsAdder", &Meta::weaponsAdder_);
}

void Meta::OnCheckContent() {
  const std::pair<const char*, bool> references[] = {
      {"config", static_cast<bool>(config_)},   {"mainCamera", static_cast<bool>(mainCamera_)},
      {"joystick", static_cast<bool>(joystick_)}, {"chunksRoot", static_cast<bool>(chunksRoot_)},
      {"weaponsAdder", static_cast<bool>(weaponsAdder_)},
  };
  for (const auto& [field, set] : references)
    if (!set)
      throw Engine::ContentCheckError(std::string("/") + field,
                                      std::string("the application controller needs its ") + field + " to start the game");
}

// Constructor and destructor are defined here because the unique_ptr members need the full Game
// and Player types, which the header only declares.
Meta::Meta() = default;
Meta::~Meta() = default;

void Meta::SetReferences(Engine::AssetRef<Configuration::GameConfig> config, Engine::Ref<FollowCamera> mainCamera,
                         Engine::Ref<Core::Joystick> joystick, Engine::Ref<Engine::SceneNode> chunksRoot,
                         Engine::Ref<Configuration::WeaponsAdder> weaponsAdder) {
  config_ = std::move(config);
  mainCamera_ = std::move(mainCamera);
  joystick_ = std::move(joystick);
  chunksRoot_ = std::move(chunksRoot);
  weaponsAdder_ = std::move(weaponsAdder);
}

void Meta::OnCreate() { Engine::Time::SetTargetFrameRate(TARGET_FRAME_RATE); }

void Meta::OnStart() {
  // The player's answer about usage data comes first: after a no, not even the launch is kept.
  AnalyticsSystems::AnalyticsConsent::Apply();
  player_ = std::make_unique<Model::Player>(Model::Player::Load());
  Analytics::SessionStart(player_->SessionCount);
  player_->AddSession();
  player_->Save();
  game_ = std::make_unique<Core::Game>(config_.Shared(), Engine::Ref<IMeta>(this), mainCamera_, joystick_, chunksRoot_);
  weaponsAdder_->Setup(Engine::Ref<IMeta>(this), config_->Character().WeaponsConfigRef().Shared());
  // A record from an older catalogue may name weapons it no longer has: the hands take owned ones.
  if (Game::MendHandWeapons(*player_, config_->Character().WeaponsConfig())) player_->Save();
  Utils::SoundPrefs::Apply(GetWorld());
  ShowMenu();
  if (AnalyticsSystems::AnalyticsConsent::NeedsAsking()) Screens().ShowPopup<UI::Popups::AnalyticsConsentPopup>();
}

void Meta::OnUpdate() {
  // There is no level run until OnStart has made it.
  if (game_) game_->Update();
}

void Meta::OnDestroy() {
  // The level's nodes go with the scene; only the clock the skill offer may have stopped is ours.
  if (game_ && game_->IsSkillOfferOpen()) Engine::Time::SetTimeScale(1.0f);
}

Model::Player& Meta::Player() {
  if (!player_) throw Engine::InvalidOperationError("The player record is loaded when the game starts");
  return *player_;
}

Engine::Camera* Meta::MainCamera() const { return mainCamera_->Camera(); }

void Meta::ShowMenu() {
  auto* menu = Screens().ShowScreen<UI::MenuScreen>();
  menu->Setup(*this, *config_);
}

// StartGame reports the tutorial instead of a level while it is unfinished, so the start of level
// 1 is reported here.
void Meta::TutorialCompleted() {
  player_->IsTutorialComplete = true;
  player_->Save();
  Analytics::TutorialCompleted();
  Analytics::LevelStarted(1);
}

void Meta::StartGame(int levelNumber) {
  isFinishing_ = false;
  // A level that cannot be set up is logged once and leaves the menu as it was: the set-up
  // undoes itself, and a later start begins clean.
  try {
    game_->SetupLevel(levelNumber);
    game_->Start(player_->IsTutorialComplete);
    Engine::Sounds::Music(*this, config_->Levels().Level(levelNumber)->Music());
    auto* screen = Screens().ShowScreen<UI::GameScreen>();
    screen->Setup(Engine::Ref<IMeta>(this), game_.get(), config_.Shared(), player_->IsTutorialComplete);
  } catch (const std::exception& e) {
    Engine::Log::Error(Engine::Format("Level {0} could not be set up, back to the menu: {1}", levelNumber, e.what()));
    game_->DisposeLevel();
    ShowMenu();
    return;
  }
  if (player_->IsTutorialComplete)
    Analytics::LevelStarted(levelNumber);
  else
    Analytics::TutorialStarted();
}

void Meta::FinishGame(bool isComplete, int chunkNumber) {
  // One outcome per level: the character dying during the delay after the last chapter (or the
  // reverse) is not a second end.
  if (isFinishing_) return;
  isFinishing_ = true;

  if (isComplete) {
    player_->AddCompletedLevel();
    player_->Save();
    Analytics::LevelCompleted(player_->CompletedLevels);
  } else {
    Analytics::LevelFailed(player_->NextLevelNumber(), chunkNumber);
  }
  WeaponProgressAdder(isComplete);
  auto* screen = dynamic_cast<UI::GameScreen*>(Screens().CurrentScreen());
  if (isComplete && screen != nullptr && game_->IsLaunched()) {
    // The win's moment: the HUD stays until the final screen.
    StopTheFight(*game_, *GetWorld());
    // The burst plays round the hero's chest.
    const Engine::Vec3 hero = game_->Character() != nullptr ? game_->Character()->CurrentPosition() : Engine::Vec3::Zero();
    screen->ShowLevelCleared(hero + Engine::Vec3::Up() * 1.2f);
  } else {
    Screens().HideCurrentScreen();
  }

  StartRoutine(FinishGameAfterDelay(isComplete));
}

Engine::Routine Meta::FinishGameAfterDelay(bool isComplete) {
  // The level keeps running meanwhile: the stream updates and the scene plays on.
  co_await Engine::DelayMs(config_->DeathScreenDelayMs());
  game_->DisposeLevel();
  auto* screen = Screens().ShowScreen<UI::FinalScreen>();
  Engine::Ref<Configuration::WeaponsAdder> adder = weaponsAdder_;
  screen->Setup(
      Engine::Ref<Meta>(this), isComplete,
      [adder] {
        if (auto* granter = adder.Get()) granter->AddNewWeapon();
      },
      config_.Shared(), adder);
  if (!isComplete) screen->OfferRetry(game_->LevelNumber());
  isFinishing_ = false;
}

void Meta::WeaponProgressAdder(bool isLevelComplete) {
  float increment = 0.0f;
  if (player_->WeaponsNameList.size() != config_->WeaponsConfig().Weapons().size())
    increment = static_cast<float>(isLevelComplete ? config_->WinGunProgressBust() : config_->LoseGunProgressBust());
  player_->AddWeaponProgress(increment);
  player_->Save();
}

void Meta::LeaveGame() {
  GoToMenu();
  Analytics::LevelExit(player_->NextLevelNumber());
}

void Meta::GoToMenu() {
  game_->DisposeLevel();
  ShowMenu();
}

// Disposes nothing: the routine that shows the final screen has already disposed the level. The
// tab is opened after Setup, on a menu that has its data.
void Meta::GoToMenuShop(bool isNewWeaponAdded) {
  auto* menu = Screens().ShowScreen<UI::MenuScreen>();
  menu->Setup(*this, *config_);
  menu->OpenWeaponTab(isNewWeaponAdded);
}

}  // namespace Corvane::Core

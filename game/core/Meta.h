#pragma once
// Meta: the application controller, the one scene component that starts the game and moves it
// between the menu, a level run and the final screen after a level. It owns the player record
// and the one level run for the whole program; everything else reaches it through IMeta.
//
// Start-up (before its first frame): hand the player's analytics consent to the back end, load
// or create the player record, report the launch and store the next launch number, create the
// level run, let the weapon granter equip a new player, show the menu, and over it the analytics
// question while neither the player nor the command line has answered it. Each frame it drives
// the level run.
//
// The end of a level: the record is updated and saved, the outcome reported, the game screen
// hidden; the scene keeps running for DeathScreenDelayMs of game time, then the level is
// disposed and the final screen shown. A second end report while one is pending is ignored:
// one outcome, one save, one final screen.
#include <memory>

#include "engine/assets/AssetRef.h"
#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/IMeta.h"

namespace Engine {
class SceneNode;
}
namespace Corvane::Configuration {
class GameConfig;
}
namespace Corvane::Model {
class Player;
}
namespace Corvane::Configuration {
class WeaponsAdder;
}

namespace Corvane::Core {

class FollowCamera;
class Game;
class Joystick;

class Meta : public Engine::Component, public IMeta {
  ENGINE_REFLECTED(Meta);

 public:
  // The application's frame rate target.
  static constexpr int TARGET_FRAME_RATE = 120;

  Meta();
  ~Meta() override;

  // --- IMeta ---
  Model::Player& Player() override;
  Engine::Camera* MainCamera() const override;
  void TutorialCompleted() override;
  void StartGame(int levelNumber) override;
  void FinishGame(bool isComplete, int chunkNumber) override;
  void GoToMenu() override;
  void LeaveGame() override;

  // From the final screen: the menu with its weapon tab open.
  void GoToMenuShop(bool isNewWeaponAdded);

  // What tests, tools and the bot look at.
  Core::Game* Game() const { return game_.get(); }
  const Configuration::GameConfig& Config() const { return *config_; }
  bool IsFinishing() const { return isFinishing_; }

  // For scenes built in code (tests); content sets these fields in the scene file.
  void SetReferences(Engine::AssetRef<Configuration::GameConfig> config, Engine::Ref<FollowCamera> mainCamera,
                     Engine::Ref<Core::Joystick> joystick, Engine::Ref<Engine::SceneNode> chunksRoot,
                     Engine::Ref<Configuration::WeaponsAdder> weaponsAdder);

 protected:
  // Every reference is needed to start the game: one left out is a content error at its field.
  void OnCheckContent() override;
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void WeaponProgressAdder(bool isLevelComplete);
  // The end of a level after its delay: dispose it and show the final screen.
  Engine::Routine FinishGameAfterDelay(bool isComplete);
  void ShowMenu();

  Engine::AssetRef<Configuration::GameConfig> config_;
  Engine::Ref<FollowCamera> mainCamera_;
  Engine::Ref<Core::Joystick> joystick_;
  Engine::Ref<Engine::SceneNode> chunksRoot_;
  Engine::Ref<Configuration::WeaponsAdder> weaponsAdder_;
  std::unique_ptr<Core::Game> game_;
  std::unique_ptr<Model::Player> player_;
  bool isFinishing_ = false;
};

}  // namespace Corvane::Core

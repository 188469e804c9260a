#pragma once
// Game: one level run — builds a level (chunk stream, play area, character), runs it and tears
// it down. A plain object the application controller creates once and reuses for every level.
//
// Calling order: SetupLevel(n), then at once Start(tutorialComplete); Update() every frame (also
// between levels, when it prepares the chunks of the level the player starts next);
// DisposeLevel() when the level is left or finished (safe to call when no level is live).
// ResetInvincibility() comes from the game screen once the tutorial overlay has faded out.
//
// Between chapters the character walks back to the play area's start point while the play area
// slides to the next chapter; a chapter completion other than the last also opens the skill
// offer (the level pauses while the popup is open). The stream's end wins the level, the
// character's death loses it; both are reported to the controller through IMeta::FinishGame.
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/gameplay/skills/SkillType.h"

namespace Engine {
class SceneNode;
}

namespace Corvane::Configuration {
class GameConfig;
class WeaponsConfig;
}
namespace Corvane::Model {
class Player;
}
namespace Corvane::ChunksSystem {
class Chunk;
class ChunksConfig;
class ChunksManager;
class IFlow;
class PreparedChunks;
}  // namespace Corvane::ChunksSystem
namespace Corvane::Gameplay {
class ActiveGameZone;
namespace Characters {
class Character;
}
namespace LevelSystem {
class Chapter;
}
namespace Skills {
class SkillFactory;
}
}  // namespace Corvane::Gameplay
namespace Corvane::UI::Popups {
class SelectSkillPopup;
}

namespace Corvane::Core {

class IMeta;
class FollowCamera;
class Joystick;

class Game {
 public:
  Game(std::shared_ptr<const Configuration::GameConfig> config, Engine::Ref<IMeta> meta,
       Engine::Ref<Core::FollowCamera> followCamera, Engine::Ref<Core::Joystick> joystick, Engine::Ref<Engine::SceneNode> chunksRoot);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // Builds level `levelNumber` (counted from 1): its chunk stream, its first chunks, the play
  // area and the character inside it. All or nothing: when a step throws (a number outside the
  // configured levels gives Engine::IndexOutOfRangeError, a first chunk that cannot be made its
  // content error), what the earlier steps made and registered is undone before the error goes
  // on, so a later SetupLevel starts clean.
  void SetupLevel(int levelNumber);
  // A hand whose weapon the catalogue no longer has takes a weapon the player owns that the
  // catalogue has (one not in the other hand, where there is one), else the catalogue's first;
  // each mended hand is warned about once. Answers whether the record changed (unsaved).
  static bool MendHandWeapons(Model::Player& player, const Configuration::WeaponsConfig& catalogue);
  // Launches the built level. A run with the tutorial not yet complete makes the character and
  // the first chapter's enemies invincible.
  void Start(bool tutorialComplete);
  // Feeds the follow camera's position to the chunk stream while a level runs. Between levels
  // it loads one chunk asset a frame of the level the menu offers next (the one after the won
  // levels, as a retry is), so that level's start does not read its chunks; not in the first
  // frame, nor in the one that disposed of a level.
  void Update();
  // After the tutorial: the first chapter's enemies become vulnerable at once, the character
  // after the configured delay of game time (if it still exists by then).
  void ResetInvincibility();
  // Tears the level down: services, bullets, play area, character and every chunk. Does nothing
  // when no level is running.
  void DisposeLevel();

  Core::Joystick* Joystick() const;

  // What tests and tools look at.
  bool IsLaunched() const { return isLaunched_; }
  int LevelNumber() const { return levelNumber_; }
  Gameplay::Characters::Character* Character() const { return character_.Get(); }
  Gameplay::ActiveGameZone* ActiveGameZone() const { return activeGameZone_.Get(); }
  ChunksSystem::ChunksManager* ChunksManager() const { return chunksManager_.get(); }
  // The chunk assets prepared for the level to come (none before the first Update between
  // levels).
  const ChunksSystem::PreparedChunks* UpcomingChunks() const { return upcomingChunks_.get(); }
  ChunksSystem::IFlow* ChaptersFlow() const { return chaptersFlow_; }
  Gameplay::Skills::SkillFactory* SkillFactory() const { return skillFactory_.get(); }
  UI::Popups::SelectSkillPopup* SelectSkillPopup() const { return selectSkillPopup_.Get(); }
  bool IsSkillOfferOpen() const { return isSkillOfferOpen_; }

  // Raised when a skill offer opens (true) and when it closes (false); the level's time is
  // paused meanwhile.
  Engine::Event<bool> SkillOfferChanged;

 private:
  void LoadLevel();
  // One step of the preparation of the level the player starts next.
  void PrepareUpcomingLevel();
  // The chunks prepared for `level`: those of the upcoming or the current level when they are
  // that level's, else none.
  std::shared_ptr<ChunksSystem::PreparedChunks> PreparedFor(const std::shared_ptr<const ChunksSystem::ChunksConfig>& level) const;
  // Undoes a set-up that failed part way.
  void UndoSetup();
  // Switches off and destroys what the level made (bullets, play area, character, chunks) and
  // removes the services it registered.
  void TearDownLevel();
  // The level cannot go on (its next chapter could not be made): one error, back to the menu.
  void AbandonLevel(const std::string& reason);
  void ChaptersEnded();
  void ChapterOnCompleted(ChunksSystem::Chunk* chunk);
  void OnCharacterDied();
  void OnEnemyDestroyed();
  void SkillPopupOnSelectedSkill(Gameplay::Skills::SkillType skillType);
  void ApplySkill(Gameplay::Skills::SkillType skillType);
  // Closes the open offer, if any, and lets the level's time run again.
  void CloseSkillOffer();
  Gameplay::LevelSystem::Chapter* FirstChapter() const;
  void SetEnemiesOfFirstChapterInvincible(bool invincible) const;

  std::shared_ptr<const Configuration::GameConfig> config_;
  Engine::Ref<IMeta> meta_;
  Engine::Ref<Engine::SceneNode> chunksRoot_;
  Engine::Ref<Gameplay::ActiveGameZone> activeGameZone_;
  Engine::Ref<Core::FollowCamera> followCamera_;
  Engine::Ref<Gameplay::Characters::Character> character_;
  Engine::Ref<Core::Joystick> joystick_;
  std::unique_ptr<Gameplay::Skills::SkillFactory> skillFactory_;
  int levelNumber_ = 0;
  std::unique_ptr<ChunksSystem::ChunksManager> chunksManager_;
  std::shared_ptr<ChunksSystem::PreparedChunks> upcomingChunks_;
  std::shared_ptr<const ChunksSystem::ChunksConfig> upcomingLevel_;  // what upcomingChunks_ prepares
  bool physicsPrepared_ = false;
  // The frame that made the game (it loaded the scene) or ended a level (it tears the level
  // down) prepares nothing more.
  bool skipPreparation_ = true;
  bool isLaunched_ = false;
  ChunksSystem::IFlow* chaptersFlow_ = nullptr;
  Engine::Ref<UI::Popups::SelectSkillPopup> selectSkillPopup_;
  bool isSkillOfferOpen_ = false;
  bool characterDied_ = false;  // the level is lost: no more skill offers
  // What this level registered in the service registry, for its teardown to remove.
  bool zoneRegistered_ = false;
  bool characterRegistered_ = false;
};

}  // namespace Corvane::Core

/*
 * Builds a level in LoadLevel, answers the events of the chunk stream and the character while it
 * runs, and clears it in TearDownLevel, which DisposeLevel and a failed SetupLevel share. A
 * completed chapter moves the play area on and may open a skill offer; the stream's end or a death
 * goes to the controller. isLaunched_ decides whether Update streams chunks or prepares the next
 * level, and the two registered flags tell the teardown which services to remove. Prepared chunks
 * pass from upcomingChunks_ to the chunk manager, and a retry takes them from that manager again.
 */
#include "game/core/Game.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneNode.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/analytics/Analytics.h"
#include "game/chunks/ChunksManager.h"
#include "game/chunks/PreparedChunks.h"
#include "game/config/GameConfig.h"
#include "game/config/WeaponsConfig.h"
#include "game/core/FollowCamera.h"
#include "game/core/IMeta.h"
#include "game/core/Joystick.h"
#include "game/core/ServiceLocator.h"
#include "game/debug/DeveloperOptions.h"
#include "game/gameplay/character/Character.h"
#include "game/gameplay/enemies/Enemy.h"
#include "game/gameplay/entities/ICharacterInfo.h"
#include "game/gameplay/levels/Chapter.h"
#include "game/gameplay/shooting/bullets/BulletsManager.h"
#include "game/gameplay/skills/BaseSkill.h"
#include "game/gameplay/skills/SkillFactory.h"
#include "game/gameplay/zone/ActiveGameZone.h"
#include "game/model/Player.h"
#include "game/ui/ScreenController.h"
#include "game/ui/popups/SelectSkillPopup.h"
#include "game/utils/EngineExtensions.h"

namespace Corvane::Core {

using Gameplay::ActiveGameZone;
using Gameplay::IActiveGameZone;
using CharacterComponent = Gameplay::Characters::Character;
using Gameplay::Entities::ICharacterInfo;
using Gameplay::LevelSystem::Chapter;

namespace {

// The service registry of the scene; a level needs one.
IServiceLocator& Services() {
  IServiceLocator* services = ServiceLocator::Instance();
  if (services == nullptr) throw Engine::NullReferenceError("The scene has no ServiceLocator");
  return *services;
}

}  // namespace

Game::Game(std::shared_ptr<const Configuration::GameConfig> config, Engine::Ref<IMeta> meta,
           Engine::Ref<Core::FollowCamera> followCamera, Engine::Ref<Core::Joystick> joystick,
           Engine::Ref<Engine::SceneNode> chunksRoot)
    : config_(std::move(config)),
      meta_(std::move(meta)),
      chunksRoot_(std::move(chunksRoot)),
      followCamera_(std::move(followCamera)),
      joystick_(std::move(joystick)) {
  // Tests the member, as the parameter has been moved from and is empty by now.
  if (!config_) throw Engine::ArgumentError("A level run needs the game config");
}

// Defined here because the header only forward-declares the classes its unique_ptr members own,
// and deleting them needs the full types.
Game::~Game() = default;

Core::Joystick* Game::Joystick() const { return joystick_.Get(); }

void Game::SetupLevel(int levelNumber) {
  levelNumber_ = levelNumber;
  characterDied_ = false;
  try {
    const Configuration::LevelsConfig& levels = config_->Levels();
    std::shared_ptr<const ChunksSystem::ChunksConfig> level = levels.Level(levelNumber);
    // Fetched before the old manager is replaced: on a retry the prepared chunks come from that
    // manager, and the shared pointer carries them over to the new one.
    std::shared_ptr<ChunksSystem::PreparedChunks> prepared = PreparedFor(level);
    if (chunksManager_) chunksManager_->Destroy();
    chunksManager_ = std::make_unique<ChunksSystem::ChunksManager>(
        std::vector<std::shared_ptr<const ChunksSystem::ChunksConfig>>{level}, chunksRoot_.Get(),
        levels.MINDistanceToUpdateChunk(), levels.DistanceExtendChunkToDelete(), std::move(prepared));
    // The new manager has been given the prepared chunks, so the next preparation between levels
    // has to choose its level afresh.
    upcomingChunks_.reset();
    upcomingLevel_.reset();
    LoadLevel();
  } catch (...) {
    UndoSetup();
    throw;
  }
}

void Game::UndoSetup() {
  if (chaptersFlow_ != nullptr) {
    chaptersFlow_->OnChunkCompleted.Unsubscribe(this, &Game::ChapterOnCompleted);
    chaptersFlow_->OnChunkEnded.Unsubscribe(this, &Game::ChaptersEnded);
  }
  chaptersFlow_ = nullptr;
  // Comes before the references below are cleared, since it finds the play area and the character
  // through them.
  TearDownLevel();
  if (chunksManager_) chunksManager_->Destroy();
  chunksManager_.reset();
  skillFactory_.reset();
  activeGameZone_ = nullptr;
  character_ = nullptr;
  isLaunched_ = false;
}

bool Game::MendHandWeapons(Model::Player& player, const Configuration::WeaponsConfig& catalogue) {
  const auto known = [&catalogue](const std::string& name) {
    for (const auto& weapon : catalogue.Weapons())
      if (weapon.WeaponName() == name) return true;
    return false;
  };
  // Picks the first owned weapon that the catalogue has and the other hand does not hold. A weapon
  // equal to the other hand's is only remembered as a fallback, so both hands may end up with the
  // same one.
  const auto replacement = [&](const std::string& otherHand) -> std::string {
    std::string fallback;
    for (const std::string& owned : player.WeaponsNameList) {
      if (!known(owned)) continue;
      if (owned != otherHand) return owned;
      if (fallback.empty()) fallback = owned;
    }
    if (!fallback.empty()) return fallback;
    return catalogue.Weapons().empty() ? std::string() : catalogue.Weapons().front().WeaponName();
  };
  bool changed = false;
  // The left hand is mended first, and the right hand then sees its new weapon. With Oak and Ash
  // owned and both hands unknown, the left takes Oak and the right, passing over Oak, takes Ash;
  // with Oak alone, both take Oak.
  for (bool left : {true, false}) {
    const std::string current = left ? player.WeaponNameLeftHand() : player.WeaponNameRightHand();
    if (known(current)) continue;
    std::string mended = replacement(left ? player.WeaponNameRightHand() : player.WeaponNameLeftHand());
    if (mended.empty()) continue;  // an empty catalogue: nothing to take
    Engine::Log::Warning(Engine::Format(
        "The player record puts the weapon \"{0}\" in the {1} hand, which the weapon catalogue does not have: the hand "
        "takes \"{2}\"",
        current, left ? "left" : "right", mended));
    if (left)
      player.SetWeaponNameLeftHand(std::move(mended));
    else
      player.SetWeaponNameRightHand(std::move(mended));
    changed = true;
  }
  return changed;
}

void Game::LoadLevel() {
  chunksManager_->Setup(config_->CameraStartPosition());

  chaptersFlow_ = nullptr;
  // The first stream of the Chapter type is the one that drives the level; further ones would not
  // be listened to.
  for (ChunksSystem::IFlow* flow : chunksManager_->Flows())
    if (flow->Type() == ChunksSystem::ChunkType::Chapter) {
      chaptersFlow_ = flow;
      break;
    }
  if (chaptersFlow_ == nullptr)
    throw Engine::InvalidOperationError(
        Engine::Format("Sequence contains no matching element: level {0} has no chapter stream", levelNumber_));
  chaptersFlow_->OnChunkCompleted.Subscribe(this, &Game::ChapterOnCompleted);
  chaptersFlow_->OnChunkEnded.Subscribe(this, &Game::ChaptersEnded);

  if (!config_->ActiveGameZonePrefab()) throw Engine::NullReferenceError("The game config has no play-area template");
  activeGameZone_ = config_->ActiveGameZonePrefab().Instantiate();
  activeGameZone_->Setup(config_->ActiveGameZoneMoveToChunkSpeed());
  Services().AddService<IActiveGameZone>(activeGameZone_.Get());
  // Set only after the registration succeeded, so that a teardown after a failed step does not
  // remove a service this level never added.
  zoneRegistered_ = true;

  const Configuration::CharacterConfig& characterConfig = config_->Character();
  if (!characterConfig.CharacterPrefab()) throw Engine::NullReferenceError("The character config has no character template");
  // The play area's node is the parent, which is why the play area has to be made first.
  character_ = characterConfig.CharacterPrefab().Instantiate(characterConfig.CharacterStartPosition(),
                                                             Engine::Quat::Identity(), activeGameZone_->Node());
  Model::Player& player = meta_->Player();
  // Mending comes before the names are read for the character's Setup, so a weapon taken out of
  // the catalogue does not reach it. The record is saved only when a hand changed.
  if (MendHandWeapons(player, characterConfig.WeaponsConfig())) player.Save();
  character_->Setup(activeGameZone_.Get(), config_->CharacterRef().Shared(), joystick_.Get(),
                    config_->CharacterMoveToChunkSpeed(), player.WeaponNameLeftHand(), player.WeaponNameRightHand());
  character_->Died.Subscribe(this, &Game::OnCharacterDied);
  Services().AddService<ICharacterInfo>(character_.Get());
  characterRegistered_ = true;

  skillFactory_ = std::make_unique<Gameplay::Skills::SkillFactory>(config_->SkillsConfigRef().Shared(), character_);

  // Has to precede SetTarget, which puts the camera on this position before it measures the
  // offset.
  followCamera_->SetupPosition(config_->CameraStartPosition());
  followCamera_->SetTarget(activeGameZone_->Node());

  if (auto* options = Debug::DeveloperOptions::Current()) options->SetupLevel(activeGameZone_.Get());
}

void Game::Start(bool tutorialComplete) {
  isLaunched_ = true;
  // Repeats LoadLevel's call so that the offset is measured from where the play area stands at
  // launch.
  followCamera_->SetTarget(activeGameZone_->Node());
  character_->Activate();
  joystick_->Activate();
  if (!tutorialComplete) {
    // Both stay invincible until ResetInvincibility is called; nothing in the run itself ends
    // this.
    character_->SetInvincible(true);
    SetEnemiesOfFirstChapterInvincible(true);
  }
}

// Reads the front of the stream's present list rather than a chapter remembered from the set-up.
// An empty reference there ends in the cast error as well, because the cast of null gives null.
Chapter* Game::FirstChapter() const {
  if (chaptersFlow_ == nullptr || chaptersFlow_->Chunks().empty())
    throw Engine::InvalidOperationError("The chapter stream holds no chunk");
  auto* chapter = dynamic_cast<Chapter*>(chaptersFlow_->Chunks().front().Get());
  if (chapter == nullptr) throw Engine::InvalidCastError("The first chunk of the chapter stream is not a Chapter");
  return chapter;
}

void Game::SetEnemiesOfFirstChapterInvincible(bool invincible) const {
  FirstChapter()->SetEnemiesInvincible(invincible);
}

void Game::ResetInvincibility() {
  SetEnemiesOfFirstChapterInvincible(false);
  // The controller is known here only as an IMeta; the delay needs it as a component, both to
  // reach the world and to be the routine's owner.
  auto* owner = dynamic_cast<Engine::Component*>(meta_.Get());
  Engine::World* world = owner != nullptr ? owner->GetWorld() : nullptr;
  if (world == nullptr) throw Engine::InvalidOperationError("The level run's controller is not in a world");
  // The routine gets its own reference instead of the Game's member, which may point to a later
  // level's character when the delay ends.
  Engine::Ref<CharacterComponent> character = character_;
  world->Routines().Delay(
      config_->CharacterInvincibilityDelayMs() / 1000.0,
      [character] {
        // The level may have been disposed during the wait.
        if (CharacterComponent* alive = character.Get()) alive->SetInvincible(false);
      },
      owner);
}

void Game::Update() {
  if (!isLaunched_) {
    if (!skipPreparation_) PrepareUpcomingLevel();
    // Cleared after one frame: the first Update after construction or DisposeLevel only does this,
    // and the next one begins to prepare.
    skipPreparation_ = false;
    return;
  }
  chunksManager_->UpdateChunks(followCamera_->ThisTransform()->Position());
}

void Game::PrepareUpcomingLevel() {
  const Configuration::LevelsConfig& levels = config_->Levels();
  // With 10 levels and a next number of 11, the clamp below gives 10. A count of 0 has to return
  // before it, since std::clamp is undefined when the upper bound is below the lower.
  const int count = levels.Count();
  IMeta* meta = meta_.Get();
  if (count <= 0 || meta == nullptr) return;
  // The menu offers the level after the won ones (the last when all are won); a retry is of the
  // level just lost, which is that one too.
  const int next = std::clamp(meta->Player().NextLevelNumber(), 1, count);
  std::shared_ptr<const ChunksSystem::ChunksConfig> level;
  try {
    level = levels.Level(next);
  } catch (const std::exception&) {
    return;  // an empty entry: starting that level reports it
  }
  // Rebuilt only when there is none or the level changed, so progress is kept from frame to frame.
  // PreparedFor is asked first, which lets a retry reuse the chunks of the level just played; a
  // new set is made only when it has none.
  if (!upcomingChunks_ || upcomingLevel_ != level) {
    upcomingLevel_ = level;
    upcomingChunks_ = PreparedFor(level);
    if (!upcomingChunks_)
      upcomingChunks_ =
          std::make_shared<ChunksSystem::PreparedChunks>(std::vector<std::shared_ptr<const ChunksSystem::ChunksConfig>>{level});
  }
  // While PrepareNext answers true the frame ends here, so the physics is left for a later frame.
  // It is done once for this Game, whatever level follows.
  if (upcomingChunks_->PrepareNext() || physicsPrepared_) return;
  // Then the scene's physics, which the first collider of a level would otherwise build.
  if (Engine::SceneNode* root = chunksRoot_.Get()) Engine::PhysicsWorld::Of(*root->GetWorld());
  physicsPrepared_ = true;
}

std::shared_ptr<ChunksSystem::PreparedChunks> Game::PreparedFor(const std::shared_ptr<const ChunksSystem::ChunksConfig>& level) const {
  const std::vector<std::shared_ptr<const ChunksSystem::ChunksConfig>> configs{level};
  // The upcoming set is tried first. IsFor decides by the level's config, so a set prepared for
  // another level is not handed out.
  if (upcomingChunks_ && upcomingChunks_->IsFor(configs)) return upcomingChunks_;
  // The level played last (a retry) has its chunks still prepared.
  if (chunksManager_ && chunksManager_->Prepared()->IsFor(configs)) return chunksManager_->Prepared();
  return nullptr;
}

void Game::ChapterOnCompleted(ChunksSystem::Chunk* chunk) {
  Engine::Vec3 target;
  try {
    // Asked before anything is changed: when no next position can be had, the character has not
    // yet been switched off or sent walking.
    target = chaptersFlow_->GetNextChunkPositionAfter(chunk);
  } catch (const std::exception& e) {
    // No chapter follows (the next one could not be made): the level has nowhere to go.
    AbandonLevel(e.what());
    return;
  }
  // The character stays deactivated for the whole move. The play area's arrival wakes it, not the
  // end of its own walk, and the callback holds a reference because the character may be gone by
  // then.
  character_->Deactivate();
  character_->MoveToPosition(activeGameZone_->CharacterStartPosition());
  Engine::Ref<CharacterComponent> character = character_;
  activeGameZone_->MoveToPosition(target, [character] {
    if (CharacterComponent* alive = character.Get()) alive->Activate();
  });
  AnalyticsSystems::Analytics::LevelChunkCompleted(levelNumber_, chaptersFlow_->CurrentChunkNumber());
  // The skill offer comes between chapters, while the play area slides on.
  OnEnemyDestroyed();
}

void Game::AbandonLevel(const std::string& reason) {
  Engine::Log::Error(Engine::Format("Level {0} cannot go on after chapter {1}, back to the menu: {2}", levelNumber_,
                                    chaptersFlow_ != nullptr ? chaptersFlow_->CurrentChunkNumber() : 0, reason));
  // Only asks the controller to leave; the level stays built and launched until DisposeLevel.
  meta_->GoToMenu();
}

void Game::ChaptersEnded() { meta_->FinishGame(true, chaptersFlow_->CurrentChunkNumber()); }

void Game::OnCharacterDied() {
  // Done first, so that one death reports one lost level.
  character_->Died.Unsubscribe(this, &Game::OnCharacterDied);
  // A chapter cleared in the same moment may have opened an offer; a lost level takes none, and
  // the final screen waits on the clock the offer would hold.
  characterDied_ = true;
  CloseSkillOffer();
  meta_->FinishGame(false, chaptersFlow_->CurrentChunkNumber());
  // The play area stops; the camera stays on the falling hero instead.
  followCamera_->KeepInView(character_->Node());
}

// Runs once for each completed chapter that has a successor, called by ChapterOnCompleted. After
// the character's death it opens nothing, so the clock is not stopped under the final screen.
void Game::OnEnemyDestroyed() {
  auto* screens = UI::Common::ScreenController::Instance();
  if (screens == nullptr || !skillFactory_ || characterDied_) return;
  // An offer whose entries are all empty opens nothing and the level goes on.
  if (skillFactory_->AvailableSkills().empty()) return;
  selectSkillPopup_ = screens->ShowPopup<UI::Popups::SelectSkillPopup>();
  selectSkillPopup_->Setup(*skillFactory_);
  selectSkillPopup_->SelectedSkill.Subscribe(this, &Game::SkillPopupOnSelectedSkill);
  // The flag is what lets CloseSkillOffer act, so it has to go with the stopped clock below;
  // without it the time scale would stay at 0.
  isSkillOfferOpen_ = true;
  Engine::Time::SetTimeScale(0.0f);
  // Raised last, when the flag and the time scale are already set, so listeners find the level
  // paused.
  SkillOfferChanged.Raise(true);
}

void Game::SkillPopupOnSelectedSkill(Gameplay::Skills::SkillType skillType) {
  // Applied while the clock still stands, so the skill is in place when time runs again.
  ApplySkill(skillType);
  CloseSkillOffer();
}

void Game::CloseSkillOffer() {
  // A pick, a death and DisposeLevel all come through here. Without an open offer the time scale
  // is left alone and no event is raised. The flag is cleared before the popup is closed, so a
  // nested call returns at once.
  if (!isSkillOfferOpen_) return;
  isSkillOfferOpen_ = false;
  // The popup may be gone already; the clock and the event below are still dealt with.
  if (auto* popup = selectSkillPopup_.Get()) {
    popup->SelectedSkill.Unsubscribe(this, &Game::SkillPopupOnSelectedSkill);
    popup->Close();
  }
  selectSkillPopup_ = nullptr;
  // The level's clock runs again.
  Engine::Time::SetTimeScale(1.0f);
  SkillOfferChanged.Raise(false);
}

// Picking a type for the first time creates the skill; picking it again raises the level of the
// one the character has, so this path adds no second skill of a type.
void Game::ApplySkill(Gameplay::Skills::SkillType skillType) {
  for (const auto& skill : character_->AppliedSkills())
    if (skill->Type() == skillType) {
      skill->LevelUp();
      return;
    }
  character_->ApplySkill(skillFactory_->CreateSkill(skillType));
}

// A level that was set up but not started counts as not running and is left alone. The chunk
// manager is kept after the teardown, which is how PreparedFor finds the chunks for a retry.
void Game::DisposeLevel() {
  if (!isLaunched_) return;
  joystick_->Deactivate();
  isLaunched_ = false;
  skipPreparation_ = true;
  // A skill offer still open goes with the level.
  CloseSkillOffer();
  TearDownLevel();
}

void Game::TearDownLevel() {
  // Destroying waits for the frame's end, and the rest of this frame would still update the
  // level's enemies and bolts after their services are gone; switched off first, they stop
  // now, while what they find in their OnDisable is still there.
  // The bolts and hit effects stay, switched off, for the next level.
  std::vector<Engine::SceneNode*> levelNodes;
  if (auto* bullets = Gameplay::Shooting::Bullets::BulletsManager::Instance()) bullets->KeepForNextLevel(levelNodes);
  if (auto* zone = activeGameZone_.Get()) levelNodes.push_back(zone->Node());
  if (auto* character = character_.Get()) {
    // Keeps the teardown itself from being reported as a lost level.
    character->Died.Unsubscribe(this, &Game::OnCharacterDied);
    levelNodes.push_back(character->Node());
  }
  if (Engine::SceneNode* root = chunksRoot_.Get())
    for (int i = root->ChildCount(); i-- > 0;) levelNodes.push_back(root->GetChild(i));
  // References replace the raw pointers because switching off or destroying one node may take
  // others with it; each is tested again before use.
  std::vector<Engine::Ref<Engine::SceneNode>> refs(levelNodes.begin(), levelNodes.end());
  for (auto& ref : refs)
    if (Engine::SceneNode* node = ref.Get()) node->SetActive(false);
  // The services go between the two passes: after every node is switched off, before any is
  // destroyed.
  if (zoneRegistered_) Services().RemoveService<IActiveGameZone>();
  if (characterRegistered_) Services().RemoveService<ICharacterInfo>();
  // Teardown may run twice, as when a SetupLevel after DisposeLevel fails early; with the flags
  // cleared the second run removes no service.
  zoneRegistered_ = characterRegistered_ = false;
  for (auto& ref : refs)
    if (Engine::SceneNode* node = ref.Get()) node->GetWorld()->Destroy(node);
}

}  // namespace Corvane::Core

#pragma once
// GameConfig: the root configuration the application controller holds. It reaches every other
// configuration (skills, weapons, levels, character) and carries the flow's own tuning: the
// play-area template, the camera's start, the final-screen delay, the weapon-progress bonuses,
// the speeds of the move between chapters, the menu's arrow decoration, the tutorial's timings
// and the two links of the settings popup.
#include <string>

#include "engine/assets/AssetRef.h"
#include "engine/assets/Reflection.h"
#include "engine/assets/TemplateRef.h"
#include "engine/math/Vec3.h"
#include "game/config/CharacterConfig.h"
#include "game/config/LevelsConfig.h"
#include "game/config/SkillsConfig.h"
#include "game/config/WeaponsConfig.h"

namespace Corvane::Gameplay {
class ActiveGameZone;
}

namespace Corvane::Configuration {

class GameConfig {
  ENGINE_REFLECTED(GameConfig);

 public:
  GameConfig() = default;

  const Configuration::SkillsConfig& SkillsConfig() const { return *skillsConfig_; }
  const Configuration::WeaponsConfig& WeaponsConfig() const { return *weaponsConfig_; }
  const LevelsConfig& Levels() const { return *levelsConfig_; }
  const CharacterConfig& Character() const { return *characterConfig_; }
  // The same records as shared handles, for holders that keep them beyond a call.
  const Engine::AssetRef<Configuration::SkillsConfig>& SkillsConfigRef() const { return skillsConfig_; }
  const Engine::AssetRef<Configuration::WeaponsConfig>& WeaponsConfigRef() const { return weaponsConfig_; }
  const Engine::AssetRef<LevelsConfig>& LevelsRef() const { return levelsConfig_; }
  const Engine::AssetRef<CharacterConfig>& CharacterRef() const { return characterConfig_; }
  const Engine::TemplateRef<Gameplay::ActiveGameZone>& ActiveGameZonePrefab() const { return activeGameZonePrefab_; }
  const Engine::Vec3& CameraStartPosition() const { return cameraStartPosition_; }
  int DeathScreenDelayMs() const { return deathScreenDelayMs_; }
  int WinGunProgressBust() const { return winGunProgressBust_; }
  int LoseGunProgressBust() const { return loseGunProgressBust_; }
  float CharacterMoveToChunkSpeed() const { return characterSpeed_; }
  // The play area advances speed / 100 world units per physics step.
  float ActiveGameZoneMoveToChunkSpeed() const { return activeGameZoneSpeed_; }
  float ArrowSpeed() const { return arrowSpeed_; }
  int DistanceBetweenArrowColumns() const { return distanceBetweenArrowColumns_; }
  int CharacterInvincibilityDelayMs() const { return characterInvincibilityDelayMs_; }
  float DelayBeforeHidingTutorialSec() const { return delayBeforeHidingTutorialSec_; }
  const std::string& TermsLink() const { return termsLink_; }
  const std::string& PrivacyLink() const { return privacyLink_; }

  // For tests and tools that build a configuration in code; content sets the fields in JSON.
  void SetSkillsConfig(Engine::AssetRef<Configuration::SkillsConfig> v) { skillsConfig_ = std::move(v); }
  void SetWeaponsConfig(Engine::AssetRef<Configuration::WeaponsConfig> v) { weaponsConfig_ = std::move(v); }
  void SetLevels(Engine::AssetRef<LevelsConfig> v) { levelsConfig_ = std::move(v); }
  void SetCharacter(Engine::AssetRef<CharacterConfig> v) { characterConfig_ = std::move(v); }
  void SetActiveGameZonePrefab(Engine::TemplateRef<Gameplay::ActiveGameZone> v) { activeGameZonePrefab_ = std::move(v); }
  void SetCameraStartPosition(const Engine::Vec3& v) { cameraStartPosition_ = v; }
  void SetDeathScreenDelayMs(int v) { deathScreenDelayMs_ = v; }
  void SetWinGunProgressBust(int v) { winGunProgressBust_ = v; }
  void SetLoseGunProgressBust(int v) { loseGunProgressBust_ = v; }
  void SetCharacterMoveToChunkSpeed(float v) { characterSpeed_ = v; }
  void SetActiveGameZoneMoveToChunkSpeed(float v) { activeGameZoneSpeed_ = v; }
  void SetArrowSpeed(float v) { arrowSpeed_ = v; }
  void SetDistanceBetweenArrowColumns(int v) { distanceBetweenArrowColumns_ = v; }
  void SetCharacterInvincibilityDelayMs(int v) { characterInvincibilityDelayMs_ = v; }
  void SetDelayBeforeHidingTutorialSec(float v) { delayBeforeHidingTutorialSec_ = v; }
  void SetTermsLink(std::string v) { termsLink_ = std::move(v); }
  void SetPrivacyLink(std::string v) { privacyLink_ = std::move(v); }

  // Under --validate: every referenced configuration and the play-area template must be set,
  // the delays must not be negative, and both catalogues must be the same asset.
  void OnCheckContent() const;

 private:
  Engine::AssetRef<Configuration::SkillsConfig> skillsConfig_;
  Engine::AssetRef<Configuration::WeaponsConfig> weaponsConfig_;
  Engine::AssetRef<LevelsConfig> levelsConfig_;
  Engine::AssetRef<CharacterConfig> characterConfig_;
  Engine::TemplateRef<Gameplay::ActiveGameZone> activeGameZonePrefab_;
  Engine::Vec3 cameraStartPosition_;
  int deathScreenDelayMs_ = 2000;
  int winGunProgressBust_ = 25;
  int loseGunProgressBust_ = 10;
  float characterSpeed_ = 6.0f;
  float activeGameZoneSpeed_ = 20.0f;
  float arrowSpeed_ = 100.0f;
  int distanceBetweenArrowColumns_ = 50;
  int characterInvincibilityDelayMs_ = 1500;
  float delayBeforeHidingTutorialSec_ = 0.5f;
  std::string termsLink_;
  std::string privacyLink_;
};

}  // namespace Corvane::Configuration

/*
 * Binds the root configuration's JSON keys to its fields and, during validation, checks what the
 * rest of the game reaches through it. The field table attaches a range to each numeric setting on
 * its own, while OnCheckContent looks at missing references and at agreement between two
 * configurations. Problems are logged rather than thrown, so a single pass lists them all.
 */
#include "game/config/GameConfig.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "game/gameplay/zone/ActiveGameZone.h"

namespace Corvane::Configuration {

// The quoted keys are what content files use, so a member can be renamed freely but a changed key
// no longer matches existing content. Some differ from the accessors: characterSpeed is read
// through CharacterMoveToChunkSpeed().
ENGINE_REFLECT(GameConfig) {
  type.Field("skillsConfig", &GameConfig::skillsConfig_);
  type.Field("weaponsConfig", &GameConfig::weaponsConfig_);
  type.Field("levelsConfig", &GameConfig::levelsConfig_);
  type.Field("characterConfig", &GameConfig::characterConfig_);
  type.Field("activeGameZonePrefab", &GameConfig::activeGameZonePrefab_);
  type.Field("cameraStartPosition", &GameConfig::cameraStartPosition_);
  type.Field("deathScreenDelayMs", &GameConfig::deathScreenDelayMs_, Engine::NumberRange::NonNegative());
  type.Field("winGunProgressBust", &GameConfig::winGunProgressBust_, Engine::NumberRange::Between(0, 100));
  type.Field("loseGunProgressBust", &GameConfig::loseGunProgressBust_, Engine::NumberRange::Between(0, 100));
  type.Field("characterSpeed", &GameConfig::characterSpeed_, Engine::HeaderAttribute("Move to next chunk"), Engine::NumberRange::Positive());
  type.Field("activeGameZoneSpeed", &GameConfig::activeGameZoneSpeed_, Engine::NumberRange::Positive());
  type.Field("arrowSpeed", &GameConfig::arrowSpeed_, Engine::HeaderAttribute("Arrow settings"), Engine::NumberRange::Positive());
  type.Field("distanceBetweenArrowColumns", &GameConfig::distanceBetweenArrowColumns_, Engine::NumberRange::Positive());
  type.Field("characterInvincibilityDelayMs", &GameConfig::characterInvincibilityDelayMs_,
             Engine::HeaderAttribute("Tutorial"), Engine::NumberRange::NonNegative());
  type.Field("delayBeforeHidingTutorialSec", &GameConfig::delayBeforeHidingTutorialSec_, Engine::NumberRange::NonNegative());
  type.Field("termsLink", &GameConfig::termsLink_, Engine::HeaderAttribute("Settings"));
  type.Field("privacyLink", &GameConfig::privacyLink_);
}

void GameConfig::OnCheckContent() const {
  if (!Engine::Assets::IsValidating()) return;
  if (!skillsConfig_) Engine::Log::Error("GameConfig: no skills config");
  if (!weaponsConfig_) Engine::Log::Error("GameConfig: no weapons config");
  if (!levelsConfig_) Engine::Log::Error("GameConfig: no levels config");
  if (!characterConfig_) Engine::Log::Error("GameConfig: no character config");
  if (!activeGameZonePrefab_) Engine::Log::Error("GameConfig: no play-area template");
  // Zero passes, meaning no wait at all. The three delays share one message, so the log does not
  // tell which of them is negative.
  if (deathScreenDelayMs_ < 0 || characterInvincibilityDelayMs_ < 0 || delayBeforeHidingTutorialSec_ < 0.0f)
    Engine::Log::Error("GameConfig: delays must not be negative");
  // The weapon-progress rule counts the root catalogue while the granter draws from the
  // character's: they must be one catalogue or progress and granting disagree.
  if (weaponsConfig_ && characterConfig_ && characterConfig_->WeaponsConfigRef() &&
      characterConfig_->WeaponsConfigRef().Path() != weaponsConfig_.Path())
    Engine::Log::Warning("GameConfig: the root and the character configs name different weapon catalogues");
}

}  // namespace Corvane::Configuration

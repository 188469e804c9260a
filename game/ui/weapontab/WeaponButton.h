#pragma once
// WeaponButton: one weapon card of the weapon tab — the coloured card with the weapon's icon,
// level, CP and star row, or the locked look when the player does not own the weapon. The
// panel's cards wobble while a hand waits for a weapon, and only then does a press choose the
// weapon: the card reports its record through the callback and hides itself, since the weapon
// is now on a hand plate. The plates reuse the same card to show the weapon in the hand, with no
// callback.
//
// A locked card keeps the weapon and the new-weapon mark it had; they are only replaced by an
// owned setup.
#include <functional>
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneNode.h"
#include "engine/math/Rgba.h"
#include "engine/ui/Sprite.h"

namespace Engine {
class Button;
class Image;
class Text;
}  // namespace Engine

namespace Corvane::Configuration {
class WeaponConfigDTO;
}

namespace Corvane::UI::Buttons {

class WeaponButton : public Engine::Component {
  ENGINE_REFLECTED(WeaponButton);

 public:
  using WeaponAction = std::function<void(const Configuration::WeaponConfigDTO&)>;

  // Shows `weapon` as owned (isActive) or the locked look. An owned setup takes the weapon, the
  // callback and the new-weapon mark; every setup stops the wobble.
  void Setup(bool isActive, const Configuration::WeaponConfigDTO* weapon, WeaponAction buttonCallBack, bool isNewWeapon);
  // Starts the wobble and accepts presses, on an owned card only. `offset` shifts the wobble's
  // phase so that neighbouring cards do not swing together.
  void ActivateButton(float offset, bool isClockwise);
  // Stops the wobble, puts the card upright and ignores presses.
  void DeactivateButton();
  // Whether the card shows this very record (identity, not name).
  bool CompareConfigDTO(const Configuration::WeaponConfigDTO* weaponConfigDto) const;

  // The weapon shown; null before the first owned setup.
  const Configuration::WeaponConfigDTO* WeaponConfig() const { return weaponConfig_; }
  // Read from the weapon's menu presentation (zero, white and no picture without a weapon).
  int CpCount() const;
  int LevelCount() const;
  Engine::Rgba Color() const;
  int StarsCount() const;
  Engine::Sprite WeaponIcon() const;

  bool IsActive() const { return isActive_; }
  bool IsReadyToClick() const { return isReadyToClick_; }
  bool IsClockwise() const { return isClockwise_; }
  float OffsetBounce() const { return offsetBounce_; }
  float MaxAngle() const { return maxAngle_; }
  float SpeedBounce() const { return speedBounce_; }
  Engine::Button* GetButton() const { return weaponButton_.Get(); }
  Engine::Image* NewWeaponState() const { return newWeaponState_.Get(); }
  Engine::Text* CpCountText() const { return cpCountText_.Get(); }
  Engine::Text* LevelCountText() const { return levelCountText_.Get(); }
  const std::vector<Engine::Ref<Engine::Image>>& Stars() const { return stars_; }
  const Engine::Sprite& ActiveStar() const { return activeStar_; }
  const Engine::Sprite& DeactivateStar() const { return deactivateStar_; }

  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void SetupButton();
  void AttachPressHandler();
  void DetachPressHandler();
  void WeaponButtonOnClick();

  Engine::Ref<Engine::Button> weaponButton_;
  Engine::Ref<Engine::SceneNode> activeButtonState_;
  Engine::Ref<Engine::SceneNode> lockedButtonState_;
  Engine::Ref<Engine::Text> levelCountText_;
  Engine::Ref<Engine::Text> cpCountText_;
  std::vector<Engine::Ref<Engine::Image>> stars_;
  Engine::Sprite activeStar_;
  Engine::Sprite deactivateStar_;
  Engine::Ref<Engine::Image> mainImage_;
  Engine::Ref<Engine::Image> newWeaponState_;
  Engine::Ref<Engine::Image> weaponIcon_;
  float maxAngle_ = 6.0f;
  float speedBounce_ = 6.0f;

  bool isActive_ = false;
  bool isReadyToClick_ = false;
  float offsetBounce_ = 0.0f;
  bool isClockwise_ = false;
  // A record of the catalogue, which the panel keeps loaded while its cards live.
  const Configuration::WeaponConfigDTO* weaponConfig_ = nullptr;
  WeaponAction weaponAction_;
  // The press handler on the button's click; 0 while detached.
  Engine::EventToken pressToken_ = 0;
};

}  // namespace Corvane::UI::Buttons

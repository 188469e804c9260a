/*
 * Switches a hand's plate between its weapon card and the plus icon; Setup and Clear store the
 * flags first, then SetupPlate derives both nodes' visibility from isActive_ alone.
 */
#include "game/ui/weapontab/WeaponPlate.h"

#include "engine/core/SceneNode.h"
#include "engine/ui/Image.h"

namespace Corvane::UI::Components {

ENGINE_REFLECT(WeaponPlate) {
  type.Field("weaponButton", &WeaponPlate::weaponButton_);
  type.Field("plusIcon", &WeaponPlate::plusIcon_);
}

void WeaponPlate::Setup(bool isActive, const Configuration::WeaponConfigDTO* weapon, bool isFilled) {
  isActive_ = isActive;
  isFilled_ = isFilled;
  // The weapon is read only for an active plate, so an inactive setup may pass null.
  if (isActive_)
    if (Buttons::WeaponButton* card = weaponButton_.Get()) card->Setup(true, weapon, nullptr, false);
  SetupPlate();
}

void WeaponPlate::Clear() {
  isActive_ = false;
  isFilled_ = false;
  SetupPlate();
}

void WeaponPlate::SetupPlate() {
  if (Buttons::WeaponButton* card = weaponButton_.Get()) card->Node()->SetActive(isActive_);
  if (Engine::Image* plus = plusIcon_.Get()) plus->Node()->SetActive(!isActive_);
}

}  // namespace Corvane::UI::Components

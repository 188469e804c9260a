/*
 * Draws one weapon card and turns a press on it into a callback carrying the weapon's record.
 * Setup picks the owned or locked look and leaves the card at rest; ActivateButton must follow
 * before a press counts. The same readiness flag gates the swing in OnUpdate and the press
 * handler, so a card that swings is one that can be chosen. The press subscription is tracked by a
 * token and follows the owned state, not the readiness.
 */
#include "game/ui/weapontab/WeaponButton.h"

#include <cmath>
#include <string>

#include "engine/core/World.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/config/WeaponConfigDTO.h"

namespace Corvane::UI::Buttons {

ENGINE_REFLECT(WeaponButton) {
  type.Field("weaponButton", &WeaponButton::weaponButton_);
  type.Field("activeButtonState", &WeaponButton::activeButtonState_);
  type.Field("lockedButtonState", &WeaponButton::lockedButtonState_);
  type.Field("levelCountText", &WeaponButton::levelCountText_);
  type.Field("cpCountText", &WeaponButton::cpCountText_);
  type.Field("stars", &WeaponButton::stars_);
  type.Field("activeStar", &WeaponButton::activeStar_);
  type.Field("deactivateStar", &WeaponButton::deactivateStar_);
  type.Field("mainImage", &WeaponButton::mainImage_);
  type.Field("newWeaponState", &WeaponButton::newWeaponState_);
  type.Field("weaponIcon", &WeaponButton::weaponIcon_);
  type.Field("maxAngle", &WeaponButton::maxAngle_);
  type.Field("speedBounce", &WeaponButton::speedBounce_);
}

int WeaponButton::CpCount() const { return weaponConfig_ != nullptr ? weaponConfig_->View().CpCount() : 0; }
int WeaponButton::LevelCount() const { return weaponConfig_ != nullptr ? weaponConfig_->View().Level() : 0; }
Engine::Rgba WeaponButton::Color() const {
  return weaponConfig_ != nullptr ? weaponConfig_->View().Color() : Engine::Rgba::White();
}
int WeaponButton::StarsCount() const { return weaponConfig_ != nullptr ? weaponConfig_->View().StarBust() : 0; }
Engine::Sprite WeaponButton::WeaponIcon() const {
  return weaponConfig_ != nullptr ? weaponConfig_->View().Icon() : Engine::Sprite();
}

void WeaponButton::Setup(bool isActive, const Configuration::WeaponConfigDTO* weapon, WeaponAction buttonCallBack,
                         bool isNewWeapon) {
  isActive_ = isActive;
  DeactivateButton();
  if (isActive_) {
    weaponConfig_ = weapon;
    weaponAction_ = std::move(buttonCallBack);
    if (Engine::Image* mark = newWeaponState_.Get()) mark->Node()->SetActive(isNewWeapon);
  }
  SetupButton();
}

void WeaponButton::SetupButton() {
  if (Engine::SceneNode* locked = lockedButtonState_.Get()) locked->SetActive(!isActive_);
  if (Engine::SceneNode* owned = activeButtonState_.Get()) owned->SetActive(isActive_);
  if (!isActive_) {
    for (const auto& star : stars_)
      if (Engine::Image* image = star.Get()) image->SetSprite(deactivateStar_);
    // A card that turns from owned to locked gives up the subscription its earlier setup made.
    DetachPressHandler();
    return;
  }
  if (Engine::Text* text = cpCountText_.Get()) text->SetText(std::to_string(CpCount()));
  if (Engine::Text* text = levelCountText_.Get()) text->SetText(std::to_string(LevelCount()));
  if (Engine::Image* image = mainImage_.Get()) image->SetColor(Color());
  if (Engine::Image* image = weaponIcon_.Get()) image->SetSprite(WeaponIcon());
  // With five star images and a value of 3, images 0 to 2 are lit and 3 and 4 are not; a value
  // above the image count lights them all.
  const int lit = StarsCount();
  for (size_t i = 0; i < stars_.size(); ++i)
    if (Engine::Image* image = stars_[i].Get()) image->SetSprite(static_cast<int>(i) < lit ? activeStar_ : deactivateStar_);
  AttachPressHandler();
}

void WeaponButton::AttachPressHandler() {
  Engine::Button* button = weaponButton_.Get();
  // A card is set up repeatedly; without the token check a second owned setup would subscribe
  // again and one press would run the handler twice.
  if (pressToken_ != 0 || button == nullptr) return;
  pressToken_ = button->OnClick.Subscribe([this] { WeaponButtonOnClick(); });
}

void WeaponButton::DetachPressHandler() {
  if (pressToken_ == 0) return;
  if (Engine::Button* button = weaponButton_.Get()) button->OnClick.Unsubscribe(pressToken_);
  // Cleared even when the button is already gone, so that a later attach is not blocked by a stale
  // token.
  pressToken_ = 0;
}

void WeaponButton::ActivateButton(float offset, bool isClockwise) {
  if (!isActive_) return;
  offsetBounce_ = offset;
  isClockwise_ = isClockwise;
  isReadyToClick_ = true;
}

void WeaponButton::DeactivateButton() {
  Node()->SetLocalRotation(Engine::Quat::Identity());
  isReadyToClick_ = false;
}

bool WeaponButton::CompareConfigDTO(const Configuration::WeaponConfigDTO* weaponConfigDto) const {
  // A null argument matches a card that never had an owned setup, since its record is null too.
  return weaponConfig_ == weaponConfigDto;
}

void WeaponButton::OnUpdate() {
  if (!isReadyToClick_) return;
  // The phase comes from the interface's clock rather than a per-card one, so cards that start
  // wobbling together keep their offsets from each other.
  const double t = Engine::Time::UnscaledTime();
  // The offset is multiplied by maxAngle_, so changing the angle also changes the phase between
  // cards. With the defaults, an offset of 1/6 gives a lead of 1 radian, and a full swing takes
  // 2π/6, about 1.05 seconds. The sum is taken in double so that the swing stays smooth at large
  // clock values.
  const float a = static_cast<float>(std::sin(speedBounce_ * t + offsetBounce_ * maxAngle_));
  const float angle = isClockwise_ ? maxAngle_ * a : -maxAngle_ * a;
  Node()->SetLocalRotation(Engine::Quat::AroundAxis(angle, Engine::Vec3::Forward()));
}

void WeaponButton::WeaponButtonOnClick() {
  if (!isReadyToClick_) return;
  // The callback has to run before the card hides: the tab's callback makes the panel show the
  // card of the chosen record again, which is this very card. Hiding first would be undone.
  if (weaponAction_ && weaponConfig_ != nullptr) weaponAction_(*weaponConfig_);
  // The chosen weapon now sits on a plate; the panel would list it twice.
  Node()->SetActive(false);
}

// The handler captures this, so it must not stay on the button after the card is gone.
void WeaponButton::OnDestroy() { DetachPressHandler(); }

}  // namespace Corvane::UI::Buttons

/*
 * Shows a level's result and decides which buttons lead on from it. Setup stores what the buttons
 * will need, puts the retry and continue buttons back to their starting state, and ends in
 * GunProgress, which reads the player record and the weapon catalogue to choose the plates.
 * OfferRetry may follow and depends on what that choice left visible. The click handlers then only
 * call out through the stored meta and callbacks.
 */
#include "game/ui/screens/FinalScreen.h"

#include "engine/audio/SoundSystem.h"

#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/core/SceneNode.h"
#include "engine/core/World.h"
#include "engine/math/Rgba.h"
#include "game/config/WeaponConfigDTO.h"
#include "game/model/Player.h"
#include "game/utils/EngineExtensions.h"

namespace Corvane::UI {

ENGINE_REFLECT(FinalScreen) {
  type.Base<Common::BaseScreen>();
  type.Field("continueButton", &FinalScreen::continueButton_);
  type.Field("claimButton", &FinalScreen::claimButton_);
  type.Field("progressBar", &FinalScreen::progressBar_);
  type.Field("arrowGround", &FinalScreen::arrowGround_);
  type.Field("progressingWeaponPlate", &FinalScreen::progressingWeaponPlate_);
  type.Field("claimingWeaponPlate", &FinalScreen::claimingWeaponPlate_);
  type.Field("winState", &FinalScreen::winState_);
  type.Field("loseState", &FinalScreen::loseState_);
  type.Field("openedCrossbowImage", &FinalScreen::openedCrossbowImage_);
  type.Field("crossbow", &FinalScreen::crossbow_);
  type.Field("retryButton", &FinalScreen::retryButton_);
  type.Field("safeArea", &FinalScreen::safeArea_);
  type.Field("winSound", &FinalScreen::winSound_);
  type.Field("loseSound", &FinalScreen::loseSound_);
  type.Field("weaponUnlockedSound", &FinalScreen::weaponUnlockedSound_);
  type.Field("music", &FinalScreen::music_);
}

void FinalScreen::OnCreate() {
  AddOnEnableSubscription(continueButton_.Get(), this, &FinalScreen::ContinueButtonOnClick);
  AddOnEnableSubscription(claimButton_.Get(), this, &FinalScreen::ClaimButtonOnClick);
  // The authored rectangle is saved here, before PlaceContinueButton can move the button. Without
  // a retry button nothing is saved, and PlaceContinueButton then returns early, so the unset
  // values are not applied.
  if (Engine::Button* retry = retryButton_.Get()) {
    AddOnEnableSubscription(retry, this, &FinalScreen::RetryButtonOnClick);
    if (auto* rect = continueButton_->GetComponent<Engine::UiRect>()) {
      continueOffset_ = rect->AnchorOffset();
      continueSize_ = rect->SizeOffset();
    }
  }
}

void FinalScreen::OnEnable() {
  BaseScreen::OnEnable();
  if (Engine::UiRect* area = safeArea_.Get()) Utils::EngineExtensions::ApplySafeArea(area);
}

void FinalScreen::Setup(Engine::Ref<Core::IMeta> meta, std::function<void(bool)> goToMenuShop, bool isCompleted,
                        std::function<void()> addNewWeapon,
                        std::shared_ptr<const Configuration::GameConfig> gameConfig,
                        Engine::Ref<Configuration::WeaponsAdder> weaponsAdder) {
  if (!gameConfig) throw Engine::ArgumentError("The final screen needs the game config");
  weaponsAdder_ = std::move(weaponsAdder);
  weaponsConfig_ = gameConfig->WeaponsConfigRef().Shared();

  arrowSpeed_ = gameConfig->ArrowSpeed();
  distanceBetweenArrowColumns_ = gameConfig->DistanceBetweenArrowColumns();
  arrowGround_->Setup(distanceBetweenArrowColumns_, arrowSpeed_);

  meta_ = std::move(meta);
  goToMenuShop_ = std::move(goToMenuShop);
  isCompleted_ = isCompleted;
  // The screen may be set up again for another level, so a retry offered earlier is withdrawn and
  // the continue button goes back to its authored place.
  retryLevel_ = 0;
  if (Engine::Button* retry = retryButton_.Get()) retry->Node()->SetActive(false);
  PlaceContinueButton(false);
  ChangeScreenState(isCompleted);
  Engine::Sounds::Music(*this, music_);
  Engine::Sounds::Ui(*this, isCompleted ? winSound_ : loseSound_);
  addNewWeapon_ = std::move(addNewWeapon);
  // Comes last because it reads meta_, weaponsConfig_ and weaponsAdder_, which are all assigned
  // above.
  GunProgress();
}

void FinalScreen::ChangeScreenState(bool isCompleted) {
  winState_->SetActive(isCompleted);
  loseState_->SetActive(!isCompleted);
}

void FinalScreen::GunProgress() {
  const Model::Player& player = meta_->Player();
  if (!weaponsConfig_) throw Engine::NullReferenceError("The final screen's game config has no weapon catalogue");
  const bool isWeaponClaim = player.WeaponProgress() >= FULL_WEAPON_PROGRESS;
  // Ownership is judged by count alone, not by comparing names: with 5 catalogue weapons, 5 names
  // in the record mean that none is left to win.
  const bool isAllWeaponsProgressed = player.WeaponsNameList.size() == weaponsConfig_->Weapons().size();
  ChangeWeaponPlateState(isWeaponClaim, isAllWeaponsProgressed);
  // The label stops at 100%: a full bar is all a claim needs, and whatever lies past it is
  // dropped when the weapon is granted, so "134%" would promise a bonus that never comes. The
  // record keeps its real value.
  progressBar_->Setup(std::min(player.WeaponProgress(), FULL_WEAPON_PROGRESS), PROGRESS_BAR_MAX);
}

void FinalScreen::ChangeWeaponPlateState(bool isWeaponClaim, bool isAllWeaponsProgressed) {
  progressingWeaponPlate_->SetActive(!isWeaponClaim && !isAllWeaponsProgressed);
  // Owning everything outranks a full bar. With progress 120 and 5 of 5 weapons owned,
  // isWeaponClaim is true but claim is false, so both plates hide and the continue button stays.
  // With 3 of 5 owned, the same progress shows the claim plate and hides the button.
  const bool claim = isWeaponClaim && !isAllWeaponsProgressed;
  claimingWeaponPlate_->SetActive(claim);
  continueButton_->Node()->SetActive(!claim);
  if (!claim) return;

  const Configuration::WeaponConfigDTO* next = weaponsAdder_->GetNextWeaponConfigDTO();
  // A claim is open only while weapons are left, so the granter must have a pick by now; having
  // none is treated as a broken state.
  if (next == nullptr) throw Engine::InvalidOperationError("The weapon granter has no weapon to offer");
  openedCrossbowImage_->SetSprite(next->View().Icon());
  openedCrossbowImage_->SetColor(Engine::Rgba::White());
}

void FinalScreen::OfferRetry(int levelNumber) {
  Engine::Button* retry = retryButton_.Get();
  // An inactive continue button means a claim is pending, and a retry beside it would give a way
  // round the claim. Levels below 1 are refused because a retryLevel_ of 0 stands for no offer.
  // Call this after Setup, which resets both the level and the button.
  if (retry == nullptr || isCompleted_ || !continueButton_->Node()->ActiveSelf() || levelNumber < 1) return;
  retryLevel_ = levelNumber;
  retry->Node()->SetActive(true);
  PlaceContinueButton(true);
}

void FinalScreen::PlaceContinueButton(bool besideRetry) {
  Engine::Button* retry = retryButton_.Get();
  auto* rect = continueButton_->GetComponent<Engine::UiRect>();
  if (retry == nullptr || rect == nullptr) return;
  if (!besideRetry) {
    rect->SetAnchorOffset(continueOffset_);
    rect->SetSizeOffset(continueSize_);
    return;
  }
  // The mirror image of the retry button across the screen's middle.
  auto* retryRect = retry->GetComponent<Engine::UiRect>();
  if (retryRect == nullptr) return;
  const Engine::Vec2 offset = retryRect->AnchorOffset();
  // Only x changes sign: a retry button at (-180, 60) puts the continue button at (180, 60).
  // Taking over the retry button's size as well makes the two a matching pair.
  rect->SetAnchorOffset({-offset.x, offset.y});
  rect->SetSizeOffset(retryRect->SizeOffset());
}

void FinalScreen::RetryButtonOnClick() {
  if (retryLevel_ < 1) return;
  if (Core::IMeta* meta = meta_.Get()) meta->StartGame(retryLevel_);
}

void FinalScreen::ContinueButtonOnClick() {
  if (Core::IMeta* meta = meta_.Get()) meta->GoToMenu();
}

// The weapon is granted before the way to the menu is taken, so the shop opens with the grant
// already made. Both callbacks may be empty, and an empty one is skipped.
void FinalScreen::ClaimButtonOnClick() {
  if (addNewWeapon_) addNewWeapon_();
  Engine::Sounds::Ui(*this, weaponUnlockedSound_);
  if (Engine::SceneNode* decoration = crossbow_.Get()) GetWorld()->Destroy(decoration);
  if (goToMenuShop_) goToMenuShop_(true);
}

}  // namespace Corvane::UI

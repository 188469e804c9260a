#pragma once
// FinalScreen: the screen after every level. It shows the win or the lose decoration over the
// scrolling arrow field and the weapon progress bar (the player record's WeaponProgress out of
// 100; the label stops at 100%, the record keeps its real value), and then one of three states:
//
//   progress < 100, weapons left     progress panel, continue button       -> menu
//   progress >= 100, weapons left    claim panel with the next weapon's    -> claim: the weapon
//                                    icon, no continue button                 is granted, menu's
//                                                                             weapon tab
//   every catalogue weapon owned     continue button only                  -> menu
//
// After a defeat with the continue button shown, the controller also offers Retry (OfferRetry):
// the retry button appears beside the continue button and starts the same level again.
//
// When a weapon can be claimed, claiming is the only way on. The weapon shown is the one the
// weapon granter picked (GetNextWeaponConfigDTO), and the claim grants that same weapon.
#include <functional>
#include <memory>

#include "engine/assets/Reflection.h"
#include "engine/audio/SoundRef.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/config/GameConfig.h"
#include "game/config/WeaponsConfig.h"
#include "game/core/IMeta.h"
#include "game/core/Meta.h"
#include "game/gameplay/weapons/WeaponsAdder.h"
#include "game/ui/BaseScreen.h"
#include "game/ui/menu/ArrowGround.h"
#include "game/ui/screens/ProgressBarView.h"

namespace Corvane::UI {

class FinalScreen : public Common::BaseScreen {
  ENGINE_REFLECTED(FinalScreen);

 public:
  // The progress at which a weapon can be claimed, and the bar's maximum.
  static constexpr float FULL_WEAPON_PROGRESS = 100.0f;
  static constexpr int PROGRESS_BAR_MAX = 100;

  // Called by the controller after the level has been disposed, right after
  // ShowScreen<FinalScreen>(). `addNewWeapon` grants the granter's pick (WeaponsAdder::AddNewWeapon).
  // Defined here so that only its caller, the controller, links against the controller.
  void Setup(Engine::Ref<Core::Meta> meta, bool isCompleted, std::function<void()> addNewWeapon,
             std::shared_ptr<const Configuration::GameConfig> gameConfig,
             Engine::Ref<Configuration::WeaponsAdder> weaponsAdder) {
    Setup(
        Engine::Ref<Core::IMeta>(meta.Get()),
        [meta](bool isNewWeaponAdded) {
          if (Core::Meta* controller = meta.Get()) controller->GoToMenuShop(isNewWeaponAdded);
        },
        isCompleted, std::move(addNewWeapon), std::move(gameConfig), std::move(weaponsAdder));
  }
  // The same with the controller given as what the screen uses of it: the player record and
  // GoToMenu through `meta`, and the way to the menu's weapon tab after a claim. For tools and
  // tests that run the screen without the game's controller.
  void Setup(Engine::Ref<Core::IMeta> meta, std::function<void(bool isNewWeaponAdded)> goToMenuShop, bool isCompleted,
             std::function<void()> addNewWeapon, std::shared_ptr<const Configuration::GameConfig> gameConfig,
             Engine::Ref<Configuration::WeaponsAdder> weaponsAdder);

  // After Setup, on a defeat: shows the retry button (when the continue button is shown), which
  // starts level `levelNumber` again through IMeta::StartGame. Nothing on a win or a claim.
  void OfferRetry(int levelNumber);
  int RetryLevel() const { return retryLevel_; }

  Engine::Button* ContinueButton() const { return continueButton_.Get(); }
  Engine::Button* RetryButton() const { return retryButton_.Get(); }
  Engine::Button* ClaimButton() const { return claimButton_.Get(); }
  Components::ProgressBarView* ProgressBar() const { return progressBar_.Get(); }
  Components::ArrowGround* ArrowGround() const { return arrowGround_.Get(); }
  Engine::SceneNode* ProgressingWeaponPlate() const { return progressingWeaponPlate_.Get(); }
  Engine::SceneNode* ClaimingWeaponPlate() const { return claimingWeaponPlate_.Get(); }
  Engine::SceneNode* WinState() const { return winState_.Get(); }
  Engine::SceneNode* LoseState() const { return loseState_.Get(); }
  Engine::Image* OpenedCrossbowImage() const { return openedCrossbowImage_.Get(); }
  Engine::SceneNode* Crossbow() const { return crossbow_.Get(); }
  float ArrowSpeed() const { return arrowSpeed_; }
  int DistanceBetweenArrowColumns() const { return distanceBetweenArrowColumns_; }

  void OnCreate() override;
  void OnEnable() override;

 private:
  void ChangeScreenState(bool isCompleted);
  void GunProgress();
  void ChangeWeaponPlateState(bool isWeaponClaim, bool isAllWeaponsProgressed);
  void ContinueButtonOnClick();
  void ClaimButtonOnClick();
  void RetryButtonOnClick();
  // The continue button alone in the middle (retry hidden), or mirrored beside the retry button.
  void PlaceContinueButton(bool besideRetry);

  // Authored.
  Engine::Ref<Engine::Button> continueButton_;
  Engine::Ref<Engine::Button> claimButton_;
  Engine::Ref<Components::ProgressBarView> progressBar_;
  Engine::Ref<Components::ArrowGround> arrowGround_;
  Engine::Ref<Engine::SceneNode> progressingWeaponPlate_;
  Engine::Ref<Engine::SceneNode> claimingWeaponPlate_;
  Engine::Ref<Engine::SceneNode> winState_;
  Engine::Ref<Engine::SceneNode> loseState_;
  Engine::Ref<Engine::Image> openedCrossbowImage_;
  // Optional: the defeat's second way on, placed left of the continue button's middle place.
  Engine::Ref<Engine::Button> retryButton_;
  // Optional decoration, removed once the weapon is claimed.
  Engine::Ref<Engine::SceneNode> crossbow_;
  // Optional: fitted to the screen's safe area whenever the screen is shown.
  Engine::Ref<Engine::UiRect> safeArea_;
  Engine::SoundRef winSound_;
  Engine::SoundRef loseSound_;
  Engine::SoundRef weaponUnlockedSound_;
  Engine::SoundRef music_;

  // From Setup.
  float arrowSpeed_ = 0.0f;
  int distanceBetweenArrowColumns_ = 0;
  std::shared_ptr<const Configuration::WeaponsConfig> weaponsConfig_;
  std::function<void()> addNewWeapon_;
  Engine::Ref<Configuration::WeaponsAdder> weaponsAdder_;
  Engine::Ref<Core::IMeta> meta_;
  std::function<void(bool)> goToMenuShop_;
  int retryLevel_ = 0;
  bool isCompleted_ = false;
  // The continue button's rectangle as authored (alone in the middle).
  Engine::Vec2 continueOffset_;
  Engine::Vec2 continueSize_;
};

}  // namespace Corvane::UI

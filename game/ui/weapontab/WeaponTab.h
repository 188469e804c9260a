#pragma once
// WeaponTab: the menu screen's weapon tab. It shows the two hand weapons on plates with the
// idle character between them holding their crossbows, the two weapons' CP total, and a panel
// of the weapons the player owns.
//
// Changing a weapon: the change button beside a plate empties it (the plus icon shows and the
// weapon goes back to the panel) and every panel card starts to wobble; pressing a card puts its
// weapon into the waiting hand, saves the player record, swaps the crossbow in the character's
// hand and updates the CP total. Both plates can be emptied first: the first pick then fills
// the plate emptied last, the next one the other. Emptying a plate alone changes nothing in the
// record, so leaving the tab halfway keeps the stored hands: the menu then puts the stored
// weapons back on the empty plates (RestoreHands), so the tab never shows other hands than the
// ones a level starts with.
//
// While the tab is shown, two looping attention animations play on the change buttons: the
// sequence named for the left side pops the right change button up from nothing, the one named
// for the right side bounces the left change button. Each waits its own delay first, restarting
// whenever the tab is shown again.
#include <memory>

#include "engine/assets/Reflection.h"
#include "engine/core/Ref.h"
#include "engine/math/Curve.h"
#include "engine/math/Vec3.h"
#include "engine/tween/Sequence.h"
#include "game/config/WeaponsConfig.h"
#include "game/ui/BaseTab.h"
#include "game/ui/weapontab/ShopIdleCharacter.h"
#include "game/ui/weapontab/WeaponPanel.h"
#include "game/ui/weapontab/WeaponPlate.h"

namespace Engine {
class Button;
class Text;
}  // namespace Engine

namespace Corvane::Model {
class Player;
}

namespace Corvane::UI::Components {

class WeaponTab : public Common::BaseTab {
  ENGINE_REFLECTED(WeaponTab);

 public:
  enum class Hand { None = 0, Left = 1, Right = 2 };

  // Called by the menu screen each time it opens the tab; `isNewWeaponAdded` right after a
  // weapon was claimed (its card gets the new-weapon mark). Refills both plates from the record,
  // whatever was left half-changed. The record is the application controller's, alive for the
  // whole run. Throws Engine::InvalidOperationError when a stored name is not in the catalogue.
  void Setup(Model::Player& player, std::shared_ptr<const Configuration::WeaponsConfig> weaponsConfig,
             bool isNewWeaponAdded);

  // Puts the record's weapons back on plates left empty (and in the character's hands); nothing
  // when both are filled or the tab was never set up.
  void RestoreHands();
  // The change buttons' handlers: empty that hand's plate and let the panel offer its weapons.
  void ChooseLeftWeaponPlate();
  void ChooseRightWeaponPlate();

  Hand ActiveHand() const { return activeHand_; }
  int PlatesToChange() const { return platesToChange_; }
  WeaponPanel* GetWeaponPanel() const { return weaponPanel_.Get(); }
  WeaponPlate* LeftPlate() const { return leftPlate_.Get(); }
  WeaponPlate* RightPlate() const { return rightPlate_.Get(); }
  WeaponPlate* WaitingPlate() const { return weaponPlate_.Get(); }
  Gameplay::ShopIdleCharacter* Character() const { return character_.Get(); }
  Engine::Button* LeftChangeButton() const { return leftChangeButton_.Get(); }
  Engine::Button* RightChangeButton() const { return rightChangeButton_.Get(); }
  Engine::Text* ActiveCpValue() const { return activeCpValue_.Get(); }
  const Engine::Curve& ButtonsCurveBounce() const { return buttonsCurveBounce_; }
  const Engine::Sequence& LeftButtonSequence() const { return leftButtonSequence_; }
  const Engine::Sequence& RightButtonSequence() const { return rightButtonSequence_; }

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // The panel's callback: a ready card was pressed.
  void SetupWeaponPlate(const Configuration::WeaponConfigDTO& weapon);
  // Points the waiting hand at the one empty plate; false when both plates are filled.
  bool CheckPlates();
  void ChangeCP(const Model::Player& player);
  void ChooseWeaponPlate(WeaponPlate* plate, Hand hand);
  void BuildSequences();

  Engine::Ref<WeaponPanel> weaponPanel_;
  Engine::Ref<Gameplay::ShopIdleCharacter> character_;
  Engine::Ref<Engine::Button> leftChangeButton_;
  Engine::Ref<Engine::Button> rightChangeButton_;
  Engine::Ref<WeaponPlate> leftPlate_;
  Engine::Ref<WeaponPlate> rightPlate_;
  Engine::Ref<Engine::Text> activeCpValue_;
  Engine::Curve buttonsCurveBounce_;
  float delayBeforeLeft_ = 1.0f;
  float delayBeforeRight_ = 2.0f;
  float frequencyLeft_ = 3.0f;
  float frequencyRight_ = 3.0f;

  std::shared_ptr<const Configuration::WeaponsConfig> weaponsConfig_;
  Engine::Ref<WeaponPlate> weaponPlate_;
  Model::Player* player_ = nullptr;
  Hand activeHand_ = Hand::None;
  int platesToChange_ = 0;
  Engine::Sequence leftButtonSequence_;
  Engine::Sequence rightButtonSequence_;
  // The left change button's scale at rest: a bounce cut short by hiding the tab is undone.
  Engine::Vec3 leftButtonRestScale_ = Engine::Vec3::One();
};

}  // namespace Corvane::UI::Components

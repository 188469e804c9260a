/*
 * Runs the exchange of the two hand weapons: a change button empties a plate, the panel's cards
 * wake up, and the pressed card's callback fills the plate, the player record and the character's
 * hand. The state of an exchange is the waiting hand, its plate and the count of emptied plates,
 * which have to change together. Both hands may be empty at once; the latest emptied is filled
 * first, then CheckPlates points the state at the other. Two looping sequences draw attention to
 * the change buttons while the tab is enabled.
 */
#include "game/ui/weapontab/WeaponTab.h"

#include "engine/core/Errors.h"
#include "engine/core/SceneNode.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/model/Player.h"
#include "game/utils/DoubleExtensions.h"
#include "game/utils/EngineExtensions.h"

namespace Corvane::UI::Components {

using Configuration::WeaponConfigDTO;


ENGINE_REFLECT(WeaponTab) {
  type.Base<Common::BaseTab>();
  type.Field("weaponPanel", &WeaponTab::weaponPanel_);
  type.Field("character", &WeaponTab::character_);
  type.Field("leftChangeButton", &WeaponTab::leftChangeButton_);
  type.Field("rightChangeButton", &WeaponTab::rightChangeButton_);
  type.Field("leftPlate", &WeaponTab::leftPlate_);
  type.Field("rightPlate", &WeaponTab::rightPlate_);
  type.Field("activeCpValue", &WeaponTab::activeCpValue_);
  type.Field("buttonsCurveBounce", &WeaponTab::buttonsCurveBounce_);
  type.Field("delayBeforeLeft", &WeaponTab::delayBeforeLeft_, Engine::NumberRange::NonNegative());
  type.Field("delayBeforeRight", &WeaponTab::delayBeforeRight_, Engine::NumberRange::NonNegative());
  type.Field("frequencyLeft", &WeaponTab::frequencyLeft_, Engine::NumberRange::Positive());
  type.Field("frequencyRight", &WeaponTab::frequencyRight_, Engine::NumberRange::Positive());
}

void WeaponTab::OnCreate() {
  BaseTab::OnCreate();
  AddOnEnableSubscription(leftChangeButton_.Get(), this, &WeaponTab::ChooseLeftWeaponPlate);
  AddOnEnableSubscription(rightChangeButton_.Get(), this, &WeaponTab::ChooseRightWeaponPlate);
  // Taken before a bounce can alter the scale, so OnDisable has a true resting value to return to.
  leftButtonRestScale_ = leftChangeButton_->Node()->LocalScale();
  BuildSequences();
}

void WeaponTab::BuildSequences() {
  Engine::TweenManager& tweens = Engine::TweenManager::For(*GetWorld());
  const float length = buttonsCurveBounce_.LastKey().time;
  // The callbacks hold references they test on use, as a button may be destroyed while a sequence
  // still exists.
  Engine::Ref<Engine::SceneNode> leftButton(leftChangeButton_->Node());
  Engine::Ref<Engine::SceneNode> rightButton(rightChangeButton_->Node());
  auto showRightButton = [rightButton] {
    if (Engine::SceneNode* node = rightButton.Get()) node->SetLocalScale(Engine::Vec3::One());
  };

  // Named for the left side, played on the right button (and the other way round below): the
  // two buttons take turns, each with the other side's timing.
  Engine::Sequence left = tweens.CreateSequence();
  // The scale tween ends at 1, so each loop first sets the button to zero to have something to
  // grow from.
  left.AppendCall([rightButton] {
        if (Engine::SceneNode* node = rightButton.Get()) node->SetLocalScale(Engine::Vec3::Zero());
      })
      .Append(tweens.Scale(rightButton.Get(), 1.0f, length).WithEasing(buttonsCurveBounce_))
      .AppendWait(frequencyLeft_);
  left.WithDelay(delayBeforeLeft_).Repeat(Engine::Tween::INFINITE_LOOPS).KeepWhenDone().WhenPaused(showRightButton);
  left.OnUnscaledClock();  // interface animation: the interface's clock
  left.Pause();
  leftButtonSequence_ = left;

  Engine::Sequence right = tweens.CreateSequence();
  // The bounce runs as a routine of the tab, outside the sequence's own timeline, so the extra
  // wait of one curve length reserves time for it. With a wait of 2 seconds and a curve of 0.5, a
  // loop takes 2.5 seconds, built like the other sequence's pop plus wait.
  right.AppendCall([this, leftButton] {
         if (Engine::SceneNode* node = leftButton.Get()) StartRoutine(Utils::EngineExtensions::Bounce(node, buttonsCurveBounce_));
       })
      .AppendWait(frequencyRight_)
      .AppendWait(length);
  right.WithDelay(delayBeforeRight_).Repeat(Engine::Tween::INFINITE_LOOPS).KeepWhenDone().WhenPaused(showRightButton);
  right.OnUnscaledClock();
  right.Pause();
  rightButtonSequence_ = right;
}

void WeaponTab::OnEnable() {
  BaseTab::OnEnable();
  leftButtonSequence_.Restart(true);
  rightButtonSequence_.Restart(true);
  // Rewinding puts the popping button at its first frame (nothing); it shows at rest until its
  // first pop instead.
  if (Engine::Button* button = rightChangeButton_.Get()) button->Node()->SetLocalScale(Engine::Vec3::One());
}

void WeaponTab::OnDisable() {
  BaseTab::OnDisable();
  // Pausing also calls showRightButton, which brings a half-grown right button back to full size.
  leftButtonSequence_.Pause();
  rightButtonSequence_.Pause();
  // Hiding the tab stops the bounce routine wherever it was.
  if (Engine::Button* button = leftChangeButton_.Get()) button->Node()->SetLocalScale(leftButtonRestScale_);
}

void WeaponTab::OnDestroy() {
  // The sequences belong to the world's tween manager and one callback captures this, so they must
  // end before the tab does.
  leftButtonSequence_.Kill();
  rightButtonSequence_.Kill();
  BaseTab::OnDestroy();
}

void WeaponTab::Setup(Model::Player& player, std::shared_ptr<const Configuration::WeaponsConfig> weaponsConfig,
                      bool isNewWeaponAdded) {
  if (weaponsConfig == nullptr) throw Engine::ArgumentError("The weapon tab needs the weapon catalogue.");
  // Kept as a plain pointer for later picks, so the player object must outlive its use here.
  player_ = &player;
  // RestoreHands passes this same member in; the by-value parameter is its own copy, so the move
  // does not lose the catalogue.
  weaponsConfig_ = std::move(weaponsConfig);
  // Forgets an exchange that was left half done, because both plates are filled again below.
  platesToChange_ = 0;
  activeHand_ = Hand::None;
  weaponPlate_ = nullptr;

  weaponPanel_->Setup(weaponsConfig_, player, [this](const WeaponConfigDTO& weapon) { SetupWeaponPlate(weapon); },
                      isNewWeaponAdded);
  // Plates and panel must take their records from the same catalogue object, since cards are
  // matched by address. Holding weaponsConfig_ keeps those addresses valid.
  const WeaponConfigDTO& left = weaponsConfig_->GetWeaponDataByName(player.WeaponNameLeftHand());
  leftPlate_->Setup(true, &left, true);
  const WeaponConfigDTO& right = weaponsConfig_->GetWeaponDataByName(player.WeaponNameRightHand());
  rightPlate_->Setup(true, &right, true);

  // A weapon in a hand is not offered in the panel.
  for (const WeaponConfigDTO* handWeapon : {&left, &right})
    if (Buttons::WeaponButton* card = weaponPanel_->ChangeButtonState(handWeapon)) card->Node()->SetActive(false);
  // Cards were hidden after the panel's own layout, so the grid is closed up again.
  weaponPanel_->LayoutButtons();

  character_->Setup(left.CrossbowPrefab(), right.CrossbowPrefab());
  ChangeCP(player);
}

void WeaponTab::RestoreHands() {
  if (player_ == nullptr || !weaponsConfig_) return;
  if (leftPlate_->IsFilled() && rightPlate_->IsFilled()) return;
  // A pick writes the player's hand names and emptying a plate does not, so a new setup brings
  // back the weapon the emptied hand held.
  Setup(*player_, weaponsConfig_, false);
}

void WeaponTab::ChangeCP(const Model::Player& player) {
  const int left = weaponsConfig_->GetWeaponDataByName(player.WeaponNameLeftHand()).View().CpCount();
  const int right = weaponsConfig_->GetWeaponDataByName(player.WeaponNameRightHand()).View().CpCount();
  activeCpValue_->SetText(Utils::DoubleExtensions::ToStringShortOneSingle(static_cast<float>(left + right)));
}

void WeaponTab::ChooseLeftWeaponPlate() { ChooseWeaponPlate(leftPlate_.Get(), Hand::Left); }
void WeaponTab::ChooseRightWeaponPlate() { ChooseWeaponPlate(rightPlate_.Get(), Hand::Right); }

void WeaponTab::ChooseWeaponPlate(WeaponPlate* plate, Hand hand) {
  // A second press on a plate already waiting is ignored; otherwise it would be counted twice in
  // platesToChange_.
  if (plate == nullptr || !plate->IsFilled()) return;
  activeHand_ = hand;
  weaponPlate_ = plate;
  // Pressing left and then right gives a count of 2 with the right hand active. The first pick
  // fills the right plate and leaves 1, so the cards stay awake and the second pick goes to the
  // left.
  ++platesToChange_;
  plate->Clear();
  // The plate's card still shows the weapon that was in the hand: it goes back to the panel.
  weaponPanel_->ChangeButtonsState(true, plate->WeaponButton()->WeaponConfig());
}

void WeaponTab::SetupWeaponPlate(const WeaponConfigDTO& weapon) {
  if (player_ == nullptr) throw Engine::InvalidOperationError("The weapon tab was not set up.");
  switch (activeHand_) {
    case Hand::Right:
      player_->SetWeaponNameRightHand(weapon.WeaponName());
      character_->ChangeCrossbowInRightHand(weaponsConfig_->GetWeaponDataByName(player_->WeaponNameRightHand()).CrossbowPrefab());
      break;
    case Hand::Left:
      player_->SetWeaponNameLeftHand(weapon.WeaponName());
      character_->ChangeCrossbowInLeftHand(weaponsConfig_->GetWeaponDataByName(player_->WeaponNameLeftHand()).CrossbowPrefab());
      break;
    case Hand::None:
      // Thrown ahead of the save, so a stray choice changes neither the record nor the views.
      throw Engine::InvalidOperationError("A weapon was chosen while no hand waits for one.");
  }
  player_->Save();

  WeaponPlate* plate = weaponPlate_.Get();
  activeHand_ = Hand::None;
  int remaining = platesToChange_;
  // Read before plate->Setup below, which marks the plate as filled and would hide that it was
  // waiting.
  if (!plate->IsFilled()) {
    --remaining;
    platesToChange_ = remaining;
  }
  plate->Setup(true, &weapon, true);
  // The cards stay pressable while another plate is still empty and come to rest after the last
  // one.
  weaponPanel_->ChangeButtonsState(remaining != 0, &weapon);
  // Needs the plate already filled, since it finds the next waiting hand from the two filled
  // flags.
  CheckPlates();
  ChangeCP(*player_);
}

// Returns whether a plate is still empty and, when exactly one is, makes it the target of the next
// pick. With both empty the current target is kept.
bool WeaponTab::CheckPlates() {
  const bool leftFilled = leftPlate_->IsFilled();
  const bool rightFilled = rightPlate_->IsFilled();
  if (leftFilled && rightFilled) return false;
  if (leftFilled) {
    weaponPlate_ = rightPlate_;
    activeHand_ = Hand::Right;
  } else if (rightFilled) {
    weaponPlate_ = leftPlate_;
    activeHand_ = Hand::Left;
  }
  return true;
}

}  // namespace Corvane::UI::Components

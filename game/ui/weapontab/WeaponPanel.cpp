/*
 * Builds a pool of weapon cards, deals the player's owned weapons onto them in order and places
 * the visible ones in centred rows. Setup fills the cards, while ChangeButtonsState and
 * ChangeButtonState let the owner reveal, wake or find a card by its record. Other code shows and
 * hides cards directly, so the layout is recomputed from their current visibility after updates
 * instead of being tracked.
 */
#include "game/ui/weapontab/WeaponPanel.h"

#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/ui/UiRect.h"
#include "game/model/Player.h"

namespace Corvane::UI::Components {

namespace {
// The phase step between neighbouring cards' wobbles: a sixth, in single precision.
constexpr float PHASE_STEP = 0.16666667f;
}  // namespace

ENGINE_REFLECT(WeaponPanel) {
  type.Field("weaponButtonPrefab", &WeaponPanel::weaponButtonPrefab_);
  type.Field("weaponButtonRoot", &WeaponPanel::weaponButtonRoot_);
  type.Field("columns", &WeaponPanel::columns_, Engine::NumberRange::Between(1, 16));
  type.Field("cellSize", &WeaponPanel::cellSize_, Engine::NumberRange::NonNegative());
  type.Field("spacing", &WeaponPanel::spacing_, Engine::NumberRange::NonNegative());
}

void WeaponPanel::Setup(std::shared_ptr<const Configuration::WeaponsConfig> weaponsConfig, const Model::Player& player,
                        Buttons::WeaponButton::WeaponAction buttonCallBack, bool isNewWeaponAdded) {
  if (weaponsConfig == nullptr) throw Engine::ArgumentError("The weapon panel needs the weapon catalogue.");
  weaponsConfig_ = std::move(weaponsConfig);
  // The pool is sized by the catalogue of the call that fills it; later setups reuse those cards
  // and just refill them.
  if (weaponButtons_.empty()) {
    if (!weaponButtonPrefab_) throw Engine::NullReferenceError("The weapon panel has no weapon button template.");
    // Without a root of their own the cards go under the panel's node.
    Engine::SceneNode* root = weaponButtonRoot_.Get() != nullptr ? weaponButtonRoot_.Get() : Node();
    for (size_t i = 0; i < weaponsConfig_->Weapons().size(); ++i) {
      Buttons::WeaponButton* button = weaponButtonPrefab_.Instantiate(root);
      weaponButtons_.emplace_back(button);
    }
  }

  const std::vector<std::string>& owned = player.WeaponsNameList;
  const size_t n = owned.size();
  for (size_t i = 0; i < weaponButtons_.size(); ++i) {
    Buttons::WeaponButton* button = weaponButtons_[i].Get();
    if (button == nullptr) continue;
    const bool isOwned = i < n;
    const Configuration::WeaponConfigDTO* weapon = isOwned ? &weaponsConfig_->GetWeaponDataByName(owned[i]) : nullptr;
    // With three owned weapons the mark can go to i = 2 alone, and with none owned to no card. The
    // callback is passed by copy because the following cards need it as well.
    button->Setup(isOwned, weapon, buttonCallBack, isNewWeaponAdded && i + 1 == n);
    // The weapons still to win show as locked cards after the owned ones, so even a new
    // player's tray (both owned weapons in the hands) shows what there is to play for.
    button->Node()->SetActive(true);
  }
  LayoutButtons();
}

void WeaponPanel::ChangeButtonsState(bool isReadyToClick, const Configuration::WeaponConfigDTO* configDto) {
  for (size_t i = 0; i < weaponButtons_.size(); ++i) {
    Buttons::WeaponButton* button = weaponButtons_[i].Get();
    if (button == nullptr) continue;
    if (button->CompareConfigDTO(configDto)) button->Node()->SetActive(true);
    // Locked cards get the call too and ignore it in ActivateButton. The phase and direction come
    // from the index in the pool, so hiding a card does not alter its neighbours' swing.
    if (isReadyToClick)
      button->ActivateButton(static_cast<float>(i) * PHASE_STEP, i % 2 == 1);
    else
      button->DeactivateButton();
  }
  LayoutButtons();
}

Buttons::WeaponButton* WeaponPanel::ChangeButtonState(const Configuration::WeaponConfigDTO* weaponConfigDto) const {
  for (const auto& ref : weaponButtons_)
    if (Buttons::WeaponButton* button = ref.Get(); button != nullptr && button->CompareConfigDTO(weaponConfigDto))
      return button;
  return nullptr;
}

void WeaponPanel::LayoutButtons() {
  // Keeps the division and remainder below from a zero divisor.
  const int columns = std::max(columns_, 1);
  std::vector<Engine::UiRect*> shown;
  // Hidden cards are dropped before numbering, which is what closes the gaps.
  for (const auto& ref : weaponButtons_)
    if (Buttons::WeaponButton* button = ref.Get(); button != nullptr && button->Node()->ActiveSelf())
      if (auto* rect = button->GetComponent<Engine::UiRect>()) shown.push_back(rect);
  const int count = static_cast<int>(shown.size());
  const Engine::Vec2 step = cellSize_ + spacing_;
  for (int k = 0; k < count; ++k) {
    const int row = k / columns;
    const int column = k % columns;
    // A short last row is centred by its own count. With the default sizes the step is 254 by 328;
    // six cards in four columns leave two in row 1, placed at x -127 and 127, with y = -(328 +
    // 150) = -478.
    const int inRow = std::min(columns, count - row * columns);
    const Engine::Vec2 at{(static_cast<float>(column) - 0.5f * static_cast<float>(inRow - 1)) * step.x,
                          -(static_cast<float>(row) * step.y + 0.5f * cellSize_.y)};
    Engine::UiRect* rect = shown[static_cast<size_t>(k)];
    // Top-centre anchoring: the grid grows downwards from the root's top edge.
    if (rect->AnchorMin() != Engine::Vec2{0.5f, 1.0f} || rect->AnchorMax() != Engine::Vec2{0.5f, 1.0f})
      rect->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    // This runs after updates even when nothing moved, so an offset is written only when it
    // differs. The same inputs give the same floats, which makes the exact comparison work.
    if (rect->AnchorOffset() != at) rect->SetAnchorOffset(at);
  }
}

// A pressed card hides itself from its own handler; the grid closes the gap on the same frame.
void WeaponPanel::OnAfterUpdate() { LayoutButtons(); }

}  // namespace Corvane::UI::Components

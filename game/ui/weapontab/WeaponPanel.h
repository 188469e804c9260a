#pragma once
// WeaponPanel: the grid of weapon cards under the hand plates, one card per catalogue weapon,
// made on the first setup. Card i shows the i-th weapon the player owns (owned order, so a
// newly claimed weapon comes last and carries the new-weapon mark); the cards past the owned
// count show the locked look (the weapons still to win), and the tab hides the cards of the two
// hand weapons.
//
// The cards sit in a grid of `columns` columns from the top of the root, centred row by row;
// hidden cards leave no gap.
#include <functional>
#include <memory>
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/assets/TemplateRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneNode.h"
#include "engine/math/Vec2.h"
#include "game/config/WeaponsConfig.h"
#include "game/ui/weapontab/WeaponButton.h"

namespace Corvane::Model {
class Player;
}

namespace Corvane::UI::Components {

class WeaponPanel : public Engine::Component {
  ENGINE_REFLECTED(WeaponPanel);

 public:
  // Fills the cards from the player's owned weapons. Throws Engine::InvalidOperationError when
  // an owned name is not in the catalogue.
  void Setup(std::shared_ptr<const Configuration::WeaponsConfig> weaponsConfig, const Model::Player& player,
             Buttons::WeaponButton::WeaponAction buttonCallBack, bool isNewWeaponAdded);
  // Shows the card of `configDto` again (the weapon leaving a hand), then starts (isReadyToClick)
  // or stops every card's wobble. Card i swings with phase factor i/6, odd cards clockwise.
  void ChangeButtonsState(bool isReadyToClick, const Configuration::WeaponConfigDTO* configDto);
  // The first card showing this very record, or null.
  Buttons::WeaponButton* ChangeButtonState(const Configuration::WeaponConfigDTO* weaponConfigDto) const;

  const std::vector<Engine::Ref<Buttons::WeaponButton>>& WeaponButtons() const { return weaponButtons_; }

  // Places the shown cards in the grid.
  void LayoutButtons();
  void OnAfterUpdate() override;

 private:
  Engine::TemplateRef<Buttons::WeaponButton> weaponButtonPrefab_;
  Engine::Ref<Engine::SceneNode> weaponButtonRoot_;
  // Grid of the cards, in canvas units.
  int columns_ = 4;
  Engine::Vec2 cellSize_{230.0f, 300.0f};
  Engine::Vec2 spacing_{24.0f, 28.0f};

  std::vector<Engine::Ref<Buttons::WeaponButton>> weaponButtons_;
  // Holds the catalogue the cards' records belong to.
  std::shared_ptr<const Configuration::WeaponsConfig> weaponsConfig_;
};

}  // namespace Corvane::UI::Components

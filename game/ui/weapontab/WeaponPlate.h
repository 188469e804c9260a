#pragma once
// WeaponPlate: the plate of one hand at the top of the weapon tab. A filled plate shows the
// hand's weapon on its card; an emptied plate shows a plus icon while the hand waits for the
// player to pick a weapon from the panel.
#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ui/weapontab/WeaponButton.h"

namespace Engine {
class Image;
}

namespace Corvane::UI::Components {

class WeaponPlate : public Engine::Component {
  ENGINE_REFLECTED(WeaponPlate);

 public:
  // With isActive the card shows `weapon` (no press callback: a plate's card is not a choice);
  // otherwise the card keeps what it showed and is hidden behind the plus icon.
  void Setup(bool isActive, const Configuration::WeaponConfigDTO* weapon, bool isFilled);
  // Empties the plate: not active, not filled, plus icon shown. The card keeps the weapon it
  // showed, so the tab can hand that weapon back to the panel.
  void Clear();

  bool IsFilled() const { return isFilled_; }
  bool IsActive() const { return isActive_; }
  Buttons::WeaponButton* WeaponButton() const { return weaponButton_.Get(); }
  Engine::Image* PlusIcon() const { return plusIcon_.Get(); }

 private:
  // The card's node is shown exactly when the plate is active, the plus icon exactly when not.
  void SetupPlate();

  Engine::Ref<Buttons::WeaponButton> weaponButton_;
  Engine::Ref<Engine::Image> plusIcon_;
  bool isActive_ = false;
  bool isFilled_ = false;
};

}  // namespace Corvane::UI::Components

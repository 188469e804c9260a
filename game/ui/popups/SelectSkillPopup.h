#pragma once
// SelectSkillPopup: the popup the level run opens to offer skills. It asks the run's skill
// offer for one skill per button, shows them, and reports the pressed one through
// SelectedSkill. It never closes itself: the subscriber applies the skill, unsubscribes and
// calls Close(), so presses during the closing animation reach nobody and one offer yields at
// most one choice. Closing through the close button or the close area reports nothing.
//
//   auto* popup = ScreenController::Instance()->ShowPopup<SelectSkillPopup>();
//   popup->Setup(skillFactory);
//   popup->SelectedSkill.Subscribe(...);
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/assets/Reflection.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/config/SkillIconsConfig.h"
#include "game/gameplay/skills/SkillFactory.h"
#include "game/gameplay/skills/SkillType.h"
#include "game/ui/BasePopup.h"
#include "game/ui/popups/SkillButtonView.h"

namespace Corvane::UI::Popups {

class SelectSkillPopup : public Common::BasePopup {
 public:
  ENGINE_REFLECTED(SelectSkillPopup);

  // Asks for as many offers as the popup has buttons and fills the buttons in order.
  void Setup(const Gameplay::Skills::SkillFactory& skillFactory);

  // Raised with the skill type of the pressed button.
  Engine::Event<Gameplay::Skills::SkillType> SelectedSkill;

  const std::vector<Engine::Ref<Components::SkillButtonView>>& SkillButtonViews() const { return skillButtonViews_; }

 private:
  void SkillButtonViewOnOnClick(Gameplay::Skills::SkillType skillType);

  std::vector<Engine::Ref<Components::SkillButtonView>> skillButtonViews_;
  // Optional: the icons put on the buttons; without it the template's pictures stay.
  Engine::AssetRef<Configuration::SkillIconsConfig> skillIcons_;
  Engine::SoundRef pickSound_;
};

}  // namespace Corvane::UI::Popups

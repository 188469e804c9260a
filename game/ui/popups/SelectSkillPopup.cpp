/*
 * Fills each button with one offered skill and passes a press on to whoever listens to
 * SelectedSkill. Setup has to run after the popup is shown with its buttons in place, since their
 * number decides how many skills are requested.
 */
#include "game/ui/popups/SelectSkillPopup.h"

#include "engine/audio/SoundSystem.h"

#include "engine/core/Errors.h"

namespace Corvane::UI::Popups {

using Gameplay::Skills::SkillType;

ENGINE_REFLECT(SelectSkillPopup) {
  type.Base<Common::BasePopup>();
  type.Field("skillButtonViews", &SelectSkillPopup::skillButtonViews_);
  type.Field("skillIcons", &SelectSkillPopup::skillIcons_);
  type.Field("pickSound", &SelectSkillPopup::pickSound_);
}

void SelectSkillPopup::Setup(const Gameplay::Skills::SkillFactory& skillFactory) {
  const int count = static_cast<int>(skillButtonViews_.size());
  const auto offers = skillFactory.GetRandomSkills(count);
  const Configuration::SkillIconsConfig* icons = skillIcons_.Get();
  for (int i = 0; i < count; ++i) {
    Components::SkillButtonView* view = skillButtonViews_[i].Get();
    if (view == nullptr) throw Engine::NullReferenceError("The skill popup has an unset skill button.");
    const auto& offer = offers[static_cast<size_t>(i)];
    // Without an icon set the view gets a null entry, while type and level are still passed.
    view->ShowOffer(offer.type, offer.level, icons != nullptr ? icons->FindEntry(offer.type) : nullptr);
    view->OnClick.Subscribe(this, &SelectSkillPopup::SkillButtonViewOnOnClick);
  }
}

void SelectSkillPopup::SkillButtonViewOnOnClick(SkillType skillType) {
  // Checked before the sound, so once the subscriber has left, a further press is silent as well
  // as without effect.
  if (SelectedSkill.Empty()) return;
  Engine::Sounds::Ui(*this, pickSound_);
  SelectedSkill.Raise(skillType);
}

}  // namespace Corvane::UI::Popups

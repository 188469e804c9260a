/*
 * Fills one skill card and turns a press on it into an event that carries the stored skill type.
 * ShowOffer runs Setup first for the plain labels, then writes the config entry's title and effect
 * over them, so Setup's values serve as the fallback. The text and image parts may be missing, and
 * each is skipped when it is.
 */
#include "game/ui/popups/SkillButtonView.h"

#include <cctype>

#include "engine/core/SceneNode.h"

namespace Corvane::UI::Components {

using Gameplay::Skills::SkillType;

ENGINE_REFLECT(SkillButtonView) {
  type.Base<Common::BaseView>();
  type.Field("button", &SkillButtonView::button_);
  type.Field("numLevel", &SkillButtonView::numLevel_);
  type.Field("icon", &SkillButtonView::icon_);
  type.Field("typeName", &SkillButtonView::typeName_);
  type.Field("effect", &SkillButtonView::effect_);
  type.Field("skillType", &SkillButtonView::skillType_);
}

void SkillButtonView::OnCreate() {
  BaseView::OnCreate();
  AddOnEnableSubscription(button_.Get(), this, &SkillButtonView::ButtonOnClick);
}

std::string SkillButtonView::DisplayName(SkillType skillType) { return Gameplay::Skills::SkillTypeName(skillType); }

void SkillButtonView::Setup(SkillType skillType, int level, const Engine::Sprite* icon) {
  skillType_ = skillType;
  // An empty offer entry: nothing to pick, so the button goes away (and its handler with it).
  Node()->SetActive(skillType != SkillType{});
  if (Engine::Text* text = numLevel_.Get()) text->SetText(LevelLabel(level));
  if (Engine::Text* text = typeName_.Get()) text->SetText(DisplayName(skillType));
  // Cleared here so that a card used again without a config entry doesn't keep the previous
  // skill's effect.
  if (Engine::Text* text = effect_.Get()) text->SetText("");
  if (Engine::Image* image = icon_.Get(); image != nullptr && icon != nullptr && !icon->IsNone()) image->SetSprite(*icon);
}

void SkillButtonView::ShowOffer(SkillType skillType, int level, const Configuration::SkillIcon* entry) {
  Setup(skillType, level, entry != nullptr ? &entry->Icon() : nullptr);
  if (entry == nullptr) return;
  // An empty title leaves the type's name that Setup has just written.
  if (Engine::Text* text = typeName_.Get(); text != nullptr && !entry->Title().empty()) text->SetText(entry->Title());
  if (Engine::Text* text = effect_.Get()) text->SetText(entry->EffectOnLevel(level));
}

std::string SkillButtonView::LevelLabel(int level) { return "Lv " + std::to_string(level); }

void SkillButtonView::ButtonOnClick() {
  // The type is read at the moment of the press, so listeners get the one from the latest Setup.
  if (!OnClick.Empty()) OnClick.Raise(skillType_);
}

}  // namespace Corvane::UI::Components

#pragma once
// SkillButtonView: one card of the skill popup. It shows the offered skill's title, a one-line
// effect, the level the pick will reach ("Lv 2") and its icon, all from the skill's entry of the
// skill icons config (without one, the type's name and the template's picture), and reports its
// skill type when pressed. An offer entry that names no skill
// (type 0) hides the button: there is nothing to choose there.
#include <string>

#include "engine/assets/Reflection.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/config/SkillIcon.h"
#include "game/gameplay/skills/SkillType.h"
#include "game/ui/BaseView.h"

namespace Corvane::UI::Components {

class SkillButtonView : public Common::BaseView {
 public:
  ENGINE_REFLECTED(SkillButtonView);

  // Shows one offer. `icon`, when given and not empty, replaces the template's picture.
  void Setup(Gameplay::Skills::SkillType skillType, int level, const Engine::Sprite* icon = nullptr);
  // Shows one offer with its card entry (may be nullptr): icon, title and the level's effect.
  void ShowOffer(Gameplay::Skills::SkillType skillType, int level, const Configuration::SkillIcon* entry);

  // The level label: "Lv 2".
  static std::string LevelLabel(int level);

  // Raised with the button's skill type when it is pressed.
  Engine::Event<Gameplay::Skills::SkillType> OnClick;

  // The skill this button offers (type 0 for an empty entry).
  Gameplay::Skills::SkillType OfferedSkill() const { return skillType_; }
  Engine::Button* GetButton() const { return button_.Get(); }
  Engine::Text* NumLevel() const { return numLevel_.Get(); }
  Engine::Text* TypeName() const { return typeName_.Get(); }
  Engine::Text* Effect() const { return effect_.Get(); }
  Engine::Image* Icon() const { return icon_.Get(); }

  // The label of a skill type: the member's name exactly ("DoubleShot"); a value that names no
  // skill comes out as its decimal number.
  static std::string DisplayName(Gameplay::Skills::SkillType skillType);

  void OnCreate() override;

 private:
  void ButtonOnClick();

  Engine::Ref<Engine::Button> button_;
  Engine::Ref<Engine::Text> numLevel_;
  Engine::Ref<Engine::Image> icon_;
  Engine::Ref<Engine::Text> typeName_;
  // Optional: the effect line under the title.
  Engine::Ref<Engine::Text> effect_;
  Gameplay::Skills::SkillType skillType_{};
};

}  // namespace Corvane::UI::Components

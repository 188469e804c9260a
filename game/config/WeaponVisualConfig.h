#pragma once
// WeaponVisualConfig: how a weapon is presented in the menus — its button in the weapon tab
// (level, stars, tint, picture), its CP value, and the picture on the final screen's new-weapon
// plate. Authored with the weapon catalogue; read-only at run time.
#include "engine/assets/Reflection.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec3.h"
#include "engine/ui/Sprite.h"

namespace Corvane::Configuration {

class WeaponVisualConfig {
  ENGINE_REFLECTED(WeaponVisualConfig);

 public:
  WeaponVisualConfig() = default;
  WeaponVisualConfig(int level, int cpCount, int starBust, int rare, Engine::Rgba color, Engine::Sprite icon);

  // The weapon level shown on its menu button.
  int Level() const { return level_; }
  // The weapon's CP value; the weapon tab shows the two hands' sum in short number form.
  int CpCount() const { return cpCount_; }
  // Stars shown on its menu button.
  int StarBust() const { return starBust_; }
  // Rarity grade; kept with the content, not shown anywhere yet.
  int Rare() const { return rare_; }
  // Tint of its menu button.
  const Engine::Rgba& Color() const { return color_; }
  const Engine::Sprite& Icon() const { return icon_; }
  // Kept with the content for a menu layout that is not built; (-0.5, -0.5, -0.5) unless authored.
  const Engine::Vec3& OpenedPosition() const { return openedPosition_; }

 private:
  int level_ = 0;
  int cpCount_ = 0;
  int starBust_ = 0;
  int rare_ = 0;
  // White leaves the button's own colours as they are, so a record that names no tint looks right.
  Engine::Rgba color_ = Engine::Rgba::White();
  Engine::Sprite icon_;
  Engine::Vec3 openedPosition_{-0.5f, -0.5f, -0.5f};
};

}  // namespace Corvane::Configuration

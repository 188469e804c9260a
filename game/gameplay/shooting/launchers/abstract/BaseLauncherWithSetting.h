#pragma once
// BaseLauncherWithSetting<TSetting>: a launcher whose bullet parameters come from a setting
// record. `setting` is the one authored on the component (a default record when none is), taken
// at creation; a hand's launcher then gets its weapon's own record through SetupSetting.
#include <memory>
#include <type_traits>

#include "game/gameplay/shooting/launchers/abstract/BaseLauncher.h"
#include "game/gameplay/shooting/launchers/abstract/BaseLauncherSetting.h"

namespace Corvane::Gameplay::Components::Launchers::Abstract {

template <class TSetting>
  requires std::is_base_of_v<BaseLauncherSetting, TSetting> && std::is_default_constructible_v<TSetting>
class BaseLauncherWithSetting : public BaseLauncher {
 public:
  ENGINE_REFLECTED(BaseLauncherWithSetting<TSetting>) {
    type.template Base<BaseLauncher>();
    type.Field("setting", &BaseLauncherWithSetting::setting_);
  }

  const Engine::TemplateRef<Shooting::Bullets::BulletViewComponent>& BulletViewPrefab() const override {
    return RequireSetting().BulletViewPrefab();
  }
  float BulletSpeed() const override { return RequireSetting().BulletSpeed(); }
  float BulletDamage() const override { return RequireSetting().BulletDamage(); }
  const Engine::SoundRef& ShotSound() const override {
    return currentSetting_ && !currentSetting_->shotSound.IsNone() ? currentSetting_->shotSound : BaseLauncher::ShotSound();
  }

  // The record in use from now on (shared with its owner, typically the weapon catalogue).
  virtual void SetupSetting(std::shared_ptr<const TSetting> setting) { currentSetting_ = std::move(setting); }

  void OnCreate() override {
    // The setting first: the base may fill the pool, which needs the bullet template.
    if (!currentSetting_) currentSetting_ = setting_;
    BaseLauncher::OnCreate();
  }

 protected:
  const std::shared_ptr<TSetting>& SettingByPrefab() const { return setting_; }
  const std::shared_ptr<const TSetting>& CurrentSetting() const { return currentSetting_; }

 private:
  const TSetting& RequireSetting() const {
    if (!currentSetting_) throw Engine::NullReferenceError("The launcher has no setting");
    return *currentSetting_;
  }

  std::shared_ptr<TSetting> setting_ = std::make_shared<TSetting>();
  std::shared_ptr<const TSetting> currentSetting_;
};

}  // namespace Corvane::Gameplay::Components::Launchers::Abstract

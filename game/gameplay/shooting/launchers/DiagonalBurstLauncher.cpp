#include "game/gameplay/shooting/launchers/DiagonalBurstLauncher.h"

namespace Corvane::Gameplay::Components::Launchers {

using Shooting::Bullets::Bullet;

ENGINE_REFLECT(DiagonalBurstLauncher) {
  type.Base<Abstract::BaseLauncherWithSetting<Settings::DiagonalBurstLauncherSetting>>();
}

float DiagonalBurstLauncher::FanAngle(int n, int sideAngleValue, int i) {
  const float a = sideAngleValue == Settings::DiagonalBurstLauncherSetting::AUTOMATIC_ANGLE
                      ? 90.0f / static_cast<float>(n)
                      : static_cast<float>(sideAngleValue);
  // Even fans are shifted by half a step so that their middle pair straddles the direction;
  // the sign flips past two bullets, which is why fans of five and more run to one side.
  const float sign = 2 - n >= 0 ? 1.0f : -1.0f;
  const float b = n % 2 != 0 ? 0.0f : a * sign * 0.5f;
  return (b - a) + a * static_cast<float>(i);
}

void DiagonalBurstLauncher::DoShot(uint32_t, uint32_t, float shotDamageMultiplier, float bulletSpeedMultiplier) {
  const Settings::DiagonalBurstLauncherSetting& setting = *CurrentSetting();
  const int n = setting.CountBullets();
  if (n <= 0) return;
  const float damage = BulletDamage() * shotDamageMultiplier;
  const float speed = BulletSpeed() * bulletSpeedMultiplier;
  const Engine::Vec3 up = ThisTransform()->Up();
  for (int i = 0; i < n; ++i) {
    const Engine::Vec3 d = Engine::Quat::Euler(up * FanAngle(n, setting.SideAngleValue(), i)) * Direction();
    GetBulletInstance<Bullet>(d)->Setup(speed, damage, d);
  }
}

}  // namespace Corvane::Gameplay::Components::Launchers

/*
 * Fires a row of curved bullets whose sideways offset and first turn depend on their index. DoShot
 * takes both from Offset and Angle and starts the bullets at the pivot, while FireExtraBolt zeroes
 * them to get a straight flight from the same bullet class. MakeBullet gives a new bullet the
 * setting's curve before any shot uses it.
 */
#include "game/gameplay/shooting/launchers/ForwardByCurveLauncher.h"

#include "game/gameplay/shooting/bullets/FlyByCurveAndForwardBullet.h"

namespace Corvane::Gameplay::Components::Launchers {

using Shooting::Bullets::FlyByCurveAndForwardBullet;

ENGINE_REFLECT(ForwardByCurveLauncher) {
  type.Base<Abstract::BaseLauncherWithSetting<Settings::ForwardByCurveLauncherSetting>>();
}

// Offsets run from positive to negative, centred on 0. With a split of 1, three bullets get 1, 0,
// -1 and four get 1.5, 0.5, -0.5, -1.5.
float ForwardByCurveLauncher::Offset(int n, float splitDistance, int i) {
  const int h = n / 2;
  const float o0 = n % 2 == 0 ? -splitDistance / 2.0f : 0.0f;
  const float start = o0 + splitDistance * static_cast<float>(h);
  return start - splitDistance * static_cast<float>(i);
}

// For odd counts the turn falls evenly from one edge to the other: five bullets with an edge angle
// of 10 get 10, 5, 0, -5, -10.
float ForwardByCurveLauncher::Angle(int n, float angleOnEdge, int i) {
  const int h = n / 2;
  if (h == 0) return 0.0f;  // one bullet: no edge to turn towards
  const float a0 = n % 2 == 0 ? angleOnEdge / 2.0f : angleOnEdge;
  const float k = angleOnEdge / static_cast<float>(h);
  return a0 - k * static_cast<float>(i);
}

void ForwardByCurveLauncher::DoShot(uint32_t, uint32_t, float shotDamageMultiplier, float bulletSpeedMultiplier) {
  const Settings::ForwardByCurveLauncherSetting& setting = *CurrentSetting();
  const int n = setting.BulletCount();
  if (n <= 0) return;
  // Checked before the loop, so no bullet is taken when the pivot is missing. A count of zero has
  // already returned and does not throw.
  Engine::SceneNode* pivot = LaunchPivot();
  if (pivot == nullptr) throw Engine::NullReferenceError("A ForwardByCurveLauncher needs a launch pivot");
  const float speed = setting.BulletSpeed() * bulletSpeedMultiplier;
  const float damage = setting.BulletDamage() * shotDamageMultiplier;
  for (int i = 0; i < n; ++i) {
    const Engine::Vec3 d = Direction();
    // Dividing the forward offset by the multiplied speed gives the curve's duration, so faster
    // bullets open out over the same distance: 2 units at speed 10 take 0.2 seconds.
    GetBulletInstance<FlyByCurveAndForwardBullet>(d)->Setup(
        speed, damage, d, setting.OffsetToForward() / speed, setting.CurveMoveByLeft(),
        Offset(n, setting.SplitDistance(), i), pivot->Position(), Angle(n, setting.AngleOnEdge(), i));
  }
}

void ForwardByCurveLauncher::FireExtraBolt(const Engine::Vec3& direction, const Engine::Vec3& offset, float damage,
                                           float speed) {
  const Settings::ForwardByCurveLauncherSetting& setting = *CurrentSetting();
  FlyByCurveAndForwardBullet* bullet = GetBulletInstance<FlyByCurveAndForwardBullet>(direction);
  // The start point is the bullet's own position plus the offset, not the pivot's as in DoShot.
  bullet->Setup(speed, damage, direction, 0.0f, setting.CurveMoveByLeft(), 0.0f, bullet->Node()->Position() + offset,
                0.0f);
}

Shooting::Bullets::Bullet* ForwardByCurveLauncher::MakeBullet(const Engine::Vec3& position, const Engine::Quat& rotation) {
  FlyByCurveAndForwardBullet* bullet = NewBullet<FlyByCurveAndForwardBullet>(position, rotation);
  // A bullet may be made while no setting is present; it is then returned without a curve.
  if (const auto& setting = CurrentSetting()) bullet->KeepCurve(setting->CurveMoveByLeft());
  return bullet;
}

const std::type_info& ForwardByCurveLauncher::BulletClass() const { return typeid(Shooting::Bullets::FlyByCurveAndForwardBullet); }

}  // namespace Corvane::Gameplay::Components::Launchers

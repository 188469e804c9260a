#pragma once
// Pieces of the cadence tests: an entity that records its attack animations, a launcher that
// records every shot it is asked for, and a world stepped at 1/64 s so timers add up exactly.
#include <cstdint>
#include <vector>

#include "engine/core/World.h"
#include "game/gameplay/entities/Entity.h"
#include "game/gameplay/shooting/controllers/IAttackAnimation.h"
#include "game/gameplay/shooting/controllers/ShootController.h"
#include "game/gameplay/shooting/launchers/abstract/BaseLauncher.h"
#include "support/TestWorld.h"

namespace Corvane::Testing {

// An enemy-like entity without health (nothing here hits it).
class CadenceEntity : public Gameplay::Entities::Entity, public Gameplay::Components::IAttackAnimation {
 public:
  float damageMultiplier = 1.0f;
  float speedMultiplier = 1.0f;
  std::vector<uint64_t> attackFrames;

  float ShotDamageMultiplier() const override { return damageMultiplier; }
  float ShotsSpeedMultiplier() const override { return 0.0f; }
  float BulletSpeedMultiplier() const override { return speedMultiplier; }
  void PlayAttack() override { attackFrames.push_back(GetWorld()->GetTime().frameCount); }
  void OnStart() override {}
  using Entity::OnDied;

 protected:
  Gameplay::Entities::HealthComponent* HealthComponent() override { return nullptr; }
};

struct LaunchRecord {
  uint64_t frame;
  uint32_t currentShot;
  uint32_t shotsCount;
  float damageMultiplier;
  float speedMultiplier;
};

class RecordingLauncher : public Gameplay::Components::Launchers::Abstract::BaseLauncher {
 public:
  std::vector<LaunchRecord> launches;

  const Engine::TemplateRef<Gameplay::Shooting::Bullets::BulletViewComponent>& BulletViewPrefab() const override {
    return noView;
  }
  Engine::TemplateRef<Gameplay::Shooting::Bullets::BulletViewComponent> noView;
  float BulletSpeed() const override { return 1.0f; }
  float BulletDamage() const override { return 1.0f; }
  void DoShot(uint32_t currentShot, uint32_t shotsCount, float shotDamageMultiplier,
              float bulletSpeedMultiplier) override {
    launches.push_back({GetWorld()->GetTime().frameCount, currentShot, shotsCount, shotDamageMultiplier,
                        bulletSpeedMultiplier});
  }
};

class CadenceTest : public WorldTest {
 public:
  // Binary-exact frame length: sums of it land exactly on the interval and the recharge.
  static constexpr float D = 1.0f / 64.0f;

 protected:

  struct Cadence {
    uint32_t ammo = 3;
    float interval = 4 * D;
    float recharge = 8 * D;
    float delay = 0.0f;
    bool singleAnimationForBurst = false;
  };

  // An enemy with its shooter and launcher, built in one go as a template would be.
  void MakeEnemy(const Cadence& c) {
    Engine::World::BuildScope scope(world);
    Engine::SceneNode* node = world.CreateNode("Enemy");
    entity = node->AddComponent<CadenceEntity>();
    launcher = world.CreateNode("Launcher", node)->AddComponent<RecordingLauncher>();
    controller = node->AddComponent<Gameplay::Components::ShootController>();
    controller->SetEntity(entity);
    controller->SetLauncher(launcher);
    controller->SetAmmoCount(c.ammo);
    controller->SetShotsInterval(c.interval);
    controller->SetRechargingTime(c.recharge);
    controller->SetBulletShotDelay(c.delay);
    controller->SetSingleAnimationForBurst(c.singleAnimationForBurst);
    scope.Commit();
  }

  // Frame numbers from now on count from 1.
  void Activate() {
    frame0 = world.GetTime().frameCount;
    entity->Activate();
  }
  void Step(int n) { Frames(n, D); }
  std::vector<uint64_t> AttackFrames() const { return Relative(entity->attackFrames); }
  std::vector<uint64_t> LaunchFrames() const {
    std::vector<uint64_t> frames;
    for (const auto& l : launcher->launches) frames.push_back(l.frame);
    return Relative(frames);
  }
  std::vector<uint32_t> LaunchShots() const {
    std::vector<uint32_t> shots;
    for (const auto& l : launcher->launches) shots.push_back(l.currentShot);
    return shots;
  }

  std::vector<uint64_t> Relative(std::vector<uint64_t> frames) const {
    for (auto& f : frames) f -= frame0;
    return frames;
  }

  CadenceEntity* entity = nullptr;
  RecordingLauncher* launcher = nullptr;
  Gameplay::Components::ShootController* controller = nullptr;
  uint64_t frame0 = 0;
};

}  // namespace Corvane::Testing

#pragma once
// The combat scene of the benchmark and of the allocation check: the hero's shipped bolt template
// (PlayerArrow, with its trail and hit effect) fired as a steady stream from launcher pools, 50
// physics steps a second, into a grid of enemies that have a box collider, health and a health
// bar. A bolt that hits hurts the enemy, updates its bar, plays its hit effect under the bullets
// root and goes back to its launcher's pool; a bolt that misses everything leaves the play area's
// bullets destructor and goes back the same way.
//
// Two PhaseClocks stand around the physics world: the first reads the clock and the program's
// allocation count after the components' physics-step hooks, the second after the physics step.
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/assets/TemplateRef.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/physics/BoxShape.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/gameplay/entities/Entity.h"
#include "game/gameplay/shooting/bullets/BulletsManager.h"
#include "game/gameplay/shooting/launchers/BurstLauncher.h"
#include "game/gameplay/triggers/BulletsDestructor.h"
#include "game/ui/indicators/HealthBarView.h"

// The program's allocation count (CountingAllocator.h).
namespace CombatCounting {
long CountedAllocations();
}

namespace CombatBench {

using Clock = std::chrono::steady_clock;
using Corvane::Gameplay::Components::Launchers::BurstLauncher;
using Corvane::Gameplay::Shooting::Bullets::BulletsManager;
using Corvane::Gameplay::Shooting::Bullets::BulletViewComponent;
using Engine::Vec3;

constexpr float STEP = 0.02f;           // 50 physics steps a second, one per frame
constexpr float BOLT_SPEED = 20.0f;     // units per second
constexpr float RANGE = 40.0f;          // from the launchers' line to the enemies' first row
constexpr int LAUNCHERS = 10;
constexpr int WARM_UP_STEPS = 400;      // pools filled, hit effects and trails at their steady count
constexpr float ENEMY_SPACING = 2.0f;

// An enemy as the game's are, for what a bolt meets: its health made before its first frame,
// with a real bar (text and fill). It is too tough to die here, and each bolt takes one point off,
// so its health lost is its hits.
class TargetEnemy : public Corvane::Gameplay::Entities::Entity {
 public:
  float ShotDamageMultiplier() const override { return 1.0f; }
  float ShotsSpeedMultiplier() const override { return 0.0f; }
  float BulletSpeedMultiplier() const override { return 1.0f; }
  void OnStart() override {
    auto* bar = Node()->AddComponent<Corvane::UI::HealthBarView>();
    auto* text = GetWorld()->CreateNode("Text", Node())->AddComponent<Engine::Text>();
    auto* image = GetWorld()->CreateNode("Fill", Node())->AddComponent<Engine::Image>();
    bar->SetText(text);
    bar->SetMaskingImage(image);
    health_ = std::make_unique<Corvane::Gameplay::Entities::HealthComponent>(TOUGHNESS, bar);
    Entity::OnStart();
  }
  static constexpr float TOUGHNESS = 1e6f;
  long Hits() const { return health_ ? std::lround(TOUGHNESS - health_->Value()) : 0; }

 protected:
  Corvane::Gameplay::Entities::HealthComponent* HealthComponent() override { return health_.get(); }

 private:
  std::unique_ptr<Corvane::Gameplay::Entities::HealthComponent> health_;
};

// Reads the clock and the allocation count at a point of the fixed step: put before the physics
// world it closes the components' hooks, after it the physics.
class PhaseClock : public Engine::WorldSystem {
 public:
  void OnFrameBegin() override {
    frameBegin = Clock::now();
    frameBeginAllocations = CombatCounting::CountedAllocations();
  }
  void OnFixedStep(float) override {
    at = Clock::now();
    atAllocations = CombatCounting::CountedAllocations();
  }
  Clock::time_point frameBegin, at;
  long frameBeginAllocations = 0, atAllocations = 0;
};

// Fires the stream: `shotsPerStep` bolts a step, taking the launchers in turn, each moved to a
// random lane across the grid before it fires (as the hero strafes).
class StreamFirer : public Engine::Component {
 public:
  void OnPhysicsStep() override {
    const Clock::time_point start = Clock::now();
    FireStep();
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
  }
  void FireStep() {
    carry += shotsPerStep;
    while (carry >= 1.0f) {
      carry -= 1.0f;
      BurstLauncher* launcher = launchers[next];
      next = (next + 1) % launchers.size();
      launcher->Node()->SetPosition({random.Range(-halfWidth, halfWidth), 0.5f, 0.0f});
      launcher->DoShot(0, 1, 1.0f, 1.0f);
    }
  }
  std::vector<BurstLauncher*> launchers;
  float shotsPerStep = 0.0f;
  float carry = 0.0f;
  float halfWidth = 0.0f;
  size_t next = 0;
  Engine::Random random{7};
  double seconds = 0.0;  // spent firing, all steps together
};

class Enemies : public Engine::Component {};

struct CombatScene {
  CombatScene(int bolts, int enemies) {
    Engine::Screen::Reset();
    Engine::Assets::SetRootDirectory(CORVANE_DEFAULT_ASSETS_DIR);
    Engine::PhysicsLayers::LoadDefault();
    const int character = Engine::Layers::NameToLayer("Character");
    const int enemy = Engine::Layers::NameToLayer("Enemy");
    const int triggerVolume = Engine::Layers::NameToLayer("TriggerVolume");

    beforePhysics = world.AddSystem<PhaseClock>();
    Engine::PhysicsWorld::Of(world);
    afterPhysics = world.AddSystem<PhaseClock>();
    Engine::RenderSystem::For(world);

    Engine::SceneNode* root = world.CreateNode("Bullets");
    world.CreateNode("BulletsManager")->AddComponent<BulletsManager>()->SetBulletsRoot(root);

    // The grid: rows of ENEMY_SPACING-wide columns, every other row shifted by half a column.
    const int columns = enemies <= 100 ? 10 : 20;
    const int rows = (enemies + columns - 1) / columns;
    const float width = columns * ENEMY_SPACING;
    for (int i = 0; i < enemies; ++i) {
      const int row = i / columns, column = i % columns;
      Engine::SceneNode* node = world.CreateNode("Enemy");
      node->SetLayer(enemy);
      const float shift = (row % 2) * ENEMY_SPACING * 0.5f;
      node->SetPosition({-width * 0.5f + (column + 0.5f) * ENEMY_SPACING + shift - ENEMY_SPACING * 0.25f, 0.0f,
                         RANGE + row * ENEMY_SPACING});
      node->AddComponent<Engine::BoxShape>(Vec3(1.2f, 2.0f, 1.2f), Vec3(0.0f, 1.0f, 0.0f));
      targets.push_back(node->AddComponent<TargetEnemy>());
    }

    // The play area: bolts leaving it go back to their pools.
    Engine::SceneNode* area = world.CreateNode("BulletsDestructor");
    area->SetLayer(triggerVolume);
    const float depth = RANGE + rows * ENEMY_SPACING + 4.0f;
    area->AddComponent<Engine::BoxShape>(Vec3(width + 8.0f, 8.0f, depth + 4.0f), Vec3(0.0f, 2.0f, depth * 0.5f - 2.0f))
        ->SetIsTrigger(true);
    area->AddComponent<Corvane::Gameplay::Triggers::BulletsDestructor>();

    Engine::DescriptionOf<BulletViewComponent>();
    Engine::TemplateRef<BulletViewComponent> bolt(
        Engine::AssetRef<Engine::Template>(Engine::Assets::LoadTemplate("Prefabs/Bullets/PlayerArrow"),
                                           "Prefabs/Bullets/PlayerArrow"));
    firer = world.CreateNode("Hero")->AddComponent<StreamFirer>();
    for (int i = 0; i < LAUNCHERS; ++i) {
      auto* launcher = world.CreateNode("Launcher", firer->Node())->AddComponent<BurstLauncher>();
      launcher->Setup(character, Vec3::Forward());
      launcher->SetBulletParameters(bolt, BOLT_SPEED, 1.0f);
      firer->launchers.push_back(launcher);
    }
    firer->halfWidth = width * 0.5f;
    // Bolts in flight = shots a step x steps of flight to the first row.
    firer->shotsPerStep = static_cast<float>(bolts) / (RANGE / (BOLT_SPEED * STEP));
    // Each launcher's pool made ahead, as the hero's are at a level's start: its share of the
    // bolts in flight and a little more (a few bolts slip past the first row and fly on).
    const int perLauncher = static_cast<int>(std::ceil(1.05f * static_cast<float>(bolts) / LAUNCHERS)) + 8;
    for (BurstLauncher* launcher : firer->launchers) launcher->FillPool(perLauncher);
    // And the hit effect's copies: a hit a shot, each effect playing for up to 0.4 s, with room
    // for the hits to bunch.
    for (Engine::SceneNode* made : root->Children())
      if (const auto* view = made->GetComponent<BulletViewComponent>()) {
        const float effectSteps = 0.4f / STEP;
        BulletsManager::Instance()->PrepareEffects(*view, static_cast<int>(std::ceil(1.15f * firer->shotsPerStep * effectSteps)));
        break;
      }
    for (int i = 0; i < WARM_UP_STEPS; ++i) world.Step(STEP);
  }
  ~CombatScene() { Engine::PhysicsLayers::Reset(); }

  int BoltsInFlight() const {
    int n = 0;
    for (const BurstLauncher* l : firer->launchers) n += l->ActiveBulletCount();
    return n;
  }
  long Hits() const {
    long n = 0;
    for (const TargetEnemy* t : targets) n += t->Hits();
    return n;
  }

  Engine::World world;
  PhaseClock* beforePhysics = nullptr;
  PhaseClock* afterPhysics = nullptr;
  StreamFirer* firer = nullptr;
  std::vector<TargetEnemy*> targets;
};

}  // namespace CombatBench

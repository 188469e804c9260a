#pragma once
// Shared pieces of the combat tests: a world with a bullets manager, a test entity with a real
// health bar, and the content folder of the combat templates.
#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "engine/assets/TemplateRef.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/gameplay/entities/Entity.h"
#include "game/gameplay/shooting/bullets/BulletsManager.h"
#include "game/ui/indicators/HealthBarView.h"
#include "support/TestWorld.h"

namespace Corvane::Testing {

// An entity as the character and the enemies are: health made before the first frame.
class TestEntity : public Gameplay::Entities::Entity {
 public:
  float health = 10.0f;
  float ShotDamageMultiplier() const override { return 1.0f; }
  float ShotsSpeedMultiplier() const override { return 0.0f; }
  float BulletSpeedMultiplier() const override { return 1.0f; }
  using Entity::OnDied;

  void OnStart() override {
    auto* bar = Node()->AddComponent<UI::HealthBarView>();
    auto* text = GetWorld()->CreateNode("Text", Node())->AddComponent<Engine::Text>();
    auto* image = GetWorld()->CreateNode("Fill", Node())->AddComponent<Engine::Image>();
    bar->SetText(text);
    bar->SetMaskingImage(image);
    healthComponent_ = std::make_unique<Gameplay::Entities::HealthComponent>(health, bar);
    Entity::OnStart();
  }
  Gameplay::Entities::HealthComponent* Health() { return healthComponent_.get(); }
  Engine::Text* BarText() const { return Node()->Find("Text")->GetComponent<Engine::Text>(); }
  Engine::Image* BarFill() const { return Node()->Find("Fill")->GetComponent<Engine::Image>(); }

 protected:
  Gameplay::Entities::HealthComponent* HealthComponent() override { return healthComponent_.get(); }

 private:
  std::unique_ptr<Gameplay::Entities::HealthComponent> healthComponent_;
};

struct FixedDamage : Gameplay::Entities::IDamager {
  float value;
  explicit FixedDamage(float v) : value(v) {}
  float GetDamageValue() const override { return value; }
};

class CombatTest : public WorldTest {
 protected:
  void SetUp() override {
    // Templates name the view only by content; referring to its description links it in.
    Engine::DescriptionOf<Gameplay::Shooting::Bullets::BulletViewComponent>();
    Engine::Assets::SetRootDirectory(CORVANE_TEST_DATA_DIR "/combat");
    root = world.CreateNode("Bullets");
    manager = world.CreateNode("Manager")->AddComponent<Gameplay::Shooting::Bullets::BulletsManager>();
    manager->SetBulletsRoot(root);
    bulletView = Engine::TemplateRef<Gameplay::Shooting::Bullets::BulletViewComponent>(
        Engine::AssetRef<Engine::Template>(Engine::Assets::LoadTemplate("Templates/BulletView"), "Templates/BulletView"));
  }

  TestEntity* MakeEntity(const char* name, float health, int layer = 0) {
    Engine::SceneNode* node = world.CreateNode(name);
    node->SetLayer(layer);
    auto* entity = node->AddComponent<TestEntity>();
    entity->health = health;
    Frames(1);  // its first frame makes its health
    return entity;
  }

  Engine::SceneNode* root = nullptr;
  Gameplay::Shooting::Bullets::BulletsManager* manager = nullptr;
  Engine::TemplateRef<Gameplay::Shooting::Bullets::BulletViewComponent> bulletView;
};

}  // namespace Corvane::Testing

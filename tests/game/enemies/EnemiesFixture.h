#pragma once
// Shared set-up of the enemy tests: a world with a service registry (a stand-in character and
// play area), a bullets root, and enemies put together in code the way their templates are.
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimationGraph.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/assets/TemplateRef.h"
#include "engine/core/Component.h"
#include "engine/core/SceneNode.h"
#include "engine/core/World.h"
#include "engine/math/Curve.h"
#include "engine/physics/BoxShape.h"
#include "engine/render/MeshView.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ServiceLocator.h"
#include "game/gameplay/enemies/AnimationController.h"
#include "game/gameplay/enemies/Enemy.h"
#include "game/gameplay/enemies/EnemyView.h"
#include "game/gameplay/entities/ICharacterInfo.h"
#include "game/gameplay/entities/IDamager.h"
#include "game/gameplay/shooting/bullets/BulletsManager.h"
#include "game/gameplay/zone/IActiveGameZone.h"
#include "game/ui/indicators/HealthBarView.h"
#include "support/TestWorld.h"

namespace Corvane::Testing {

inline constexpr int CHARACTER_LAYER = 8;
inline constexpr int ENEMY_LAYER = 9;

// The character as enemies see it: where its node stands.
class FakeCharacter : public Engine::Component, public Gameplay::Entities::ICharacterInfo {
 public:
  Engine::Vec3 CurrentPosition() const override { return Node()->Position(); }
};

// A play area whose inside is a box; its progress value is set by the test.
class FakeZone : public Engine::Component, public Gameplay::IActiveGameZone {
 public:
  Engine::Vec3 min{-5, 0, -10};
  // The box is flat: min.y and max.y are both 0, so the closest point inside has a y of 0 whatever
  // is asked.
  Engine::Vec3 max{5, 0, 10};
  float y = 0.0f;
  float percent = 0.0f;
  float GetPercentOnGameZoneByZ(const Engine::Vec3&) const override { return percent; }
  Engine::Vec3 GetClosestPointInside(const Engine::Vec3& p) const override {
    // Clamps each axis: (7, 2, -12) is first cut to (5, 0, -12) by max, then raised to (5, 0, -10)
    // by min.
    return Engine::Vec3::Max(min, Engine::Vec3::Min(max, p));
  }
  Engine::Vec3 GetRandomPointInsideCharacterBorder() const override { return {}; }
  float GetYPosition() const override { return y; }
};

// A hit does not use it up, so one object can strike several times or several enemies.
struct FixedDamage : Gameplay::Entities::IDamager {
  float value;
  explicit FixedDamage(float v) : value(v) {}
  float GetDamageValue() const override { return value; }
};

// How an enemy is put together; every part is optional so each test shows what it depends on.
struct EnemyParts {
  // 0 does not mean dead: Enemy takes it as 20.
  float health = 10.0f;
  bool spawning = false;
  float delayEnableModel = 0.0f;
  // Without an animator the enemy also stays in the world after its death, whatever destroyingTime
  // says.
  bool animator = true;
  float destroyingTime = 1.0f;
  bool notDestroyAfterDied = false;
  bool disableColliderAfterDied = false;
  bool disableHealthAfterDied = false;
  bool view = true;
  bool bounceWithDelay = false;
  float bounceDelay = 0.0f;
  // Three different values, so a scale that is not restored or has its axes mixed up shows in a
  // comparison.
  Engine::Vec3 modelScale{1, 2, 3};
};

class EnemiesTest : public WorldTest {
 protected:
  void SetUp() override {
    services = world.CreateNode("Services")->AddComponent<Core::ServiceLocator>();
    character = world.CreateNode("Character")->AddComponent<FakeCharacter>();
    character->Node()->SetLayer(CHARACTER_LAYER);
    // 100 units from the origin, where enemies are made, so that an enemy with a detonator does
    // not count as having reached the character's line.
    character->Node()->SetPosition({0, 0, -100});
    zone = world.CreateNode("Zone")->AddComponent<FakeZone>();
    services->AddService<Gameplay::Entities::ICharacterInfo>(character);
    services->AddService<Gameplay::IActiveGameZone>(zone);
    bulletsRoot = world.CreateNode("Bullets");
    world.CreateNode("BulletsManager")->AddComponent<Gameplay::Shooting::Bullets::BulletsManager>()->SetBulletsRoot(bulletsRoot);
  }

  // A bounce 0.5 s long that squashes to 0.5 at its middle; the rim flares to 1.
  static Engine::Curve HitCurve() { return Engine::Curve({{0.0f, 1.0f}, {0.25f, 0.5f}, {0.5f, 1.0f}}); }
  static Engine::Curve RimCurve() { return Engine::Curve({{0.0f, 1.0f}, {0.5f, 0.0f}}); }

  // One state and no transitions: tests set triggers or let the enemy set them, then read them
  // back with GetBool to see which animation was asked for.
  static std::shared_ptr<const Engine::AnimationGraph> EnemyAnimationGraph() {
    auto controller = std::make_shared<Engine::AnimationGraph>();
    for (const char* name : {"Idle", "Die", "Walk", "Attack"})
      controller->AddParameter(name, Engine::AnimatorParameterType::Trigger);
    controller->AddParameter("SpeedX", Engine::AnimatorParameterType::Float);
    controller->AddParameter("SpeedY", Engine::AnimatorParameterType::Float);
    controller->SetDefaultState(controller->AddState("Idle", nullptr));
    return controller;
  }

  // The enemy is created inactive (as in a chapter) and has had its first frame unless asked.
  Gameplay::Enemies::Enemy* MakeEnemy(const EnemyParts& parts = {}, bool start = true,
                                      Engine::SceneNode* parent = nullptr) {
    using namespace Gameplay::Enemies;
    // Holds back activation until Commit, so the enemy wakes with its settings in place. A test
    // may open a scope of its own around this call to change the enemy further before it wakes.
    Engine::World::BuildScope scope(world);
    Engine::SceneNode* root = world.CreateNode("Enemy", parent);
    root->SetLayer(ENEMY_LAYER);
    auto* enemy = root->AddComponent<Enemy>();
    Engine::SceneNode* bar = world.CreateNode("Bar", root);
    auto* hp = bar->AddComponent<UI::HealthBarView>();
    hp->SetText(world.CreateNode("Text", bar)->AddComponent<Engine::Text>());
    hp->SetMaskingImage(world.CreateNode("Fill", bar)->AddComponent<Engine::Image>());
    Engine::SceneNode* model = world.CreateNode("Model", root);
    model->SetLocalScale(parts.modelScale);
    auto* renderer = model->AddComponent<Engine::MeshView>();
    // The collider is on the root, beside Enemy, so hiding the model leaves it in place.
    auto* collider = root->AddComponent<Engine::BoxShape>(Engine::Vec3(1, 1, 1));
    auto* effect = world.CreateNode("SpawnEffect", root)->AddComponent<Engine::ParticleEmitter>();
    // With automatic play off, a playing effect shows that the enemy started it.
    effect->main.playOnCreate = false;
    enemy->SetHpView(hp);
    enemy->SetHealth(parts.health);
    enemy->SetIsSpawning(parts.spawning);
    enemy->SetDelayEnableModel(parts.delayEnableModel);
    enemy->SetSpawnEffect(effect);
    enemy->SetModelRoot(model);
    enemy->SetMainCollider(collider);
    enemy->SetDestroyingTime(parts.destroyingTime);
    enemy->SetIsNotDestroyAfterDied(parts.notDestroyAfterDied);
    enemy->SetIsDisableColliderAfterDied(parts.disableColliderAfterDied);
    enemy->SetIsDisableHealthAfterDied(parts.disableHealthAfterDied);
    auto* animation = root->AddComponent<AnimationController>();
    // The controller is added either way; its animator alone is optional, so its calls can be
    // tested with none behind them.
    if (parts.animator) animation->SetAnimator(root->AddComponent<Engine::Animator>(EnemyAnimationGraph()));
    enemy->SetAnimationController(animation);
    if (parts.view) {
      auto* view = root->AddComponent<EnemyView>();
      view->SetHitRenderer(renderer);
      view->SetHitScaleCurve(HitCurve());
      view->SetHitScaleCurveColor(RimCurve());
      view->SetIsBounceWithDelay(parts.bounceWithDelay);
      view->SetDelayTime(parts.bounceDelay);
      enemy->SetEnemyView(view);
    }
    scope.Commit();
    if (start) Frames(1);
    return enemy;
  }

  // A plain entity that area damage can hit: a collider on the entity's own node.
  Gameplay::Enemies::Enemy* MakeTarget(const Engine::Vec3& position, int layer, float health = 10.0f) {
    EnemyParts parts;
    parts.health = health;
    parts.view = false;
    Gameplay::Enemies::Enemy* target = MakeEnemy(parts, false);
    // Replaces the enemy layer that MakeEnemy gave the root, which carries the collider. No frame
    // has run yet when the target is returned.
    target->Node()->SetLayer(layer);
    target->Node()->SetPosition(position);
    return target;
  }

  static Engine::MeshView* ModelRenderer(Gameplay::Enemies::Enemy* enemy) {
    return enemy->ModelRoot()->GetComponent<Engine::MeshView>();
  }
  static Engine::ParticleEmitter* SpawnEffect(Gameplay::Enemies::Enemy* enemy) {
    // Finds the node by the name MakeEnemy gave it, so the two strings must stay the same.
    return enemy->Node()->Find("SpawnEffect")->GetComponent<Engine::ParticleEmitter>();
  }
  static Engine::Animator* AnimatorOf(Gameplay::Enemies::Enemy* enemy) {
    // Null for an enemy built with animator off.
    return enemy->Node()->GetComponent<Engine::Animator>();
  }

  // A template of the test content (tests/data/enemies).
  template <class T>
  static Engine::TemplateRef<T> TemplateOf(const char* path) {
    // The root directory is shared state and stays changed after the call. A later load from
    // another folder has to set its own root first, as ContentTest does in its SetUp.
    Engine::Assets::SetRootDirectory(CORVANE_TEST_DATA_DIR "/enemies");
    return Engine::TemplateRef<T>(Engine::AssetRef<Engine::Template>(Engine::Assets::LoadTemplate(path), path));
  }
  static Engine::AssetRef<Engine::Template> NodeTemplate(const char* path) {
    Engine::Assets::SetRootDirectory(CORVANE_TEST_DATA_DIR "/enemies");
    return Engine::AssetRef<Engine::Template>(Engine::Assets::LoadTemplate(path), path);
  }

  Core::ServiceLocator* services = nullptr;
  FakeCharacter* character = nullptr;
  FakeZone* zone = nullptr;
  Engine::SceneNode* bulletsRoot = nullptr;
};

}  // namespace Corvane::Testing

#pragma once
// Shared pieces of the chapter tests: enemies made in code with a real health bar, chapters put
// together in one build scope (so every field is set before the chapter is created, as when a
// template is instantiated), and a damage source that kills.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/SceneNode.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/gameplay/enemies/Enemy.h"
#include "game/gameplay/entities/IDamager.h"
#include "game/gameplay/levels/Chapter.h"
#include "game/gameplay/levels/Wave.h"
#include "game/gameplay/levels/WaveData.h"
#include "game/ui/indicators/HealthBarView.h"
#include "support/TestWorld.h"

namespace Corvane::Gameplay::LevelSystem::Testing {

using Gameplay::Enemies::Enemy;

struct Lethal : Entities::IDamager {
  float GetDamageValue() const override { return 1.0e6f; }
};

class ChapterTest : public Corvane::Testing::WorldTest {
 protected:
  // An enemy as its template makes it: a health bar with its label and fill, health made on its
  // first frame.
  Enemy* MakeEnemy(const std::string& name, Engine::SceneNode* parent = nullptr, bool spawning = false) {
    Engine::SceneNode* node = world.CreateNode(name, parent);
    Engine::SceneNode* bar = world.CreateNode("Bar", node);
    auto* view = bar->AddComponent<UI::HealthBarView>();
    view->SetText(world.CreateNode("Text", bar)->AddComponent<Engine::Text>());
    view->SetMaskingImage(world.CreateNode("Fill", bar)->AddComponent<Engine::Image>());
    auto* enemy = node->AddComponent<Enemy>();
    enemy->SetHpView(view);
    enemy->SetHealth(10.0f);
    enemy->SetIsSpawning(spawning);
    return enemy;
  }

  // A wave node under `parent` with `count` enemy children (the first `spawning` of them enter
  // with the spawn effect), its list filled from the children as content validation does.
  Wave* MakeWave(Engine::SceneNode* parent, int count, int spawning = 0) {
    Engine::SceneNode* node = world.CreateNode("Wave" + std::to_string(parent->ChildCount()), parent);
    for (int i = 0; i < count; ++i) MakeEnemy("Enemy" + std::to_string(i), node, i < spawning);
    auto* wave = node->AddComponent<Wave>();
    wave->OnCheckContent();
    return wave;
  }

  // A chapter whose content `configure` adds under its node; created when the scope commits.
  Chapter* MakeChapter(const std::function<void(Chapter&, Engine::SceneNode&)>& configure) {
    Engine::World::BuildScope scope(world);
    Engine::SceneNode* node = world.CreateNode("Chapter");
    auto* chapter = node->AddComponent<Chapter>();
    chapter->SetBounds({-4, 0, 0}, {4, 0, 18});
    configure(*chapter, *node);
    scope.Commit();
    return chapter;
  }

  // One wave of a chapter made by MakeChapterWithWaves: its enemies (the first `spawning` of
  // them with the spawn effect) and what lets the next wave open (negative: not that rule).
  struct WaveSetup {
    int enemies = 1;
    float timeout = -1.0f;
    int leftSpawnCount = -1;
    int spawning = 0;
  };
  Chapter* MakeChapterWithWaves(const std::vector<WaveSetup>& waves) {
    return MakeChapter([&](Chapter& chapter, Engine::SceneNode& node) {
      std::vector<WaveData> data;
      for (const WaveSetup& setup : waves) {
        WaveData entry(MakeWave(&node, setup.enemies, setup.spawning));
        if (setup.timeout >= 0.0f) entry.SetByTimeout(setup.timeout);
        if (setup.leftSpawnCount >= 0) entry.SetByLeftSpawnCount(setup.leftSpawnCount);
        data.push_back(entry);
      }
      chapter.SetWavesData(std::move(data));
    });
  }

  static void Kill(Enemy* enemy) {
    Lethal lethal;
    enemy->HitDamage(lethal);
  }
  static void KillAll(const std::vector<EnemyRef>& enemies) {
    const std::vector<EnemyRef> copy = enemies;  // deaths edit the chapter's list
    for (const EnemyRef& enemy : copy)
      if (Enemy* alive = enemy.Get()) Kill(alive);
  }
};

}  // namespace Corvane::Gameplay::LevelSystem::Testing

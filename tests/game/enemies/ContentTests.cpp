// The shipped enemy content: every template under the enemy, enemy-bullet and effect folders
// loads and instantiates, every enemy plays a few seconds of its part and dies the way its
// template says, and each role the chapters need has at least one template.
#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "EnemiesFixture.h"
#include "engine/ui/Text.h"
#include "engine/assets/Json.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsLayers.h"
#include "game/gameplay/enemies/abilities/CharacterSuddenDamager.h"
#include "game/gameplay/enemies/abilities/DelayDamagerComponent.h"
#include "game/gameplay/enemies/abilities/EnemySpawner.h"
#include "game/gameplay/enemies/motion/BasePathMotionComponent.h"
#include "game/gameplay/enemies/motion/EnemyMotionControllerBase.h"
#include "game/gameplay/enemies/motion/WaitPathMotionComponent.h"
#include "game/gameplay/shooting/controllers/ShootController.h"
#include "game/gameplay/shooting/bullets/BulletViewComponent.h"
#include "game/utils/EngineExtensions.h"

namespace Corvane::Testing {
namespace {

using Gameplay::Enemies::Enemy;

// Each folder is listed together with its subfolders.
const char* const FOLDERS[] = {"Prefabs/Enemies", "Prefabs/Effects", "Prefabs/Bullets"};

// Parses without exceptions and with comments allowed. A missing file gives empty text, and empty
// or broken text gives a discarded value that is not an object, so both simply count as not a
// template.
bool IsTemplateFile(const std::string& path) {
  // Asset paths carry no extension here, so it is added to reach the file.
  std::ifstream file(Engine::Assets::RootDirectory() / (path + ".json"));
  std::stringstream text;
  text << file.rdbuf();
  const Engine::Json json = Engine::Json::parse(text.str(), nullptr, false, true);
  return json.is_object() && json.value("$type", "") == "Template";
}

std::vector<std::string> OwnTemplates() {
  std::vector<std::string> out;
  // Searching backwards from position 0 can only match at the start, so rfind works as a prefix
  // test: "Prefabs/Bullets/EnemyX" is kept and "Prefabs/Bullets/X" is skipped. The other two
  // folders are taken whole.
  for (const char* folder : FOLDERS)
    for (const std::string& path : Engine::Assets::List(folder, true)) {
      // The bullet folder is shared with the character's bolts.
      if (std::string(folder) == "Prefabs/Bullets" && path.rfind("Prefabs/Bullets/Enemy", 0) != 0) continue;
      if (IsTemplateFile(path)) out.push_back(path);
    }
  return out;
}

class ContentTest : public EnemiesTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because it creates the character that is moved below.
    EnemiesTest::SetUp();
    Engine::PhysicsLayers::LoadDefault();
    Engine::Assets::SetRootDirectory(CORVANE_TEST_DATA_DIR "/../../assets");
    // Enemies are placed at z = 10, which puts the hero 40 units in front of them.
    character->Node()->SetPosition({0, 0, -30});
  }
  void TearDown() override { Engine::PhysicsLayers::Reset(); }

  // Warnings count as well as errors, so a template that loads with a mere complaint still fails.
  int Problems(const Engine::CapturingLogSink& log) const {
    return log.Count(Engine::LogLevel::Error) + log.Count(Engine::LogLevel::Warning);
  }
};

TEST_F(ContentTest, EveryTemplateInstantiates) {
  const std::vector<std::string> paths = OwnTemplates();
  ASSERT_GE(paths.size(), 20u);
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    Engine::CapturingLogSink log;
    // Handles, not pointers, across frames: a template that removes itself fails this case
    // instead of ending the whole run.
    Engine::Ref<Engine::SceneNode> node;
    ASSERT_NO_THROW(node = Engine::Assets::LoadTemplate(path)->Instantiate(Engine::Vec3(0, 0, 10), Engine::Quat::Identity()));
    Frames(2);
    EXPECT_EQ(Problems(log), 0) << (log.Entries().empty() ? "" : log.Entries().front().message);
    if (node) world.DestroyNow(node.Get());
  }
}

TEST_F(ContentTest, EveryEnemyFightsThenDiesAsItsTemplateSays) {
  const int enemyLayer = Engine::Layers::NameToLayer("Enemy");
  int enemies = 0;
  for (const std::string& path : OwnTemplates()) {
    auto source = Engine::Assets::LoadTemplate(path);
    if (!source->RootHas<Enemy>()) continue;
    SCOPED_TRACE(path);
    ++enemies;
    Engine::CapturingLogSink log;
    // A handle across frames: an enemy gone too early fails its own case, not the whole run.
    Engine::Ref<Enemy> enemy = source->Instantiate(Engine::Vec3(0, 0, 10), source->Root().rotation)->GetComponent<Enemy>();
    ASSERT_TRUE(enemy);
    EXPECT_EQ(enemy->Node()->Layer(), enemyLayer);
    EXPECT_LT(enemy->Node()->Forward().z, -0.99f);  // faces the hero
    Frames(1);
    ASSERT_TRUE(enemy) << "gone after its first frame";
    enemy->Activate();
    const Engine::Vec3 start = enemy->Node()->Position();
    // Spawners keep their enemies switched off at the root until they spawn: active roots count.
    const auto activeRoots = [this] {
      return std::count_if(world.Roots().begin(), world.Roots().end(), [](const Engine::SceneNode* root) { return root->ActiveSelf(); });
    };
    const auto rootsBefore = activeRoots();
    Frames(480);  // four seconds of walking, shooting, spawning and casting
    EXPECT_EQ(Problems(log), 0) << (log.Entries().empty() ? "" : log.Entries().front().message);
    ASSERT_TRUE(enemy) << "gone during its four seconds";
    // Each role shows itself: shooters leave bullets under the bullets root, casters and
    // spawners add strikes and imps at the scene's root, movers leave their spot.
    const bool moves = source->RootHas<Gameplay::Enemies::EnemyMotionControllerBase>() ||
                       source->RootHas<Gameplay::Enemies::BasePathMotionComponent>();
    if (source->RootHas<Gameplay::Components::ShootController>()) {
      EXPECT_GT(bulletsRoot->ChildCount(), 0);
    }
    if (source->RootHas<Gameplay::Enemies::EnemySpawner>() || source->RootHas<Gameplay::Enemies::CharacterSuddenDamager>()) {
      EXPECT_GT(activeRoots(), rootsBefore);
    }
    if (moves && !source->RootHas<Gameplay::Enemies::WaitPathMotionComponent>()) {
      EXPECT_GT((enemy->Node()->Position() - start).Length(), 0.5f);
    }
    ASSERT_TRUE(enemy->IsAlive());
    EXPECT_TRUE(enemy->ModelRoot()->ActiveSelf());
    Engine::Ref<Engine::SceneNode> node(enemy->Node());
    const bool kept = enemy->IsNotDestroyAfterDied();
    const float destroyingTime = enemy->DestroyingTime();
    // A hit that counts shows what it took in a small white number over the bar.
    FixedDamage graze(3);
    enemy->HitDamage(graze);
    int numbers = 0;
    for (Engine::SceneNode* root : world.Roots())
      if (auto* text = root->GetComponent<Engine::Text>(); text != nullptr && root->Name() == "Hint" &&
                                                            root->ActiveSelf() && !root->IsDestroyQueued() &&
                                                            text->GetText() == "-3") {
        ++numbers;
        EXPECT_LT(root->LocalScale().x, 0.5f);
      }
    EXPECT_EQ(numbers, 1);
    FixedDamage lethal(1e6f);
    enemy->HitDamage(lethal);
    Frames(static_cast<int>(destroyingTime * 120.0f) + 4);
    EXPECT_EQ(static_cast<bool>(node), kept);
    EXPECT_EQ(Problems(log), 0) << (log.Entries().empty() ? "" : log.Entries().back().message);
    if (node) world.DestroyNow(node.Get());
    for (Engine::SceneNode* root : std::vector<Engine::SceneNode*>(world.Roots()))
      if (root->GetComponent<Enemy>() != nullptr || root->GetComponent<Gameplay::Enemies::DelayDamagerComponent>() != nullptr)
        world.DestroyNow(root);
    Utils::EngineExtensions::DestroyAllChildren(bulletsRoot);
    Frames(1);
  }
  EXPECT_GE(enemies, 14);
}

TEST_F(ContentTest, EveryRoleHasATemplate) {
  // Only components on a template's root are collected; a role found solely on a child node would
  // be reported as absent.
  std::set<std::string> found;
  for (const std::string& path : OwnTemplates()) {
    for (const Engine::TypeDescription* type : Engine::Assets::LoadTemplate(path)->RootComponentTypes())
      found.insert(type->Name());
  }
  // The check does not stop at the first failure, so one run names all the absent roles.
  for (const char* role : {"DirectMotionComponent", "WayPointsMotionController", "PathMotionComponent",
                           "WaitPathMotionComponent", "BurstLauncher", "RoundBurstLauncher", "TripleLauncher",
                           "TargetLauncher", "BallisticsLauncher", "EnemySpawner", "Exploder",
                           "EnemyDetonatorOnDiedComponent", "CharacterSuddenDamager", "DelayDamagerComponent",
                           "BulletViewComponent", "WalkingAnimationController"})
    EXPECT_TRUE(found.count(role)) << role;
}

}  // namespace
}  // namespace Corvane::Testing
